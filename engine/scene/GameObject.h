#pragma once
// A scene object: name, own active flag and active-in-hierarchy state, layer,
// tag, a Transform, components, and ordered children (owned).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;
class Scene;

class GameObject final : public Object {
public:
    GameObject(World& world, Scene* scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    World& GetWorld() const { return *world; }
    Scene* GetScene() const { return scene; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Components of objects that become active in the hierarchy wake up (and are
    // enabled); those that become inactive are disabled.
    void SetActive(bool active);

    int Layer() const { return layer; }
    void SetLayer(int newLayer);
    // Sets the layer of this object and every descendant.
    void SetLayerRecursively(int newLayer);
    const std::string& Tag() const { return tag; }
    void SetTag(std::string newTag) { tag = std::move(newTag); }
    bool CompareTag(std::string_view other) const { return tag == other; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component), Component::HooksOf<T>());
        return raw;
    }

    // The first component of type T (or derived), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first. Inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (int i = 0; i < transform.ChildCount(); ++i)
            if (T* t = transform.GetChild(i)->GetGameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform; t; t = t->Parent())
            if (T* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // A direct child's object by index, or nullptr.
    GameObject* Child(int index) const;
    // A descendant by name, depth first (including inactive ones), or nullptr.
    GameObject* FindInDescendants(std::string_view childName) const;

    bool IsDestroyRequested() const { return destroyRequested; }

private:
    friend class Transform;
    friend class World;
    friend class Component;
    void AttachComponent(std::unique_ptr<Component> component, uint8_t hooks);
    void SetParentInternal(Transform* newParent, bool worldPositionStays);
    void RefreshActiveInHierarchy();
    int RootIndex() const;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (int i = 0; i < transform.ChildCount(); ++i)
            transform.GetChild(i)->GetGameObject().CollectInChildren<T>(out, includeInactive);
    }

    World* world;
    Scene* scene;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyRequested = false;
    Transform transform;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<GameObject>> ownedChildren;  // same objects as transform's children
};

}  // namespace engine

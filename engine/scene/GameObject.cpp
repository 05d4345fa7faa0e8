/*
 * Keeps a scene object's ownership, hierarchy links and active state in step. An object is owned
 * either by its parent's ownedChildren or by its scene's roots, and reparenting moves that
 * ownership together with the transform links. Activity flows downwards: a change is worked out
 * from the parent's state, passed to the components, then to the children. Component hooks can run
 * inside these calls and change the same object again.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

// The object starts with activeInHierarchy false although activeSelf is true, and it isn't entered
// in the scene's roots here.
GameObject::GameObject(World& world, Scene* scene, std::string name)
    : world(&world), scene(scene), name(std::move(name)), transform(*this) {}

GameObject::~GameObject() {
    // Children first, then components, in reverse order of creation.
    ownedChildren.clear();
    // Popped one at a time because vector::clear doesn't promise an order of destruction.
    while (!components.empty())
        components.pop_back();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, uint8_t hooks) {
    Component* c = component.get();
    // The back pointers must be set before activation, since hooks reach the object and its
    // services through them.
    c->gameObject = this;
    c->world = world;
    c->hooks = hooks;
    components.push_back(std::move(component));
    if (activeInHierarchy && !world->Constructing()) world->ActivateComponent(*c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    bool parentActive = true;
    if (Transform* p = transform.Parent()) parentActive = p->GetGameObject().activeInHierarchy;
    bool now = activeSelf && parentActive && !destroyRequested;
    // An unchanged state ends the walk, as descendants depend on it and on their own flags.
    // Switching on a parent whose child is itself off leaves that child at false, and its
    // grandchildren aren't visited.
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    if (!world->Constructing()) {
        // Indexed rather than iterated, because a hook may add a component and reallocate the
        // vector.
        for (size_t i = 0; i < components.size(); ++i) {
            Component& c = *components[i];
            if (now)
                world->ActivateComponent(c);
            else
                world->DeactivateComponent(c);
            if (activeInHierarchy != now) return;  // a hook changed the state again
        }
    }
    for (int i = 0; i < transform.ChildCount(); ++i)
        transform.GetChild(i)->GetGameObject().RefreshActiveInHierarchy();
}

void GameObject::SetLayer(int newLayer) {
    layer = newLayer;
    ++Transform::sceneRevision;  // physics filters by layer
}

void GameObject::SetLayerRecursively(int newLayer) {
    SetLayer(newLayer);
    for (int i = 0; i < transform.ChildCount(); ++i)
        transform.GetChild(i)->GetGameObject().SetLayerRecursively(newLayer);
}

GameObject* GameObject::Child(int index) const {
    Transform* t = transform.GetChild(index);
    return t ? &t->GetGameObject() : nullptr;
}

// Each child's whole subtree is searched before its next sibling. With children A and X, where A
// also contains an X, the X inside A is returned.
GameObject* GameObject::FindInDescendants(std::string_view childName) const {
    for (int i = 0; i < transform.ChildCount(); ++i) {
        GameObject& child = transform.GetChild(i)->GetGameObject();
        if (child.name == childName) return &child;
        if (GameObject* found = child.FindInDescendants(childName)) return found;
    }
    return nullptr;
}

// The result is also 0 for an object with no scene or one that isn't a root, so 0 alone doesn't
// prove a place in the list.
int GameObject::RootIndex() const {
    if (!scene) return 0;
    auto& roots = scene->roots;
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetParentInternal(Transform* newParent, bool worldPositionStays) {
    if (newParent == transform.Parent()) return;
    if (newParent && newParent->IsChildOf(transform)) return;  // would make a cycle

    // The world pose is read while the old parent is still linked; after the move it would be
    // measured against the new one.
    glm::vec3 position = transform.Position();
    glm::quat rotation = transform.Rotation();
    glm::vec3 scale = transform.LossyScale();

    // Take ownership out of the old place.
    std::unique_ptr<GameObject> self;
    if (Transform* old = transform.Parent()) {
        auto& owned = old->GetGameObject().ownedChildren;
        auto it = std::find_if(owned.begin(), owned.end(), [this](auto& p) { return p.get() == this; });
        // From here until the push into the new list, self is the sole owner. The lookup relies on
        // ownedChildren holding the same objects as the transform's children.
        self = std::move(*it);
        owned.erase(it);
        transform.DetachFromParent();
    } else if (scene) {
        auto& roots = scene->roots;
        auto it = std::find_if(roots.begin(), roots.end(), [this](auto& p) { return p.get() == this; });
        if (it != roots.end()) {
            self = std::move(*it);
            roots.erase(it);
        }
    }
    if (!self) return;  // not owned anywhere: a stray object

    if (newParent) {
        GameObject& parentObject = newParent->GetGameObject();
        // The child is appended to both lists, so it becomes the last sibling.
        transform.parent = newParent;
        newParent->children.push_back(&transform);
        parentObject.ownedChildren.push_back(std::move(self));
        scene = parentObject.scene;
    } else {
        // An object leaving its parent becomes a root of the scene it was in; the active scene is
        // used only when it had none.
        Scene* target = scene ? scene : &world->GetScenes().EnsureActiveScene();
        target->roots.push_back(std::move(self));
        scene = target;
    }
    // Descendants follow the new scene.
    std::vector<Transform*> stack(transform.children.begin(), transform.children.end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->owner->scene = scene;
        stack.insert(stack.end(), t->children.begin(), t->children.end());
    }

    if (worldPositionStays) {
        transform.SetPositionAndRotation(position, rotation);
        glm::vec3 parentScale = newParent ? newParent->LossyScale() : glm::vec3(1.f);
        // World scale is turned into local scale axis by axis: 6 under a parent scale of 2 gives
        // 3. A parent axis of 0 can't be divided by, so the world value is used as it is.
        transform.SetLocalScale(glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                          parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                          parentScale.z != 0 ? scale.z / parentScale.z : scale.z));
    } else {
        // The local values are kept here, so the world pose follows from the new parent.
        transform.dirty = false;
        transform.MarkDirty();
    }
    // Comes last because it may run hooks, which should find ownership, scene and pose already
    // settled.
    RefreshActiveInHierarchy();
}

}  // namespace engine

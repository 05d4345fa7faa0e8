#pragma once
// The service container: single instances bound to their own type, created on
// first request, with their dependencies injected after construction.
//
// Injection is by a member function: any service or component that needs
// services declares `void Inject(engine::Container& c)` and takes what it needs,
// e.g. `_eventBus = &c.Resolve<GameEventBus>();`. The container calls it right
// after creating a service, and for every component of a scene or of an object
// made from a template (InjectHierarchy, Instantiate).
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Template;

class Container {
public:
    Container() = default;
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Binds T to itself as a single instance, created the first time it is asked for.
    template <class T>
    void BindSingle() {
        bindings[typeid(T)] = Binding{[]() -> std::shared_ptr<void> {
                                          auto instance = std::make_shared<T>();
                                          // Store before injecting, so services that ask for each other
                                          // resolve.
                                          return instance;
                                      },
                                      [this](void* p) { InjectInto(*static_cast<T*>(p)); }, nullptr};
        order.push_back(typeid(T));
    }

    // Binds an object that exists already (the world, the store, the clock...).
    template <class T>
    void BindInstance(T& instance) {
        bindings[typeid(T)] = Binding{nullptr, nullptr, std::shared_ptr<void>(&instance, [](void*) {})};
    }

    template <class T>
    bool IsBound() const {
        return bindings.count(typeid(T)) != 0;
    }

    // The single instance of T; throws std::logic_error when T is not bound.
    template <class T>
    T& Resolve() {
        return *static_cast<T*>(ResolveRaw(typeid(T)));
    }

    // nullptr when T is not bound.
    template <class T>
    T* TryResolve() {
        return IsBound<T>() ? &Resolve<T>() : nullptr;
    }

    // Calls Inject on an object that has one.
    template <class T>
    void InjectInto(T& object) {
        if constexpr (requires(T & t, Container & c) { t.Inject(c); }) object.Inject(*this);
    }

    // Injects every component of a hierarchy (scene objects made outside the container).
    void InjectHierarchy(GameObject& root);

    // Builds an object from a template under `parent`, injects its components and
    // only then lets it wake up. Returns nullptr (and logs) for an empty template.
    GameObject* Instantiate(const Template& source, Transform* parent);

private:
    struct Binding {
        std::function<std::shared_ptr<void>()> create;
        std::function<void(void*)> inject;
        std::shared_ptr<void> instance;
    };
    void* ResolveRaw(std::type_index type);

    std::unordered_map<std::type_index, Binding> bindings;
    std::vector<std::type_index> order;
    std::vector<std::shared_ptr<void>> creationOrder;  // destroyed in reverse
};

}  // namespace engine

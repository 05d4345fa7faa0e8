#pragma once
// Base of every behaviour attached to a scene object. The engine calls the hooks:
//   Awake       once, when the component is created (or first becomes active)
//   OnEnable    at each activation;  OnDisable at each deactivation
//   Start       once, before its first frame
//   Update      every frame;  FixedUpdate every physics step;  LateUpdate after tweens
//   OnDestroy   when it is destroyed (only if it woke up)
// Inactive objects get no calls. Timed routines belong to their component and
// stop when it is disabled or destroyed.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Time;
class TweenManager;
class InputState;
class Random;
class Container;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const { return *world; }
    Time& GetTime() const;
    TweenManager& GetTweens() const;
    InputState& GetInput() const;
    Random& GetRandom() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Runs the routine at once until its first wait; it then resumes from the
    // world's loop. The handle reads as finished once it ends or is stopped.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    // Calls `action` after `delay` game seconds, unless cancelled or disabled first.
    void Invoke(std::function<void()> action, float delay);
    void CancelInvoke();

    // Takes the services this component needs from the container; called after
    // the object is built and before it wakes up.
    virtual void Inject(Container& container) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, delivered after the physics step to every component of
    // the objects involved (the collider's object and its rigid body's object).
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

    enum Hook : uint8_t { HOOK_UPDATE = 1, HOOK_FIXED = 2, HOOK_LATE = 4 };
    // Which per-frame hooks T overrides, found at compile time so that objects
    // without them cost nothing per frame.
    template <class T>
    static constexpr uint8_t HooksOf() {
        uint8_t hooks = 0;
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= HOOK_UPDATE;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= HOOK_FIXED;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= HOOK_LATE;
        return hooks;
    }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject = nullptr;
    World* world = nullptr;
    uint8_t hooks = 0;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool live = false;  // enabled and active in hierarchy: hooks registered
    bool destroyRequested = false;
    std::vector<RoutineHandle> invokes;
};

}  // namespace engine

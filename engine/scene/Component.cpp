/*
 * Ties a component to its object and its world: lookups are forwarded, and a change of the enabled
 * flag becomes an activation or deactivation. GameObject::AttachComponent sets both pointers after
 * construction, so a constructor can't use these methods. Delayed calls run as routines of the
 * component, with their handles kept for CancelInvoke.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return gameObject->GetTransform();
}
Time& Component::GetTime() const {
    return world->GetTime();
}
TweenManager& Component::GetTweens() const {
    return world->GetTweens();
}
InputState& Component::GetInput() const {
    return world->GetInput();
}
Random& Component::GetRandom() const {
    return world->GetRandom();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && gameObject->ActiveInHierarchy() && !destroyRequested;
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // During construction or under an inactive object only the flag changes, and no hook runs from
    // here.
    if (world->Constructing() || !gameObject->ActiveInHierarchy()) return;
    if (value)
        world->ActivateComponent(*this);
    else
        world->DeactivateComponent(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!IsActiveAndEnabled()) return {};  // an inactive component runs no routines
    return world->StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    world->StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    world->StopRoutines(*this);
}

namespace {
// Both parameters are taken by value so that they live in the coroutine frame; a reference to the
// caller's function could dangle after the wait.
Routine InvokeLater(std::function<void()> action, float delay) {
    co_await WaitForSeconds(delay);
    action();
}
}  // namespace

void Component::Invoke(std::function<void()> action, float delay) {
    // Finished calls are dropped here, so repeated use doesn't grow the list without end.
    std::erase_if(invokes, [](const RoutineHandle& h) { return !h.IsRunning(); });
    RoutineHandle h = StartCoroutine(InvokeLater(std::move(action), delay));
    // An inactive component gets an empty handle, which doesn't count as running and isn't stored.
    if (h.IsRunning()) invokes.push_back(h);
}

void Component::CancelInvoke() {
    for (auto& h : invokes)
        world->StopRoutine(h);
    invokes.clear();
}

}  // namespace engine

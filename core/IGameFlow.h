#pragma once
// The flow controller's side that the spells, the waves and the summary call
// on: the smooth time-scale change, the hub crystal and the stage's size.
// They hold the controller as a plain component reference and reach it
// through this, so they need not know the flow.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

namespace velmora {

class IGameFlow {
public:
    virtual ~IGameFlow() = default;

    // Eases the time scale to `timeScale` over `duration` real seconds (at once
    // when not positive), from `from` when it is not negative, keeping the
    // physics step in line with it.
    virtual void ChangeTimeScale(float timeScale, float duration, float from) = 0;
    // The hub crystal's scene object, or nullptr before the environment has one.
    virtual engine::GameObject* HubCrystal() const = 0;
    // How many enemies the stage in play sends in all its waves.
    virtual int StageEnemyTotal() const = 0;

    // The flow behind a scene reference, or nullptr when it is gone or is no flow.
    static IGameFlow* From(const engine::Handle<engine::Component>& reference) {
        return dynamic_cast<IGameFlow*>(reference.Get());
    }
};

}  // namespace velmora

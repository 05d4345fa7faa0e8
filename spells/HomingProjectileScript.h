#pragma once
// Steers a magic missile onto its target object every frame, pulling harder the
// farther away it is and capping the speed; once the target (or the collider it
// hangs on) is gone, the missile straightens out and flies on at full speed.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {
class Rigidbody;
}

namespace velmora {

class HomingProjectileScript : public engine::Component {
public:
    engine::Handle<engine::GameObject> Target;  // set at launch
    float SpeedLimit = 50.f;                    // units per second

    void Update() override;
    void ResetLifeTime() { LifeTime = 0.f; }
    // The missile struck: homing off, target object destroyed.
    void Hit();
    float GetLifeTime() const { return LifeTime; }

private:
    engine::Rigidbody* Body();

    float LifeTime = 0.f;
    engine::Handle<engine::Rigidbody> body;
};

}  // namespace velmora

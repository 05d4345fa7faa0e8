#pragma once
// Adds gravity times DropForce to its projectile's velocity every frame (on top
// of the physics' own) until the projectile first touches something.
#include "engine/scene/Component.h"

namespace engine {
struct Collision;
}

namespace velmora {

class ProjectileDropScript : public engine::Component {
public:
    float DropForce = 1.f;

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace velmora

#pragma once
// What a blow lands on: the crystal's blast strikes whatever stands next to it
// through this, without knowing the enemies.
#include <glm/vec3.hpp>

namespace velmora {

class IDamageable {
public:
    virtual ~IDamageable() = default;

    // A blow of `damage` from `hitSourcePosition`; one that kills throws the body
    // away from that point with `ragdollForce`.
    virtual void TakeDamage(float damage, float ragdollForce, glm::vec3 hitSourcePosition) = 0;
};

}  // namespace velmora

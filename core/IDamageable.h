#pragma once
// What a blow lands on: the crystal's blast strikes whatever stands next to it
// through this, without knowing the enemies.
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace velmora {

class IDamageable {
public:
    virtual ~IDamageable() = default;

    // A blow of `damage` from `hitSourcePosition`, dealt by `source` (null: no one
    // in particular); one that kills throws the body away from that point with
    // `ragdollForce`.
    virtual void TakeDamage(float damage, float ragdollForce, glm::vec3 hitSourcePosition,
                            const engine::GameObject* source) = 0;

    // A blow dealt by no one in particular. (Not virtual: a default argument on
    // an override would be the static type's, not the object's.)
    void TakeDamage(float damage, float ragdollForce, glm::vec3 hitSourcePosition) {
        TakeDamage(damage, ragdollForce, hitSourcePosition, nullptr);
    }
};

}  // namespace velmora

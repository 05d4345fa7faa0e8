#include "spells/ProjectileDropScript.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace velmora {

void ProjectileDropScript::Update() {
    // A per-frame pull, not scaled by the frame time: the drop grows with the frame rate.
    if (auto* body = GetGameObject().GetComponent<engine::Rigidbody>())
        body->SetVelocity(body->Velocity() + GetWorld().GetPhysics().Gravity() * DropForce);
}

void ProjectileDropScript::OnCollisionEnter(const engine::Collision&) {
    SetEnabled(false);
}

}  // namespace velmora

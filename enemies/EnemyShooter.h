#pragma once
// Stops two waypoints short of the crystal and attacks from range: an archer
// lobs a projectile per attack; a mage (isBeam) holds a beam on the shield that
// damages the player every AttackInterval while it lasts.
//
// Template: as every enemy, plus the effect templates. `projectileTemplate` is
// the arrow (its particle effect, if any, streams back toward the shooter) or,
// for a beam, an object with an engine::LineRenderer of two points;
// `beamSourceTemplate` is the glow that travels back along the beam;
// `impactTemplate` the impact on the shield.
#include <vector>

#include "enemies/Enemy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"

namespace velmora {

class EnemyShooter : public Enemy {
public:
    static constexpr float PROJECTILE_FLIGHT_SECONDS = 0.3f;
    static constexpr float IMPACT_LIFETIME = 2.f;
    static constexpr float BEAM_DELAY = 0.1f;
    static constexpr float BEAM_GROW_SECONDS = 0.5f;
    static constexpr float SHIELD_GLOW_INTERVAL = 0.1f;

    // Settings.
    engine::Template projectileTemplate;
    engine::Template impactTemplate;
    engine::Template beamSourceTemplate;
    float projectileYOffset = 0.8f;
    bool isBeam = false;

    // Run-time state.
    std::vector<engine::Handle<engine::GameObject>> destroyAfterDeath;
    engine::Tween hitShieldTween, beamDelayTween;

    void Move(glm::vec3 waypointPos) override;
    void Attack() override;
    void CastProjectile();
    void CastBeam(glm::vec3 hitPos);
    void Die(float ragdollForce, glm::vec3 hitSourcePosition) override;
    void DestroySelf() override;

protected:
    void StepCompleted() override;

private:
    void BeamDamageLoop();
    void ShieldGlowLoop(glm::vec3 hitPos);
    void ClearBeam();
};

}  // namespace velmora

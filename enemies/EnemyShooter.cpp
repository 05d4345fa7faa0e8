/*
 * Moves the shooter one tween per step and runs its attack as delayed calls that book their own
 * successors. Attack waits out the animation delay and then splits: the projectile branch fires
 * and books Attack again, while the beam branch casts once and starts two loops, one for damage
 * and one for the glow on the barrier. Delayed calls hold handles and test them, because the
 * shooter or an effect may be gone by the time they run. Beam objects gather in destroyAfterDeath,
 * which ClearBeam empties on both ways out, Die and DestroySelf.
 */
#include "enemies/EnemyShooter.h"

#include "crystal/Barrier.h"
#include "engine/anim/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "profile/PlayerService.h"

namespace velmora {

// The base call comes first, then the step's tween is kept in MoveTween so that other code can
// stop the walk midway, as EnemyTower does with a conqueror.
void EnemyShooter::Move(glm::vec3 waypointPos) {
    Enemy::Move(waypointPos);
    MoveTween = StraightStep(waypointPos);
}

// The limit is an index counted back from the path's end: with six waypoints it is 3, two short of
// the last index, 5.
void EnemyShooter::StepCompleted() {
    ContinueWalk(WaypointCount() - 3);
}

void EnemyShooter::Attack() {
    if (AC) AC->SetTrigger("Attack");
    engine::Handle<EnemyShooter> self(this);
    // The blow is held back by AttackAnimationDelay so that it falls in step with the animation
    // triggered above. For a projectile shooter the full cycle is therefore that delay plus
    // AttackInterval: 0.5 s and 2 s would give a shot every 2.5 s.
    AnimDelayTween = GetTweens()
                         .DelayedCall(AttackAnimationDelay,
                                      [self] {
                                          EnemyShooter* shooter = self.Get();
                                          if (!shooter) return;
                                          if (!shooter->isBeam) {
                                              shooter->CastProjectile();
                                              // Booked even when CastProjectile found nothing to
                                              // fire, so the rhythm does not depend on the effect
                                              // template.
                                              shooter->AttackTween = shooter->GetTweens()
                                                                         .DelayedCall(shooter->AttackInterval,
                                                                                      [self] {
                                                                                          if (self)
                                                                                              self->Attack();
                                                                                      })
                                                                         .SetLink(&shooter->GetGameObject());
                                              return;
                                          }
                                          glm::vec3 hitPoint = shooter->ShieldHitPoint(
                                              shooter->GetTransform().Position(), 2.f);
                                          // The beam branch does not book Attack again. One cast
                                          // stays up, and the two loops below carry on by
                                          // themselves, so the attack animation is triggered once
                                          // for the whole beam.
                                          shooter->CastBeam(hitPoint);
                                          shooter->BeamDamageLoop();
                                          shooter->ShieldGlowLoop(hitPoint);
                                      })
                         .SetLink(&GetGameObject());
}

// Each call books one hit and, after dealing it, the next. The first damage thus comes one
// AttackInterval after the beam is cast, not with it. The pending hit sits in AttackTween, the
// same slot the projectile branch uses for its next attack.
void EnemyShooter::BeamDamageLoop() {
    engine::Handle<EnemyShooter> self(this);
    AttackTween = GetTweens()
                      .DelayedCall(AttackInterval,
                                   [self] {
                                       if (!self) return;
                                       if (self->_playerService)
                                           self->_playerService->TakeDamage(self->AttackDmg);
                                       self->BeamDamageLoop();
                                   })
                      .SetLink(&GetGameObject());
}

// Only lights up the barrier, ten times a second at the 0.1 s interval; the player's damage comes
// from BeamDamageLoop. The hit point is fixed at cast time and handed on from call to call.
void EnemyShooter::ShieldGlowLoop(glm::vec3 hitPos) {
    engine::Handle<EnemyShooter> self(this);
    hitShieldTween = GetTweens()
                         .DelayedCall(SHIELD_GLOW_INTERVAL,
                                      [self, hitPos] {
                                          if (!self) return;
                                          if (self->CrystalBarrier)
                                              self->CrystalBarrier->HitBarrier(hitPos, false);
                                          self->ShieldGlowLoop(hitPos);
                                      })
                         .SetLink(&GetGameObject());
}

void EnemyShooter::CastProjectile() {
    engine::Transform& own = GetTransform();
    glm::vec3 start = own.Position() + own.Forward() + own.Up() * projectileYOffset;
    engine::GameObject* projectile = SpawnEffect(projectileTemplate, start);
    // Without a projectile there is no flight, and since the damage is dealt on arrival, this shot
    // does none.
    if (!projectile) return;
    glm::vec3 hitPoint = ShieldHitPoint(own.Position(), 1.f);
    // Points from the crystal to the shooter, against the flight. It is not normalized, so the
    // stream is faster from farther away: a shooter 10 units off gives a speed of 10.
    if (auto* particles = projectile->GetComponentInChildren<engine::ParticleSystem>())
        particles->VelocityOverLifetime = own.Position() - CrystalPos;

    // The flight belongs to the projectile: it still lands if the shooter dies meanwhile.
    engine::Handle<engine::GameObject> shot(projectile);
    // Everything the landing needs is copied out of the shooter here, because the completion
    // callback must not reach back into an object that may be gone. The damage is thus the value
    // at launch.
    engine::Handle<Barrier> barrier = CrystalBarrier;
    PlayerService* player = _playerService;
    float damage = AttackDmg;
    engine::Template impact = impactTemplate;
    engine::Transform* body = &projectile->GetTransform();
    GetTweens()
        .To<glm::vec3>([body] { return body->Position(); }, [body](glm::vec3 p) { body->SetPosition(p); },
                       hitPoint, PROJECTILE_FLIGHT_SECONDS)
        .SetEase(engine::Ease::Linear)
        .SetLink(projectile)
        .OnComplete([shot, barrier, player, damage, impact, hitPoint] {
            engine::GameObject* arrived = shot.Get();
            if (!arrived) return;
            if (barrier) barrier->HitBarrier(hitPoint, false);
            if (player) player->TakeDamage(damage);
            engine::World& world = arrived->GetWorld();
            if (impact) {
                world.BeginConstruction();
                engine::GameObject* effect = impact.Build(world, nullptr);
                if (effect)
                    effect->GetTransform().SetPositionAndRotation(arrived->GetTransform().Position(),
                                                                  glm::quat(1.f, 0.f, 0.f, 0.f));
                world.EndConstruction();
                // The effect outlives the projectile, so its removal is booked on the world's
                // tweens with a handle of its own.
                if (effect) {
                    engine::Handle<engine::GameObject> done(effect);
                    world.GetTweens()
                        .DelayedCall(IMPACT_LIFETIME,
                                     [done] {
                                         if (done) done->GetWorld().Destroy(done.Get());
                                     })
                        .SetLink(effect);
                }
            }
            // Destroyed last, since the impact above takes its position and its world from the
            // projectile.
            world.Destroy(arrived);
        });
}

// Builds only the visible beam; it deals no damage. The beam grows backwards, from the shield to
// the caster: the impact shows at once, the rest starts after BEAM_DELAY and takes
// BEAM_GROW_SECONDS, so it is complete 0.6 s after the cast.
void EnemyShooter::CastBeam(glm::vec3 hitPos) {
    engine::Transform& own = GetTransform();
    glm::vec3 beamStart =
        own.Position() + own.Forward() * 1.5f + own.Up() * projectileYOffset - own.Right() * 0.5f;
    if (engine::GameObject* impact = SpawnEffect(impactTemplate, hitPos))
        destroyAfterDeath.emplace_back(impact);

    engine::Handle<EnemyShooter> self(this);
    beamDelayTween =
        GetTweens()
            .DelayedCall(BEAM_DELAY,
                         [self, hitPos, beamStart] {
                             EnemyShooter* shooter = self.Get();
                             if (!shooter) return;
                             engine::TweenManager& tweens = shooter->GetTweens();
                             if (engine::GameObject* source =
                                     shooter->SpawnEffect(shooter->beamSourceTemplate, hitPos)) {
                                 // Listed as soon as it is built, so that ClearBeam finds it even
                                 // if the mage dies while the beam is still growing.
                                 shooter->destroyAfterDeath.emplace_back(source);
                                 engine::Transform* t = &source->GetTransform();
                                 tweens
                                     .To<glm::vec3>([t] { return t->Position(); },
                                                    [t](glm::vec3 p) { t->SetPosition(p); }, beamStart,
                                                    BEAM_GROW_SECONDS)
                                     .SetLink(source);
                             }
                             if (engine::GameObject* beam =
                                     shooter->SpawnEffect(shooter->projectileTemplate, hitPos)) {
                                 shooter->destroyAfterDeath.emplace_back(beam);
                                 if (auto* line = beam->GetComponentInChildren<engine::LineRenderer>()) {
                                     // The code below writes points 0 and 1, so the line needs at
                                     // least two; a template with more keeps its extra points.
                                     if (line->PositionCount() < 2) line->SetPositionCount(2);
                                     line->SetPosition(0, hitPos);
                                     // Both ends start on the shield, giving a beam of no length.
                                     // Point 0 stays there and the tween draws point 1 out to the
                                     // caster.
                                     line->SetPosition(1, hitPos);
                                     engine::Handle<engine::LineRenderer> l(line);
                                     tweens
                                         .To<glm::vec3>(
                                             [l] { return l ? l->GetPosition(1) : glm::vec3(0.f); },
                                             [l](glm::vec3 p) {
                                                 if (l) l->SetPosition(1, p);
                                             },
                                             beamStart, BEAM_GROW_SECONDS)
                                         .SetLink(beam);
                                 }
                             }
                         })
            .SetLink(&GetGameObject());
}

// Can be called repeatedly: the list is emptied and only active tweens are killed, so a second
// call finds nothing to do. Killing beamDelayTween matters for a mage that dies within the first
// 0.1 s; otherwise its beam could be built after the list was cleared. Projectiles in flight are
// not listed here and carry on.
void EnemyShooter::ClearBeam() {
    for (auto& object : destroyAfterDeath)
        if (object) GetWorld().Destroy(object.Get());
    destroyAfterDeath.clear();
    if (hitShieldTween.IsActive()) hitShieldTween.Kill();
    if (beamDelayTween.IsActive()) beamDelayTween.Kill();
}

// The beam goes before the base class starts the death, so it does not hang in the air beside a
// dying mage. For a shooter that never cast a beam, the call does nothing.
void EnemyShooter::Die(float ragdollForce, glm::vec3 hitSourcePosition) {
    ClearBeam();
    Enemy::Die(ragdollForce, hitSourcePosition);
}

// Covers removal that does not pass through Die; after a death the list is already empty.
void EnemyShooter::DestroySelf() {
    ClearBeam();
    Enemy::DestroySelf();
}

}  // namespace velmora

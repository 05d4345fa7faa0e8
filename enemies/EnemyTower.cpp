/*
 * Runs a tower that a conqueror can occupy, as a cycle of three states: Empty, TakenOver,
 * Destroyed and back to Empty. A conqueror entering the trigger is hidden and becomes the holder,
 * whose health, damage and attack interval the tower then uses. CaptureTower starts the visual
 * change and, when it ends, the AttackLoop that fires at the crystal. Spell hits on the tower are
 * passed to the holder, and a lethal one brings the tower down until RestoreTower is called. Each
 * transition checks the state it starts from, so a call at the wrong time does nothing.
 */
#include "enemies/EnemyTower.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/ISpellProjectile.h"
#include "crystal/Barrier.h"
#include "enemies/EnemyConqueror.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Container.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "profile/PlayerService.h"

namespace velmora {

namespace {
constexpr const char* MASK = "_DissolveMaskOffset";

// Returns -1 for an object that is no spell projectile. OnCollisionEnter ignores negative values
// only, so a spell with a direct damage of 0 still counts as a hit.
float ReadSpellProjectile(const engine::GameObject& object) {
    if (auto* projectile = object.GetComponent<ISpellProjectile>()) return projectile->DirectHitDamage();
    return -1.f;
}
}  // namespace

// A replaceable function, so the source of the damage can be swapped without touching the
// collision code. If it is left empty, OnCollisionEnter treats every object as harmless.
std::function<float(const engine::GameObject&)> EnemyTower::DirectDamageOf = ReadSpellProjectile;

void EnemyTower::Inject(engine::Container& container) {
    _playerService = &container.Resolve<PlayerService>();
}

void EnemyTower::Awake() {
    audioSource = GetGameObject().GetComponent<engine::AudioSource>();
    projectileLayer = engine::Layers::NameToLayer("Projectile");
    // Material values may survive from earlier use, so the mask is put back to its undissolved
    // start. The `true` takes in renderers on inactive children too.
    if (neutralTower)
        for (auto* renderer : neutralTower->GetComponentsInChildren<engine::MeshRenderer>(true))
            for (auto& material : renderer->SharedMaterials())
                if (material) material->SetFloat(MASK, 0.f);
    if (capturedTower) {
        // The pose must be read before anything moves the captured model: DestroyTower later sinks
        // and shakes it, and CaptureTower puts it back to these values.
        capturedStartPos = capturedTower->GetTransform().Position();
        capturedStartRot = capturedTower->GetTransform().Rotation();
        capturedTower->SetActive(false);
    }
    if (neutralTower) neutralTower->SetActive(true);
}

// Null before the first capture and again once the holder's object is gone, so callers must test
// it.
EnemyConqueror* EnemyTower::Conqueror() const {
    return conqueror.Get();
}

// Lists each material once, however many renderers share it: three renderers on one material give
// one entry. Inactive models are included, since one of the two towers is often switched off.
std::vector<std::shared_ptr<engine::Material>> EnemyTower::TowerMaterials() const {
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (const auto* tower : {&neutralTower, &capturedTower})
        if (*tower)
            for (auto* renderer : (*tower)->GetComponentsInChildren<engine::MeshRenderer>(true))
                for (auto& material : renderer->SharedMaterials())
                    if (material &&
                        std::find(materials.begin(), materials.end(), material) == materials.end())
                        materials.push_back(material);
    return materials;
}

void EnemyTower::TweenMask(float from, float to, float duration) {
    // A mask tween still running is stopped first; otherwise two of them would write different
    // values to the same materials each frame.
    if (maskTween.IsActive()) maskTween.Kill();
    // Gathered once per tween rather than per frame. The lambda's copy of the shared pointers
    // keeps the materials alive until the tween is done.
    auto materials = TowerMaterials();
    maskTween = GetTweens()
                    .Float(from, to, duration,
                           [materials](float value) {
                               for (auto& material : materials)
                                   material->SetFloat(MASK, value);
                           })
                    .SetEase(engine::Ease::Linear)
                    .SetLink(&GetGameObject());
}

// Moves the beam only in local height and leaves x and z alone. Without a beam object it leaves
// beamTween inactive, which is what CaptureTower tests to choose how to time the first shot.
void EnemyTower::TweenBeam(float from, float to, float duration) {
    if (beamTween.IsActive()) beamTween.Kill();
    if (!lightBeamParticle) return;
    engine::Handle<engine::GameObject> beam = lightBeamParticle;
    beamTween = GetTweens()
                    .Float(from, to, duration,
                           [beam](float height) {
                               if (!beam) return;
                               glm::vec3 p = beam->GetTransform().LocalPosition();
                               beam->GetTransform().SetLocalPosition({p.x, height, p.z});
                           })
                    .SetEase(engine::Ease::Linear)
                    .SetLink(lightBeamParticle.Get());
}

void EnemyTower::Play(const engine::AudioClipPtr& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

// ---- capture ------------------------------------------------------------------

void EnemyTower::OnTriggerEnter(engine::Collider& other) {
    // One holder at a time: a second conqueror that walks in while the tower is taken or in ruins
    // passes through unaffected.
    if (state != TowerState::Empty) return;
    engine::GameObject& entering = other.GetGameObject();
    if (!entering.CompareTag("Enemy")) return;
    // An ordinary enemy has no such component, which leaves the handle null and ends the capture
    // below, as does a conqueror with no health left.
    conqueror = entering.GetComponent<EnemyConqueror>();
    EnemyConqueror* taker = conqueror.Get();
    if (!taker || taker->CurrentHealth <= 0.f) return;

    // It is inside now: the rest of its walk would carry it away from the tower.
    if (taker->MoveTween.IsActive()) taker->MoveTween.Kill();
    // The holder is switched off but not destroyed, because its health, AttackDmg, AttackInterval
    // and crystal data drive the tower from now on. It is moved to the tower so that it reappears
    // there when the tower falls.
    entering.SetActive(false);
    entering.GetTransform().SetPosition(capturedStartPos);
    taker->SetMaxHealthToTower();
    taker->SetHealthBarAboveTower(capturedStartPos + glm::vec3(0.f, HEALTH_BAR_HEIGHT, 0.f));
    CaptureTower(CAPTURE_SECONDS);
}

void EnemyTower::CaptureTower(float duration) {
    if (state != TowerState::Empty) return;
    Play(towerChangeClip);
    // Both models are visible during the capture, and the mask tween shifts the look from one to
    // the other.
    if (neutralTower) neutralTower->SetActive(true);
    if (capturedTower) {
        capturedTower->SetActive(true);
        // Undoes the sinking and tilting left by an earlier DestroyTower.
        capturedTower->GetTransform().SetPositionAndRotation(capturedStartPos, capturedStartRot);
    }
    if (smokeParticle) smokeParticle->SetActive(false);
    TweenMask(0.f, CAPTURED_MASK, duration);
    TweenBeam(0.f, BEAM_HEIGHT, duration);
    // The battery opens after `duration` in either case: with a beam when its tween completes,
    // without one through a plain delayed call of the same length.
    engine::Handle<EnemyTower> self(this);
    // The battery opens once the beam has risen (at once without a beam).
    if (beamTween.IsActive())
        beamTween.OnComplete([self] {
            if (self) self->AttackLoop();
        });
    else
        GetTweens()
            .DelayedCall(duration,
                         [self] {
                             if (self) self->AttackLoop();
                         })
            .SetLink(&GetGameObject());
    // Must be set before that first call comes due, since AttackLoop returns at once in any other
    // state.
    state = TowerState::TakenOver;
}

// ---- the battery ---------------------------------------------------------------

void EnemyTower::AttackLoop() {
    // Fires on entry and then books itself after the holder's AttackInterval. The loop has no
    // other end than these checks: it stops by itself once the tower has fallen or the holder is
    // gone.
    if (state != TowerState::TakenOver) return;
    EnemyConqueror* holder = conqueror.Get();
    if (!holder) return;
    CastProjectile();
    engine::Handle<EnemyTower> self(this);
    // Kept in the holder's AttackTween but linked to the tower, the object that stays active
    // during the occupation.
    holder->AttackTween = GetTweens()
                              .DelayedCall(holder->AttackInterval,
                                           [self] {
                                               if (self) self->AttackLoop();
                                           })
                              .SetLink(&GetGameObject());
}

void EnemyTower::CastProjectile() {
    EnemyConqueror* holder = conqueror.Get();
    if (!holder || !projectileTemplate) return;
    glm::vec3 start =
        projectileStartPos ? projectileStartPos->GetTransform().Position() : GetTransform().Position();
    engine::World& world = GetWorld();
    world.BeginConstruction();
    engine::GameObject* shot = projectileTemplate.Build(world, nullptr);
    if (shot) shot->GetTransform().SetPositionAndRotation(start, glm::quat(1.f, 0.f, 0.f, 0.f));
    world.EndConstruction();
    if (!shot) return;

    // The target lies 2 units from the crystal's position towards the tower and 1 unit up. With
    // the crystal at the origin and the tower at (6, 0, 8), the length is 10 and the point is
    // (1.2, 1, 1.6). If the two positions coincide, the guard avoids a division by zero and the
    // point is straight above the crystal.
    glm::vec3 away = GetTransform().Position() - holder->CrystalPos;
    float length = glm::length(away);
    glm::vec3 hitPoint = holder->CrystalPos + 2.f * (length > 1e-6f ? away / length : glm::vec3(0.f)) +
                         glm::vec3(0.f, 1.f, 0.f);

    // Copied from the holder at launch, so a shot already in the air still lands with its damage
    // if the conqueror dies meanwhile.
    engine::Handle<engine::GameObject> flying(shot);
    engine::Handle<Barrier> barrier = holder->CrystalBarrier;
    PlayerService* player = _playerService;
    float damage = holder->AttackDmg;
    engine::Template impact = impactTemplate;
    engine::Transform* body = &shot->GetTransform();
    // A single arc of SHOT_HEIGHT to the hit point; barrier glow, damage and impact wait for its
    // completion.
    GetTweens()
        .Jump([body] { return body->Position(); }, [body](glm::vec3 p) { body->SetPosition(p); }, hitPoint,
              SHOT_HEIGHT, 1, SHOT_SECONDS)
        .SetEase(engine::Ease::Linear)
        .SetLink(shot)
        .OnComplete([flying, barrier, player, damage, impact, hitPoint] {
            engine::GameObject* arrived = flying.Get();
            if (!arrived) return;
            if (barrier) barrier->HitBarrier(hitPoint, false);
            if (player) player->TakeDamage(damage);
            engine::World& w = arrived->GetWorld();
            engine::GameObject* effect = nullptr;
            if (impact) {
                w.BeginConstruction();
                effect = impact.Build(w, nullptr);
                if (effect)
                    effect->GetTransform().SetPositionAndRotation(arrived->GetTransform().Position(),
                                                                  glm::quat(1.f, 0.f, 0.f, 0.f));
                w.EndConstruction();
            }
            if (effect) {
                // The trail fades out with the impact instead of vanishing with the shot.
                if (engine::GameObject* trail = arrived->Child(0))
                    trail->GetTransform().SetParent(&effect->GetTransform());
                engine::Handle<engine::GameObject> done(effect);
                w.GetTweens()
                    .DelayedCall(IMPACT_LIFETIME,
                                 [done] {
                                     if (done) done->GetWorld().Destroy(done.Get());
                                 })
                    .SetLink(effect);
            }
            // Comes last because the impact's position and the trail are taken from the shot
            // above. Without an impact effect the trail is not moved and goes with the shot.
            w.Destroy(arrived);
        });
}

// ---- hits and destruction ---------------------------------------------------------

void EnemyTower::OnCollisionEnter(const engine::Collision& collision) {
    // Hits count only while the tower is held, and only from objects on the projectile layer that
    // report a damage of 0 or more.
    if (state != TowerState::TakenOver) return;
    engine::GameObject* other = collision.GetGameObject();
    if (!other || other->Layer() != projectileLayer) return;
    EnemyConqueror* holder = conqueror.Get();
    float damage = DirectDamageOf ? DirectDamageOf(*other) : -1.f;
    if (!holder || damage < 0.f) return;
    // The lethal hit is worked out before it is dealt: with 30 health left, a hit of 30 gives 0
    // and the tower falls, one of 29 does not. The tower comes down and the holder is switched on
    // first, so that TakeDamage then kills a conqueror that is active again.
    if (holder->CurrentHealth - damage <= 0.f) {
        DestroyTower(DESTROY_SECONDS);
        holder->GetGameObject().SetActive(true);
    }
    holder->TakeDamage(damage, 0.f, GetTransform().Position());
}

// Hides the neutral model and lets the captured one sink while it shakes. The two tweens do not
// clash, as one writes the local height and the other the local angles.
void EnemyTower::DestroyTower(float duration) {
    if (state != TowerState::TakenOver) return;
    Play(towerCrumblingClip);
    if (neutralTower) neutralTower->SetActive(false);
    if (capturedTower) {
        capturedTower->SetActive(true);
        engine::Handle<engine::GameObject> ruin = capturedTower;
        if (fallTween.IsActive()) fallTween.Kill();
        fallTween = GetTweens()
                        .Float(0.f, FALL_DEPTH, duration,
                               [ruin](float height) {
                                   if (!ruin) return;
                                   glm::vec3 p = ruin->GetTransform().LocalPosition();
                                   ruin->GetTransform().SetLocalPosition({p.x, height, p.z});
                               })
                        .SetEase(engine::Ease::Linear)
                        .SetLink(ruin.Get());
        if (shakeTween.IsActive()) shakeTween.Kill();
        engine::Transform* t = &capturedTower->GetTransform();
        shakeTween =
            GetTweens()
                .Shake([t] { return t->LocalEulerAngles(); }, [t](glm::vec3 e) { t->SetLocalEulerAngles(e); },
                       duration, glm::vec3(10.f), 5, 90.f, false, true)
                .SetLink(ruin.Get());
    }
    if (smokeParticle) smokeParticle->SetActive(true);
    // Set at once, not when the fall ends, so further hits are ignored and a pending AttackLoop
    // call stops without firing.
    state = TowerState::Destroyed;
}

// Has an effect only on a fallen tower, so it can be called on an empty or occupied one without
// changing it.
void EnemyTower::RestoreTower(float duration) {
    if (state != TowerState::Destroyed) return;
    Play(towerChangeClip);
    if (neutralTower) neutralTower->SetActive(true);
    if (capturedTower) capturedTower->SetActive(false);
    TweenMask(RESTORE_MASK, 0.f, duration);
    TweenBeam(RESTORE_BEAM_HEIGHT, 0.f, duration);
    // The tower is open to capture at once, while mask and beam are still returning. A conqueror
    // that enters meanwhile is no problem for them: CaptureTower starts its own tweens, which
    // replace these.
    state = TowerState::Empty;
}

}  // namespace velmora

/*
 * Runs one flight from launch to the return to the pool. Launch starts a lifetime timer;
 * OnCollisionEnter cancels it, deals the damage, calls Explode for the flash, freezes the body and
 * starts ReturnAfter. Both endings meet in Deactivate, which hides the object and calls Recycle to
 * prepare the next flight. The collider's enabled state doubles as the mark of a flight that has
 * struck: the impact clears it and Recycle sets it again. Activate resets none of this itself, so
 * the clean-up has to happen on the way back into the pool.
 */
#include "spells/ProjectileScript.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "core/CameraScript.h"
#include "enemies/Enemy.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/util/Random.h"
#include "scenery/FoliageShake.h"
#include "spells/HomingProjectileScript.h"
#include "spells/ProjectileDropScript.h"

namespace velmora {

namespace {

constexpr float LAUNCH_PITCH_MIN = 0.85f;
constexpr float LAUNCH_PITCH_MAX = 1.25f;
constexpr float FLASH_RISE_SECONDS = 0.1f;
constexpr float FLASH_FALL_SECONDS = 0.4f;

engine::AudioSource* SoundOn(const engine::ParticleSystem* effect) {
    return effect ? effect->GetGameObject().GetComponent<engine::AudioSource>() : nullptr;
}

std::vector<engine::TrailRenderer*> TrailRenderersUnder(const engine::ParticleSystem* effect) {
    if (!effect) return {};
    return effect->GetGameObject().GetComponentsInChildren<engine::TrailRenderer>(true);
}

// The light is held by handle, not by pointer, as it may be destroyed while the tween runs; the
// getter then reads 0 and the setter does nothing.
engine::Tween IntensityTo(engine::TweenManager& tweens, engine::Handle<engine::Light> light, float end,
                          float duration) {
    engine::Tween tween = tweens.To<float>([light] { return light ? light->Intensity : 0.f; },
                                           [light](float value) {
                                               if (light) light->Intensity = value;
                                           },
                                           end, duration);
    tween.SetEase(engine::Ease::InOutCubic);
    return tween;
}

// A scorch mark where the fireball came down: the decal of the hidden scene
// object, upright, shown and left in the scene.
void LeaveDecalCopy(engine::World& world, const engine::GameObject& original, glm::vec3 position) {
    world.BeginConstruction();
    engine::GameObject* copy = world.CreateGameObject(original.Name());
    copy->SetLayer(original.Layer());
    // The copy takes the original's world scale as its local scale, so the size is kept without
    // copying the original's parents.
    copy->GetTransform().SetLocalScale(original.GetTransform().LossyScale());
    copy->GetTransform().SetPosition(position);
    for (const engine::DecalProjector* decal : original.GetComponents<engine::DecalProjector>()) {
        auto* mark = copy->AddComponent<engine::DecalProjector>();
        mark->Texture = decal->Texture;
        mark->Material = decal->Material;
        mark->Size = decal->Size;
        mark->Depth = decal->Depth;
        mark->FadeFactor = decal->FadeFactor;
        mark->Color = decal->Color;
    }
    copy->SetActive(true);
    world.EndConstruction();
}

}  // namespace

void ProjectileScript::Start() {
    FindMainCamera();
}

CameraScript* ProjectileScript::FindMainCamera() {
    // Also looked up at the impact: a projectile fetched and launched in one frame
    // can strike in the next frame's physics step, before its Start.
    if (!mainCamera)
        if (engine::GameObject* camera = GetWorld().Find("Main Camera"))
            mainCamera = camera->GetComponent<CameraScript>();
    return mainCamera.Get();
}

void ProjectileScript::Launch() {
    // A second Launch without a return in between would otherwise leave the old timer running, and
    // that would end the new flight early.
    CancelLifetime();
    engine::Handle<ProjectileScript> self(this);
    lifetimeTimer = GetTweens()
                        .DelayedCall(MaxLifeTime,
                                     [self] {
                                         if (self) self->Deactivate();
                                     })
                        .SetLink(this);
    inFlight = true;
    if (engine::AudioSource* flight = SoundOn(TrailParticles.Get())) flight->Play();
    if (auto* launch = GetGameObject().GetComponent<engine::AudioSource>()) {
        launch->Pitch = GetRandom().Range(LAUNCH_PITCH_MIN, LAUNCH_PITCH_MAX);
        launch->Play();
    }
}

void ProjectileScript::Position(glm::vec3 newPosition) {
    GetTransform().SetPosition(newPosition);
}

void ProjectileScript::CancelLifetime() {
    if (lifetimeTimer.IsActive()) lifetimeTimer.Kill();
    lifetimeTimer = {};
}

engine::Routine ProjectileScript::ReturnAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // This must stay the last step: Deactivate stops all coroutines of this component, and this
    // one is among them.
    Deactivate();
}

// ---- impact ---------------------------------------------------------------------

void ProjectileScript::OnCollisionEnter(const engine::Collision& collision) {
    // Several contacts can arrive in one physics step. The first one disables the collider further
    // down, so the others leave here and deal no second damage.
    engine::Collider* collider = GetGameObject().GetComponent<engine::Collider>();
    if (collider && !collider->Enabled()) return;  // already struck in this step

    if (FoliageShake* shake = foliageShake.Get()) shake->Shake(GetTransform().Position());

    // The lifetime no longer applies: the projectile goes back 8 s after the hit.
    CancelLifetime();
    inFlight = false;
    // With the default lifetime of 10 s, a hit 9 s into the flight sends the projectile back at 17
    // s; the old timer would have cut the effects off after 1 s.
    StartCoroutine(ReturnAfter(RETURN_AFTER_HIT_SECONDS));

    glm::vec3 position = GetTransform().Position();
    engine::GameObject* other = collision.GetGameObject();

    if (other && other->Layer() == engine::Layers::Terrain && collision.ContactCount() > 0) {
        glm::vec3 normal = collision.GetContact(0).Normal;
        if (engine::ParticleSystem* dust = TerrainHitParticles.Get()) {
            dust->Play(true);
            // A zero normal cannot be normalised and would give a NaN rotation. The limit applies
            // to the squared length, so it stands for a length of 1e-6.
            if (glm::dot(normal, normal) > 1e-12f)
                dust->GetTransform().SetRotation(
                    glm::rotation(glm::vec3(0.f, 1.f, 0.f), glm::normalize(normal)));
        }
        if (engine::ParticleSystem* point = HitPointParticles.Get()) {
            point->Play(true);
            engine::Transform& t = point->GetTransform();
            t.LookAt(t.Position() + normal);
        }
    }

    engine::Handle<Enemy> struck;
    if (other && other->Layer() == engine::Layers::Creature) struck = other->GetComponent<Enemy>();
    if (Enemy* enemy = struck.Get())
        enemy->TakeDamage(DirectDamage, RagdollForce, position, &GetGameObject());

    if (ExplosionRadius > 0.f) {
        // Gathered first: a blow may switch colliders off (a death's ragdoll).
        std::vector<engine::Handle<Enemy>> splashed;
        for (engine::Collider* hit : GetWorld().GetPhysics().OverlapSphere(position, ExplosionRadius)) {
            engine::Handle<Enemy> enemy(hit->GetGameObject().GetComponent<Enemy>());
            // The directly struck enemy is left out of the splash: with the defaults it is dealt
            // 50, not 50 + 50. The search below keeps an enemy with several colliders in the
            // sphere to one entry.
            if (!enemy || enemy == struck) continue;
            if (std::find(splashed.begin(), splashed.end(), enemy) == splashed.end())
                splashed.push_back(enemy);
        }
        for (const engine::Handle<Enemy>& enemy : splashed)
            if (enemy) enemy->TakeDamage(IndirectDamage, RagdollForce, position, &GetGameObject());
    }

    Explode();

    engine::ParticleSystem* trail = TrailParticles.Get();
    // Only the emission stops, so particles already in the air can live out their time instead of
    // vanishing at the impact.
    if (DeactivateTrailOnHit && trail) trail->Stop(true, engine::StopBehaviorEnum::StopEmitting);
    if (engine::AudioSource* flight = SoundOn(trail)) flight->Stop();
    if (DeactivateTrailOnHit)
        for (engine::TrailRenderer* line : TrailRenderersUnder(trail))
            line->Emitting = false;

    // It hangs where it struck while the effects play.
    if (collider) collider->SetEnabled(false);
    // With its collider off, gravity would pull the projectile down through the ground, so both
    // gravity and velocity have to go.
    if (auto* body = GetGameObject().GetComponent<engine::Rigidbody>()) {
        body->SetUseGravity(false);
        body->SetVelocity(glm::vec3(0.f));
    }

    if (CameraQuake > 0.f)
        if (CameraScript* camera = FindMainCamera()) {
            float distance = glm::distance(camera->GetTransform().Position(), position);
            // Linear falloff: CameraQuake 0.5 at distance 40 gives 0.6 * 0.5 = 0.3, and from 100
            // on the strength is 0.
            camera->Shake(std::max(0.f, 1.f - distance / QUAKE_FALLOFF_DISTANCE) * CameraQuake);
        }

    // Left enabled, homing could give the frozen body a new velocity in its next Update. Hit also
    // destroys the aim object.
    if (auto* homing = GetGameObject().GetComponent<HomingProjectileScript>()) homing->Hit();
    if (engine::GameObject* marker = PredictorTarget.Get()) marker->SetActive(false);
    if (const engine::GameObject* decal = FireballDecal.Get()) LeaveDecalCopy(GetWorld(), *decal, position);
}

void ProjectileScript::Explode() {
    if (engine::ParticleSystem* explosion = ExplosionParticles.Get()) {
        explosion->Play(true);
        if (engine::AudioSource* sound = SoundOn(explosion)) sound->Play();
    }
    engine::Light* main = Light.Get();
    // The flash hangs on the main light: without it SimpLight does not flash either.
    if (!main) return;
    if (ExplosionLightSequence.IsActive() && !ExplosionLightSequence.IsComplete()) {
        ExplosionLightSequence.Complete();  // its end hides the lights
        ShowLights(true);
    }
    main->Range = LightExplosionRange;
    if (engine::Light* simp = SimpLight.Get()) simp->Range = LightExplosionRange;

    engine::TweenManager& tweens = GetTweens();
    engine::Handle<engine::Light> mainLight(main);
    ExplosionLightSequence = tweens.CreateSequence();
    // Appended steps run one after the other: with the defaults the intensity climbs to 15 by 0.1
    // s and is back at 0 by 0.5 s.
    ExplosionLightSequence.Append(IntensityTo(tweens, mainLight, LightExplosionIntensity, FLASH_RISE_SECONDS))
        .Append(IntensityTo(tweens, mainLight, 0.f, FLASH_FALL_SECONDS));
    // Inserted at fixed times, the second light's steps run beside the first's; appended, they
    // would start only at 0.5 s.
    if (SimpLight)
        ExplosionLightSequence
            .Insert(0.f, IntensityTo(tweens, SimpLight, LightExplosionIntensity, FLASH_RISE_SECONDS))
            .Insert(FLASH_RISE_SECONDS, IntensityTo(tweens, SimpLight, 0.f, FLASH_FALL_SECONDS));
    engine::Handle<ProjectileScript> self(this);
    ExplosionLightSequence
        .OnComplete([self] {
            if (self) self->ShowLights(false);
        })
        .SetLink(this);
}

void ProjectileScript::ShowLights(bool shown) {
    if (engine::Light* main = Light.Get()) main->GetGameObject().SetActive(shown);
    if (engine::Light* simp = SimpLight.Get()) simp->GetGameObject().SetActive(shown);
}

// ---- pool -----------------------------------------------------------------------

void ProjectileScript::Activate() {
    GetGameObject().SetActive(true);
    IsAvailableForPool = false;
}

void ProjectileScript::Deactivate() {
    // A ReturnAfter still waiting when the projectile is returned early would otherwise run on and
    // deactivate it in the middle of its next flight.
    StopAllCoroutines();
    CancelLifetime();
    // Hidden before Recycle, which switches the trail and lights back on; the other way round they
    // could show again at the place of impact.
    GetGameObject().SetActive(false);
    Recycle();
}

void ProjectileScript::Recycle() {
    if (engine::ParticleSystem* dust = TerrainHitParticles.Get()) dust->Stop();
    if (engine::ParticleSystem* explosion = ExplosionParticles.Get()) {
        explosion->Stop();
        if (engine::AudioSource* sound = SoundOn(explosion)) sound->Stop();
    }
    engine::ParticleSystem* trail = TrailParticles.Get();
    if (DeactivateTrailOnHit)
        for (engine::TrailRenderer* line : TrailRenderersUnder(trail)) {
            // Emission was switched off by the impact. The old line is dropped too, or the next
            // flight could draw a streak from there to its launch point.
            line->Emitting = true;
            line->Clear();
        }
    // OnCollisionEnter ignores contacts while the collider is off, so without this the next flight
    // could not strike.
    if (auto* collider = GetGameObject().GetComponent<engine::Collider>()) collider->SetEnabled(true);
    if (!GetGameObject().GetComponent<ProjectileDropScript>())
        if (auto* body = GetGameObject().GetComponent<engine::Rigidbody>()) {
            body->SetUseGravity(true);
            body->SetVelocity(glm::vec3(0.f));
        }
    if (auto* homing = GetGameObject().GetComponent<HomingProjectileScript>()) {
        homing->SetEnabled(true);
        // The homing pull grows with this time: at 2 s, 0.5 * 2 already gives full closeness, so a
        // leftover value would start the next missile at full pull.
        homing->ResetLifeTime();
        // The aim point of a flight that ended without a hit is not needed again.
        if (engine::GameObject* target = homing->Target.Get()) GetWorld().Destroy(target);
        homing->Target = nullptr;
    }
    if (DeactivateTrailOnHit && trail) {
        trail->Clear(true);
        trail->Play(true);
    }
    // A flash cut short by an early return must not hide the lights of the next flight.
    if (ExplosionLightSequence.IsActive()) ExplosionLightSequence.Kill();
    for (engine::Light* light : {Light.Get(), SimpLight.Get()}) {
        if (!light) continue;
        // A finished flash leaves the intensity at 0, the explosion range set and the lights
        // hidden, so all three are put back.
        light->Intensity = LightFlightIntensity;
        light->Range = LightFlightRange;
        light->GetGameObject().SetActive(true);
    }
    inFlight = false;
    IsAvailableForPool = true;
}

}  // namespace velmora

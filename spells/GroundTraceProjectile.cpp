/*
 * Carries a striking point along a straight line and turns the distance covered into blows. Update
 * advances the position and calls GroundCheck once enough distance has passed; that probes the
 * terrain, glides the effect to the point found and hands on to Strike and CameraQuakeAt, or ends
 * the flight through Deactivate. HitEnemies lasts across the checks of one flight, so an enemy
 * inside several overlapping blasts is hurt once. Recycle empties that list and marks the object
 * free for the pool, and Activate marks it taken again.
 */
#include "spells/GroundTraceProjectile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <glm/geometric.hpp>

#include "core/CameraScript.h"
#include "core/ObjectPool.h"
#include "enemies/Enemy.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "scenery/FoliageShake.h"

namespace velmora {

namespace {

constexpr float LAUNCH_PITCH_MIN = 0.85f;
constexpr float LAUNCH_PITCH_MAX = 1.25f;
// Where the ground effect waits, out of sight, until the first ground check.
constexpr glm::vec3 EFFECT_HIDDEN_LOCAL_POSITION{0.f, -100.f, 0.f};

// The shortest text that reads back as the same number: "30", "12.5".
std::string NumberText(float value) {
    char buffer[32];
    // Whole numbers plainly ("30", not "3e+01"); others with the fewest digits that read back.
    if (value == std::floor(value) && std::fabs(value) < 1e9f) {
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
        return buffer;
    }
    // Nine significant digits are enough to read back any float. For 12.5, one and two digits lose
    // the half; three give "12.5", which matches and ends the loop.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

}  // namespace

void GroundTraceProjectile::Inject(engine::Container& container) {
    _objectPool = container.TryResolve<ObjectPool>();
}

void GroundTraceProjectile::Start() {
    if (engine::GameObject* camera = GetWorld().Find("Main Camera"))
        mainCamera = camera->GetComponent<CameraScript>();
}

void GroundTraceProjectile::Launch() {
    if (auto* sound = GetGameObject().GetComponent<engine::AudioSource>()) {
        sound->Pitch = GetRandom().Range(LAUNCH_PITCH_MIN, LAUNCH_PITCH_MAX);
        sound->Play();
    }
}

void GroundTraceProjectile::Update() {
    float dt = GetTime().DeltaTime();
    TimeSinceLastUpdate += dt;
    engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + MovementVector * dt);
    // At most one check runs per frame, however long the step: with UpdateDistance 2, a frame that
    // moves 5 units checks once, at its end.
    if (glm::distance(LastUpdatePosition, transform.Position()) >= UpdateDistance) GroundCheck();
}

void GroundTraceProjectile::GroundCheck() {
    glm::vec3 position = GetTransform().Position();
    engine::RaycastHit hit;
    // The ray starts 50 above the spearhead and reaches 50 below it: at height 3 it covers 53 down
    // to -47, so ground higher than the flight path is found too.
    bool onTerrain = GetWorld().GetPhysics().Raycast(position + glm::vec3(0.f, PROBE_HEIGHT, 0.f),
                                                     glm::vec3(0.f, -1.f, 0.f), PROBE_LENGTH,
                                                     engine::Layers::Bit(engine::Layers::Terrain), hit);
    if (onTerrain) {
        if (engine::ParticleSystem* effect = Effect.Get()) {
            // Two glides at once would both write the effect's position, so the older one goes
            // first.
            if (MovementTween.IsActive()) MovementTween.Kill();
            engine::Transform* effectTransform = &effect->GetTransform();
            // The glide takes as long as the stretch since the last check, so at steady speed it
            // arrives about when the next check is due: 2 units at 20 per second give 0.1 s.
            MovementTween =
                GetTweens()
                    .To<glm::vec3>([effectTransform] { return effectTransform->Position(); },
                                   [effectTransform](glm::vec3 p) { effectTransform->SetPosition(p); },
                                   hit.Point, TimeSinceLastUpdate)
                    .SetLink(effect);
            // The blow is centred on where the effect stands now, not on hit.Point, which the
            // glide has yet to reach.
            Strike(effectTransform->Position());
        }
        if (FoliageShake* shake = foliageShake.Get()) shake->Shake(hit.Point);
        CameraQuakeAt(position);
    } else {
        // Off the terrain: the spearhead is done.
        Deactivate();
    }
    LastUpdatePosition = position;
    TimeSinceLastUpdate = 0.f;
}

void GroundTraceProjectile::Strike(glm::vec3 center) {
    // Gathered first: a blow may switch colliders off (a death's ragdoll).
    std::vector<engine::Handle<Enemy>> struck;
    for (engine::Collider* collider : GetWorld().GetPhysics().OverlapSphere(center, ExplosionRadius)) {
        engine::Handle<Enemy> enemy(collider->GetGameObject().GetComponent<Enemy>());
        // Colliders without an Enemy on their own object drop out here, and so does a second
        // collider of an enemy already listed.
        if (!enemy || std::find(HitEnemies.begin(), HitEnemies.end(), enemy) != HitEnemies.end()) continue;
        HitEnemies.push_back(enemy);
        struck.push_back(enemy);
    }
    for (const engine::Handle<Enemy>& enemy : struck) {
        if (!enemy) continue;
        enemy->TakeDamage(Damage, RAGDOLL_FORCE, center, &GetGameObject());
        engine::Log::Info("Hit for " + NumberText(Damage) + "!");
    }
}

void GroundTraceProjectile::CameraQuakeAt(glm::vec3 position) {
    if (CameraQuake <= 0.f) return;
    if (!mainCamera)  // a spearhead can check the ground before its Start
        if (engine::GameObject* camera = GetWorld().Find("Main Camera"))
            mainCamera = camera->GetComponent<CameraScript>();
    CameraScript* camera = mainCamera.Get();
    if (!camera) return;
    float distance = glm::distance(camera->GetTransform().Position(), position);
    // The shake falls off linearly: CameraQuake 2 at distance 25 gives 0.75 * 2 = 1.5, and from
    // 100 on the clamp gives 0.
    float strength = std::max(0.f, 1.f - distance / QUAKE_FALLOFF_DISTANCE) * CameraQuake;
    if (strength > 0.f) camera->Shake(strength);
}

// ---- pool -----------------------------------------------------------------------

void GroundTraceProjectile::Activate() {
    GetGameObject().SetActive(true);
    if (engine::ParticleSystem* effect = Effect.Get()) {
        effect->Play(true);
        effect->GetTransform().SetLocalPosition(EFFECT_HIDDEN_LOCAL_POSITION);
    }
    IsAvailableForPool = false;
}

void GroundTraceProjectile::Deactivate() {
    GetGameObject().SetActive(false);
    if (engine::ParticleSystem* effect = Effect.Get())
        effect->Stop(true, engine::StopBehaviorEnum::StopEmitting);
    Recycle();
}

void GroundTraceProjectile::Recycle() {
    // Without this the next flight would pass over enemies struck by this one without hurting
    // them.
    HitEnemies.clear();
    MovementTween = {};  // forgotten, not killed: the last glide ends by itself
    TimeSinceLastUpdate = 0.f;
    IsAvailableForPool = true;
}

}  // namespace velmora

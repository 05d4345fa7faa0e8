#pragma once
// A small battlefield for the spell projectiles: a flat box of terrain on
// "Terrain" with its top at y = 0, a "Main Camera" with its CameraScript,
// creatures on "Creature" standing on the ground (an Enemy with a collider and
// a kinematic body, as the enemy templates build them), and projectiles built
// the way the content builds them, handed out by the game's object pool.
// Headless at 60 frames a second.
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "content/ProjectInstaller.h"
#include "core/CameraScript.h"
#include "core/ObjectPool.h"
#include "core/PoolTypeEnum.h"
#include "enemies/EnemyRunner.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/tween/Tween.h"
#include "profile/PlayerService.h"
#include "spells/GroundTraceProjectile.h"
#include "spells/HomingProjectileScript.h"
#include "spells/ProjectileScript.h"

namespace velmora::testing {

class ProjectileWorld {
public:
    static constexpr float FRAME = 1.f / 60.f;
    static constexpr float ENEMY_HEALTH = 1000.f;

    // Terrain covering x and z in [-halfWidth, halfWidth] and [-halfLength, halfLength].
    explicit ProjectileWorld(float halfWidth = 100.f, float halfLength = 100.f) {
        container.BindInstance<engine::World>(world);
        container.BindInstance<engine::KeyValueStore>(store);
        container.BindInstance<engine::TweenManager>(world.GetTweens());
        ProjectInstaller::InstallBindings(container);
        container.Resolve<PlayerService>().Init();
        pool = &container.Resolve<ObjectPool>();

        engine::GameObject* ground = world.CreateGameObject("Terrain");
        ground->SetLayer(engine::Layers::Terrain);
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->SetSize({2.f * halfWidth, 2.f, 2.f * halfLength});
        box->SetCenter({0.f, -1.f, 0.f});
        engine::GameObject* cameraObject = world.CreateGameObject("Main Camera");
        cameraObject->GetTransform().SetPosition({0.f, 30.f, -200.f});
        camera = cameraObject->AddComponent<CameraScript>();
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Tick(FRAME);
    }
    void Run(float seconds) { Tick(static_cast<int>(seconds / FRAME + 0.5f)); }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }
    double GameTime() { return world.GetTime().GameTime(); }

    // A creature standing at (x, 0, z) with ENEMY_HEALTH.
    Enemy* AddEnemy(float x, float z) {
        engine::GameObject* object = Build([&] {
            engine::GameObject* o = world.CreateGameObject("Creature");
            o->SetTag("Enemy");
            o->SetLayer(engine::Layers::Creature);
            o->GetTransform().SetPosition({x, 0.5f, z});
            o->AddComponent<EnemyRunner>();
            o->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
            o->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            return o;
        });
        auto* enemy = object->GetComponent<Enemy>();
        enemy->MaxHealth = enemy->CurrentHealth = ENEMY_HEALTH;
        return enemy;
    }
    static float DamageTaken(const Enemy* enemy) { return ENEMY_HEALTH - enemy->CurrentHealth; }

    // A physical projectile of the content's shape (trail, explosion, two
    // lights), fetched from the pool as a caster does: a free one again, or a new one.
    ProjectileScript* FetchProjectile(bool homing = false) {
        static const engine::Template plain = ProjectileTemplate(false),
                                      homingMissile = ProjectileTemplate(true);
        PoolTypeEnum kind =
            homing ? PoolTypeEnum::Projectile_MagicMissile : PoolTypeEnum::Projectile_Fireball;
        return dynamic_cast<ProjectileScript*>(pool->Fetch(kind, homing ? homingMissile : plain));
    }

    // Places, aims, arms and launches a fetched projectile.
    static void Throw(ProjectileScript& projectile, glm::vec3 from, glm::vec3 velocity, float direct = 30.f,
                      float indirect = 10.f, float radius = 5.f) {
        projectile.Position(from);
        projectile.GetGameObject().GetComponent<engine::Rigidbody>()->SetVelocity(velocity);
        projectile.DirectDamage = direct;
        projectile.IndirectDamage = indirect;
        projectile.ExplosionRadius = radius;
        projectile.Launch();
    }

    // An ice spearhead with its ground effect, fetched from the pool.
    GroundTraceProjectile* FetchSpearhead() {
        static const engine::Template spearhead("IceSpearhead", [](engine::GameObject& root) {
            root.SetLayer(engine::Layers::Projectile);
            root.AddComponent<GroundTraceProjectile>()->Effect =
                Child(root, "Effect")->AddComponent<engine::ParticleSystem>();
        });
        return dynamic_cast<GroundTraceProjectile*>(
            pool->Fetch(PoolTypeEnum::Projectile_IceSpearhead, spearhead));
    }

    // The world goes first on teardown, while the services its objects unsubscribe from still live.
    engine::MemoryStore store;
    engine::Container container;
    engine::World world;
    ObjectPool* pool = nullptr;
    CameraScript* camera = nullptr;

private:
    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject* child = parent.GetWorld().CreateGameObject(name, &parent.GetTransform());
        child->SetLayer(parent.Layer());
        return child;
    }
    static engine::Template ProjectileTemplate(bool homing) {
        return engine::Template("Projectile", [homing](engine::GameObject& root) {
            root.SetLayer(engine::Layers::Projectile);
            root.AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
            root.AddComponent<engine::Rigidbody>();
            auto* projectile = root.AddComponent<ProjectileScript>();
            engine::GameObject* trail = Child(root, "Trail");
            projectile->TrailParticles = trail->AddComponent<engine::ParticleSystem>();
            trail->AddComponent<engine::TrailRenderer>();
            auto* burst = Child(root, "Explosion")->AddComponent<engine::ParticleSystem>();
            burst->PlayOnAwake = false;
            burst->Looping = false;
            projectile->ExplosionParticles = burst;
            projectile->Light = Child(root, "Light")->AddComponent<engine::Light>();
            projectile->SimpLight = Child(root, "SimpLight")->AddComponent<engine::Light>();
            if (homing) root.AddComponent<HomingProjectileScript>();
        });
    }
    engine::GameObject* Build(const std::function<engine::GameObject*()>& make) {
        world.BeginConstruction();
        engine::GameObject* root = make();
        container.InjectHierarchy(*root);
        world.EndConstruction();
        return root;
    }
};

}  // namespace velmora::testing

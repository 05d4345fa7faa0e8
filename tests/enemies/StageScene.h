/*
 * Builds a whole stage in memory and steps it frame by frame so that tests can watch enemies,
 * tower and crystal act together. The constructor binds the world, store and tweens into the
 * container, resolves the services, registers shared materials, then builds the object tree and
 * injects it before construction closes. Tests then either start the real flow through BeginStage
 * or place single creatures with SpawnOnPath, advance time with the tick helpers, and read results
 * through the public pointers. The Resources registry and the tower's damage hook are static state
 * shared by all scenes; the destructor puts both back, so scenes should not overlap in lifetime.
 */
#pragma once
// A small stage built the way content builds the real one: a camera named
// "Main Camera", the hub crystal with its barrier at child 6, four spawn paths
// (the fourth the conquerors' group, ending in the tower's trigger), the enemy
// tower, the four creature roots, a health bar canvas, and an EnemyManager with
// simple enemy templates (a collider, a kinematic body, two ragdoll limbs, a
// renderer). The services come from a container as the game binds them; the
// world runs headless at 60 frames a second.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/ProjectInstaller.h"
#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/Resources.h"
#include "crystal/Barrier.h"
#include "crystal/CrystalController.h"
#include "crystal/CrystalIdleRotation.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBoss.h"
#include "enemies/EnemyConqueror.h"
#include "enemies/EnemyExploder.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyRunner.h"
#include "enemies/EnemyShooter.h"
#include "enemies/EnemyTower.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameController.h"
#include "profile/PlayerService.h"
#include "profile/SkillRepository.h"
#include "profile/SkinStore.h"

namespace velmora::testing {

// The fixed step behind all the driving helpers: half a second is 30 of these.
constexpr float FRAME = 1.f / 60.f;

// A stand-in for the spells' projectile: what the tower reads from a hit.
class TestProjectile : public engine::Component {
public:
    // Returned by the damage hook that StageScene installs on the tower. Zero is a valid hit here,
    // while an object without this component yields -1.
    float DirectDamage = 0.f;
};

// The scene owns the world, container and store by value; the raw pointers it exposes point into
// them and own nothing. Its chest template captures the scene's address, so a scene must stay
// where it was constructed.
class StageScene {
public:
    // Where things stand. Paths run along z toward the crystal at the origin.
    static constexpr float PATH_START_Z = 30.f;
    // Used both for the tower itself and for the last waypoint of the conquerors' path, so the two
    // cannot drift apart.
    static glm::vec3 TowerPosition() { return {12.f, 0.f, 12.f}; }

    // The seed is handed to the world's settings; scenes built without one all use 1.
    explicit StageScene(uint64_t seed = 1) : world(engine::WorldSettings{seed}) {
        // These instances are bound before anything is resolved, so a service that asks for the
        // world, store or tweens gets the ones belonging to this scene.
        container.BindInstance<engine::World>(world);
        container.BindInstance<engine::KeyValueStore>(store);
        container.BindInstance<engine::TweenManager>(world.GetTweens());
        ProjectInstaller::InstallBindings(container);
        // Resolve returns references and their addresses are kept, so both services must live as
        // long as the scene uses them.
        player = &container.Resolve<PlayerService>();
        bus = &container.Resolve<GameEventBus>();
        player->Init();

        // The scene keeps the same shared pointers that it hands to the renderers, so a test can
        // compare a renderer's material with these members or read a value back from them.
        shield = std::make_shared<engine::Material>("Shield");
        shield->SetColor("_ShieldColor", {0.3f, 0.7f, 1.f, 0.002f});
        shield->SetFloat("_EffectTime", 1.5f);
        shield->SetFloat("_ShieldHP", 0.8f);
        body = std::make_shared<engine::Material>("Standard", "Body");
        body->SetTexture("_MainTex", "creature");
        hitFlash = std::make_shared<engine::Material>("Standard", "HitFlash");
        dissolve = std::make_shared<engine::Material>("Dissolve", "CreatureDissolve");
        towerNeutral = std::make_shared<engine::Material>("Dissolve", "TowerNeutral");
        towerCaptured = std::make_shared<engine::Material>("Dissolve", "TowerCaptured");
        // Registered under a path through a static call, so these entries would outlast the scene
        // if the destructor did not clear them.
        Resources::AddMaterial("Materials/CreatureDissolveMat", dissolve);
        Resources::AddTemplate("Materials/DisappearingParticleSystem",
                               engine::Template("Smoke", [](engine::GameObject& root) {
                                   root.AddComponent<engine::ParticleSystem>()->Looping = false;
                               }));
        // Saved before the next statement replaces it. In the other order the test hook itself
        // would be saved and then restored at teardown.
        realDirectDamageOf = EnemyTower::DirectDamageOf;
        // Any object without a TestProjectile reports -1, which keeps a creature or a limb
        // touching the tower distinct from a projectile that deals 0 damage.
        EnemyTower::DirectDamageOf = [](const engine::GameObject& object) {
            auto* projectile = object.GetComponent<TestProjectile>();
            return projectile ? projectile->DirectDamage : -1.f;
        };

        // The order of the builders matters. BuildManager copies the crystal, the spawn node, the
        // four creature roots and the health bar template, so BuildCrystal and BuildPaths must
        // have run, or it would copy null pointers and an empty template.
        world.BeginConstruction();
        BuildCamera();
        BuildCrystal();
        BuildPaths();
        BuildTower();
        BuildManager();
        // Injection starts from the roots and covers what hangs below them, and it is finished
        // before construction closes. Templates built later are not covered, which is why
        // SpawnOnPath injects its creature itself.
        for (engine::GameObject* root : roots)
            container.InjectHierarchy(*root);
        world.EndConstruction();
    }

    ~StageScene() {
        // A destructor's body runs before its members are destroyed, so the registry is emptied
        // and the hook restored while the world still exists.
        Resources::Clear();
        EnemyTower::DirectDamageOf = realDirectDamageOf;
    }
    // The hook as it was when this scene was constructed. With two nested scenes the inner one
    // saves the outer one's hook, so they must be destroyed in reverse order.
    std::function<float(const engine::GameObject&)> realDirectDamageOf;

    // ---- driving -------------------------------------------------------------

    void Tick(int frames = 1) {
        // EachFrame runs after the world's tick, so it sees the finished frame. Run and RunUntil
        // go through here too, so it fires for their frames as well.
        for (int i = 0; i < frames; ++i) {
            world.Tick(FRAME);
            if (EachFrame) EachFrame();
        }
    }
    // Runs frames for `seconds` of real time.
    void Run(float seconds) { Tick(static_cast<int>(seconds / FRAME + 0.5f)); }
    // Runs until `done` holds or `seconds` of real time have passed; true if it held.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        // This drops a partial frame, while Run rounds to the nearest: 0.995 seconds is 59.7
        // frames, giving 59 here and 60 in Run. The condition is tested before a frame is run, so
        // one that already holds costs no time.
        int frames = static_cast<int>(seconds / FRAME);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Tick();
        }
        // Catches a condition that became true in the last frame. When the time is shorter than
        // one frame the loop never runs and this check alone decides.
        return done();
    }
    // Reads the world's game clock, which follows the time scale and can therefore differ from the
    // real seconds passed to Run.
    double GameTime() { return world.GetTime().GameTime(); }

    // Every living (not dead) enemy under the four roots.
    std::vector<Enemy*> LivingEnemies() const {
        // The result is grouped by root (runners, shooters, bosses, conquerors), not ordered by
        // spawn time. It is a snapshot of raw pointers, so fetch it again after ticking instead of
        // keeping it.
        std::vector<Enemy*> out;
        for (engine::GameObject* root : {runnersRoot, shootersRoot, bossesRoot, conquerorsRoot})
            for (Enemy* enemy : root->GetComponentsInChildren<Enemy>(true))
                if (!enemy->Dead) out.push_back(enemy);
        return out;
    }

    // Starts the stage as the flow does: the random choices, then Begin.
    void BeginStage(int stage) {
        // The player's stage is set first: while GetTypesForStage runs, the manager's StageIndex
        // still holds its earlier value. Begin comes last, once the choices and both stage numbers
        // are in place.
        player->Stage = stage;
        manager->GetTypesForStage();
        manager->StageIndex = stage;
        manager->Begin();
    }

    // ---- templates -----------------------------------------------------------

    // A creature of kind T: collider and kinematic body on the root, two limbs,
    // a renderer. `tune` sets the kind's values.
    template <class T>
    engine::Template MakeEnemy(std::string name, std::function<void(T&)> tune = {}, bool limbs = true) {
        // A local copy of the shared pointer lets the template own the material without capturing
        // the scene.
        auto material = body;
        return engine::Template(name, [material, tune, limbs](engine::GameObject& root) {
            root.SetTag("Enemy");
            root.SetLayer(engine::Layers::Creature);
            T* enemy = root.AddComponent<T>();
            // Set before `tune`, so a test can override it there. The collider, body and renderer
            // are added after `tune`, so it cannot find them on the object yet.
            enemy->MoveDuration = 4.f;
            if (tune) tune(*enemy);
            root.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
            // A kinematic body is moved by code and not by forces. The limbs' bodies further down
            // are left without this setting.
            root.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
            root.AddComponent<engine::Animator>();
            // Everything that a creature needs with or without limbs has to be added above this
            // return.
            if (!limbs) return;
            for (int i = 0; i < 2; ++i) {
                engine::GameObject* limb =
                    root.GetWorld().CreateGameObject("Limb" + std::to_string(i), &root.GetTransform());
                // The limbs sit at heights 0.5 and 1.1. With a radius of 0.25 they span 0.25 to
                // 0.75 and 0.85 to 1.35, so they do not overlap each other, though the lower one
                // overlaps the root's own sphere.
                limb->GetTransform().SetLocalPosition({0.f, 0.5f + 0.6f * static_cast<float>(i), 0.f});
                limb->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
                limb->AddComponent<engine::Rigidbody>();
            }
        });
    }

    // An effect: an empty object with a particle effect (and a line for beams).
    static engine::Template MakeEffect(std::string name, bool line = false) {
        // Captures nothing but the flag, and the method is static, so tuning lambdas that capture
        // no scene can call it too.
        return engine::Template(name, [line](engine::GameObject& root) {
            root.AddComponent<engine::ParticleSystem>();
            if (line) root.AddComponent<engine::LineRenderer>()->SetPositionCount(2);
            root.GetWorld().CreateGameObject("Trail", &root.GetTransform());
        });
    }

    // A creature built from `source` through the container, walking `spawnPath`,
    // set up as the spawner does.
    template <class T>
    T* SpawnOnPath(const engine::Template& source, engine::Transform& spawnPath, int stage = 1,
                   std::function<void(glm::vec3)> onDeath = {}) {
        world.BeginConstruction();
        // Whatever its kind, the creature goes under the runners' root, which is one of the roots
        // LivingEnemies searches.
        engine::GameObject* object = source.Build(world, &runnersRoot->GetTransform());
        // The start is the path node's own position, 5 units behind the first waypoint, not the
        // waypoint itself.
        object->GetTransform().SetPositionAndRotation(spawnPath.Position(), spawnPath.Rotation());
        container.InjectHierarchy(*object);
        world.EndConstruction();
        // T must match a component that the template adds, because the result is used straight
        // away.
        T* enemy = object->GetComponent<T>();
        enemy->SetPath(spawnPath);
        enemy->HealthBarsCanvas = healthBars;
        enemy->HealthBarTemplate = healthBarTemplate;
        enemy->HitMaterial = hitFlash;
        enemy->CrystalPos = crystalObject->GetTransform().Position();
        enemy->CrystalBarrier = barrier;
        // Health and damage are set from the stage after the template has run, so the values given
        // in `tune` are already in place.
        enemy->SetMaxHealth(stage);
        enemy->SetDmg(stage);
        // With no callback given this stores an empty function.
        enemy->DropLoot = std::move(onDeath);
        return enemy;
    }

    // A path node of `count` waypoints from z = PATH_START_Z to `endZ` at x = `x`.
    engine::GameObject* MakePath(const std::string& name, engine::Transform* parent, float x, int count,
                                 float endZ, glm::vec3 end = glm::vec3(NAN)) {
        engine::GameObject* path = world.CreateGameObject(name, parent);
        // The node stands at z = 35, behind the first waypoint at z = 30. The waypoints are placed
        // in world coordinates, so this offset does not shift them.
        path->GetTransform().SetPosition({x, 0.f, PATH_START_Z + 5.f});
        for (int i = 0; i < count; ++i) {
            // t runs from 0 at the first waypoint to 1 at the last. A single waypoint takes 1
            // directly, which avoids dividing by zero and puts it at the end.
            float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 1.f;
            // x shrinks to 0 as z nears `endZ`. For x = -12, four points and endZ = 3, the
            // waypoints are (-12, 30), (-8, 21), (-4, 12) and (0, 3) in x and z.
            glm::vec3 p{x * (1.f - t), 0.f, PATH_START_Z + (endZ - PATH_START_Z) * t};
            // NaN in `end.x` means that no end was given. Otherwise `end` replaces the last point
            // alone: the conquerors' path goes (24, 30), (12, 25) and then the tower at (12, 12)
            // instead of (0, 20).
            if (i == count - 1 && !std::isnan(end.x)) p = end;
            engine::GameObject* point =
                world.CreateGameObject(name + "_" + std::to_string(i), &path->GetTransform());
            point->GetTransform().SetPosition(p);
            point->AddComponent<engine::MeshRenderer>();  // a marker, hidden in play
        }
        return path;
    }

    // The world goes first on teardown, while the services its objects unsubscribe from still live.
    engine::MemoryStore store;
    engine::Container container;
    // Members are destroyed in reverse order of declaration, so this must stay below the store and
    // the container. The materials, templates and callbacks declared further down are gone before
    // the world is.
    engine::World world;
    PlayerService* player = nullptr;
    GameEventBus* bus = nullptr;
    std::function<void()> EachFrame;

    std::shared_ptr<engine::Material> shield, body, hitFlash, dissolve, towerNeutral, towerCaptured;
    // Filled by Root and walked once, by the constructor, for injection.
    std::vector<engine::GameObject*> roots;
    engine::Camera* camera = nullptr;
    engine::GameObject* crystalObject = nullptr;
    CrystalController* crystal = nullptr;
    engine::GameObject* crystalMesh = nullptr;
    engine::GameObject* explosion = nullptr;
    engine::GameObject* explosionCollider = nullptr;
    engine::GameObject* smallCrystal = nullptr;
    engine::GameObject* shard = nullptr;
    Barrier* barrier = nullptr;
    engine::GameObject* spawns = nullptr;
    EnemyTower* tower = nullptr;
    engine::GameObject *runnersRoot = nullptr, *shootersRoot = nullptr, *bossesRoot = nullptr,
                       *conquerorsRoot = nullptr;
    engine::GameObject* healthBars = nullptr;
    engine::Template healthBarTemplate;
    EnemyManager* manager = nullptr;
    GameController* flow = nullptr;
    std::vector<int> ChestKills;  // the kill count at each chest drop

private:
    // Parentless stage objects must be made through here; one created directly on the world would
    // miss injection.
    engine::GameObject* Root(const std::string& name) {
        engine::GameObject* object = world.CreateGameObject(name);
        roots.push_back(object);
        return object;
    }

    void BuildCamera() {
        engine::GameObject* object = Root("Main Camera");
        object->SetTag("MainCamera");
        // The position is set before LookAt, since the direction is worked out from it.
        object->GetTransform().SetPosition({0.f, 25.f, -25.f});
        object->GetTransform().LookAt({0.f, 0.f, 10.f});
        camera = object->AddComponent<engine::Camera>();
    }

    void BuildCrystal() {
        crystalObject = Root("Hub_Crystal");
        crystal = crystalObject->AddComponent<CrystalController>();
        engine::Transform* t = &crystalObject->GetTransform();
        // The creation order fixes the child indices: mesh 0, shattered mesh 1, explosion collider
        // 2, the two particle objects 3 and 4, small crystal 5, barrier 6, shard 7. A new child
        // must go after the barrier to keep it at 6.
        crystalMesh = world.CreateGameObject("CrystalMesh", t);
        crystalMesh->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(body);
        crystalMesh->AddComponent<CrystalIdleRotation>();
        engine::GameObject* shattered = world.CreateGameObject("Shattered", t);
        shattered->SetActive(false);
        explosionCollider = world.CreateGameObject("ExplosionCollider", t);
        explosionCollider->GetTransform().SetLocalScale(glm::vec3(0.1f));
        engine::GameObject* shatter = world.CreateGameObject("ParticleShatter", t);
        auto* shatterParticles = shatter->AddComponent<engine::ParticleSystem>();
        // The component pointer was taken first and is wired up below, although its object starts
        // switched off.
        shatter->SetActive(false);
        explosion = world.CreateGameObject("ParticleExplosion", t);
        auto* explosionParticles = explosion->AddComponent<engine::ParticleSystem>();
        explosion->SetActive(false);
        smallCrystal = world.CreateGameObject("SmallCrystal", t);
        smallCrystal->GetTransform().SetLocalPosition({0.f, 6.f, 0.f});
        smallCrystal->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        auto* small = smallCrystal->AddComponent<engine::Rigidbody>();
        // No gravity and all axes frozen hold the piece in the air until something releases it.
        // The shard below is held the same way.
        small->SetUseGravity(false);
        small->SetConstraints(engine::RigidbodyConstraints::FreezeAll);

        engine::GameObject* barrierObject = world.CreateGameObject("Barrier", t);  // child 6
        barrierObject->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shield);
        barrierObject->AddComponent<engine::AudioSource>();
        barrier = barrierObject->AddComponent<Barrier>();
        // One child per slot, counted by the barrier's own constant, so the scene follows if that
        // number changes.
        for (int i = 0; i < Barrier::SLOT_COUNT; ++i)
            world.CreateGameObject("hitpoint" + std::to_string(i), &barrierObject->GetTransform());

        shard = world.CreateGameObject("Shard", t);
        shard->GetTransform().SetLocalPosition({0.f, 3.f, 0.f});
        shard->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        auto* shardBody = shard->AddComponent<engine::Rigidbody>();
        shardBody->SetUseGravity(false);
        shardBody->SetConstraints(engine::RigidbodyConstraints::FreezeAll);

        crystal->CrystalMesh = crystalMesh;
        crystal->ShatteredCrystalMesh = shattered;
        crystal->ExplosionCollider = explosionCollider;
        crystal->ParticleShatter = shatterParticles;
        crystal->ParticleExplosion = explosionParticles;
        crystal->SmallCrystals = {smallCrystal};
        crystal->Shards = {shard};
    }

    void BuildPaths() {
        // The children of this node are the three ordinary paths at indices 0 to 2 and the
        // conquerors' group at 3, so creation order matters here too.
        spawns = Root("Spawns");
        engine::Transform* t = &spawns->GetTransform();
        // Three ordinary paths ending 3 units before the crystal, the boss's among them.
        MakePath("Path0", t, -12.f, 4, 3.f);
        MakePath("Path1", t, 0.f, 4, 3.f);
        MakePath("Path2", t, 12.f, 4, 3.f);
        // Conqueror paths sit one level deeper than the others: this child is a group, and its
        // children are the paths.
        engine::GameObject* group = world.CreateGameObject("ConquerorPaths", t);
        MakePath("Conqueror0", &group->GetTransform(), 24.f, 3, 20.f, TowerPosition());

        runnersRoot = Root("Runners");
        shootersRoot = Root("Shooters");
        bossesRoot = Root("Bosses");
        conquerorsRoot = Root("Conquerors");

        healthBars = Root("HealthBars");
        healthBars->AddComponent<engine::Canvas>();
        healthBars->AddComponent<engine::RectTransform>()->Stretch();
        healthBarTemplate = engine::Template("HealthBar", [](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>()->Place({0.f, 0.f}, {0.f, 0.f}, {80.f, 10.f});
            engine::GameObject* fill = root.GetWorld().CreateGameObject("Fill", &root.GetTransform());
            fill->AddComponent<engine::RectTransform>()->Stretch();
            auto* image = fill->AddComponent<engine::Image>();
            // A filled image shows a part of itself according to a fill amount, which lets the
            // bar's length stand for health.
            image->Type = engine::ImageTypeEnum::Filled;
        });
    }

    void BuildTower() {
        engine::GameObject* object = Root("EnemyTower");
        object->GetTransform().SetPosition(TowerPosition());
        object->AddComponent<engine::AudioSource>();
        auto* trigger = object->AddComponent<engine::SphereCollider>();
        // Centred on the tower's origin, where the conquerors' path ends, so a walker enters the
        // trigger before reaching its last waypoint.
        trigger->SetRadius(1.5f);
        trigger->SetIsTrigger(true);
        auto* solid = object->AddComponent<engine::BoxCollider>();
        // Half the height is 3 around a centre at y = 4, so the solid part covers y from 1 to 7.
        // The projectile start at y = 8 is one unit above it.
        solid->SetSize({1.f, 6.f, 1.f});
        solid->SetCenter({0.f, 4.f, 0.f});
        tower = object->AddComponent<EnemyTower>();
        engine::Transform* t = &object->GetTransform();
        engine::GameObject* neutral = world.CreateGameObject("Neutral", t);
        neutral->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(towerNeutral);
        engine::GameObject* captured = world.CreateGameObject("Captured", t);
        captured->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(towerCaptured);
        engine::GameObject* smoke = world.CreateGameObject("Smoke", t);
        smoke->SetActive(false);
        engine::GameObject* beam = world.CreateGameObject("LightBeam", t);
        engine::GameObject* start = world.CreateGameObject("ProjectileStart", t);
        start->GetTransform().SetLocalPosition({0.f, 8.f, 0.f});
        tower->neutralTower = neutral;
        tower->capturedTower = captured;
        tower->smokeParticle = smoke;
        tower->lightBeamParticle = beam;
        tower->projectileStartPos = start;
        // Tower shots built from this have a particle system and a child, but no collider or body.
        tower->projectileTemplate = MakeEffect("TowerShot");
        tower->impactTemplate = MakeEffect("TowerImpact");
    }

    void BuildManager() {
        engine::GameObject* flowObject = Root("GameController");
        flowObject->SetActive(false);  // the flow itself is not under test: only its Crystal
        flow = flowObject->AddComponent<GameController>();
        // Needs BuildCrystal to have run, as this copies the pointer.
        flow->Crystal = crystal;

        engine::GameObject* object = Root("EnemyManager");
        manager = object->AddComponent<EnemyManager>();
        manager->gameController = flow;
        manager->spawnsParent = spawns;
        manager->runnersRoot = runnersRoot;
        manager->shootersRoot = shootersRoot;
        manager->bossesRoot = bossesRoot;
        manager->conquerorsRoot = conquerorsRoot;
        // The third runner race is made of exploders, so a creature under the runners' root need
        // not be an EnemyRunner.
        manager->runnerRacesToSpawn = {Race{{MakeEnemy<EnemyRunner>("Spearman")}},
                                       Race{{MakeEnemy<EnemyRunner>("Swordsman")}},
                                       Race{{MakeEnemy<EnemyExploder>("Grunt")}}};
        auto archer = MakeEnemy<EnemyShooter>("Archer", [](EnemyShooter& s) {
            s.projectileTemplate = MakeEffect("Arrow");
            s.impactTemplate = MakeEffect("ArrowImpact");
        });
        // The beam variant: its projectile template carries a line with two positions, and it has
        // a source effect that the archer lacks.
        auto mage = MakeEnemy<EnemyShooter>("Mage", [](EnemyShooter& s) {
            s.isBeam = true;
            s.projectileTemplate = MakeEffect("Beam", true);
            s.impactTemplate = MakeEffect("BeamImpact");
            s.beamSourceTemplate = MakeEffect("BeamSource");
        });
        manager->shooterRacesToSpawn = {Race{{archer}}, Race{{mage}}};
        auto boss = [this](std::string name) {
            return MakeEnemy<EnemyBoss>(name, [](EnemyBoss& b) {
                b.PerStageHpMultiplier = 40.f;
                b.PerStageSecondHpMultiplier = 25.f;
            });
        };
        // The first boss race holds one template and the second holds two, so both sizes of race
        // occur.
        manager->bossRacesToSpawn = {Race{{boss("Ogre")}}, Race{{boss("Warlord"), boss("FrostWarlord")}}};
        manager->conquerorRacesToSpawn = {Race{{MakeEnemy<EnemyConqueror>("Conqueror")}}};
        // Building the chest adds nothing to the object; it records the manager's kill count at
        // that moment. The manager is read through the captured scene when the chest is built, not
        // when the template is made.
        manager->DropChests = {engine::Template(
            "Chest", [this](engine::GameObject&) { ChestKills.push_back(manager->TotalKilled); })};
        manager->healthBarsCanvas = healthBars;
        manager->healthBarTemplate = healthBarTemplate;
        manager->hitMaterial = hitFlash;
    }
};

}  // namespace velmora::testing

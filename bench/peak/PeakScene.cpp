/*
 * Builds the benchmark's world in the constructor, then advances it by one frame per RunFrame
 * call. The behaviours meet through the one PeakContext they all point at: StepCounter advances
 * the step count there, Walker turns that count into a position, and the random streams, enemy
 * handles and counters are shared the same way. The order of building matters, since it sets the
 * order in which the hooks run within a step: counter, enemies, bolts, coins, missiles.
 */
#include "PeakScene.h"

#include <string>
#include <vector>

#include "Bolt.h"
#include "Coin.h"
#include "Missile.h"
#include "Probe.h"
#include "TweenBank.h"
#include "Walker.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/GameObject.h"

namespace velmora::peak {

namespace {

// Counts the steps; registered first, so every other part sees the step running.
class StepCounter : public engine::Component {
public:
    explicit StepCounter(PeakContext& context) : context(&context) {}
    // The first step runs with Step at 1, so every Walker leaves its Place(0) pose in that very
    // step.
    void FixedUpdate() override { ++context->Step; }

private:
    PeakContext* context;
};

struct Limb {
    const char* Name;
    glm::vec3 Size;
    glm::vec3 Offset;
};

constexpr Limb LIMBS[] = {
    {"Head", {0.30f, 0.30f, 0.30f}, {0.f, 1.05f, 0.f}},
    {"Torso", {0.60f, 0.70f, 0.35f}, {0.f, 0.35f, 0.f}},
    {"ArmL", {0.15f, 0.65f, 0.15f}, {-0.42f, 0.30f, 0.f}},
    {"ArmR", {0.15f, 0.65f, 0.15f}, {0.42f, 0.30f, 0.f}},
    {"LegL", {0.20f, 0.80f, 0.20f}, {-0.15f, -0.45f, 0.f}},
    {"LegR", {0.20f, 0.80f, 0.20f}, {0.15f, -0.45f, 0.f}},
};

constexpr float CAPSULE_RADIUS = 0.4f;
// Half of this, 0.9, is written out again in Walker::Place, which lifts the enemy's centre that
// far above the terrain; the two have to change together.
constexpr float CAPSULE_HEIGHT = 1.8f;
// The swept sphere of continuous collision, as a share of a projectile's bounding radius.
constexpr float CCD_SWEPT_FRACTION = 0.2f;
// Coins bounce off the terrain with friction and bounciness 0.5 (both sides' average).
constexpr engine::PhysicsMaterial BOUNCY{0.5f, 0.5f};

// Shared by bolts, coins and missiles. The sphere keeps its default material here; BuildCoin
// fetches it back to set BOUNCY, so it must call this first.
engine::Rigidbody* Ball(engine::GameObject& object, float radius) {
    object.AddComponent<engine::SphereCollider>()->SetRadius(radius);
    auto* body = object.AddComponent<engine::Rigidbody>();
    body->SetDrag(0.f);  // nothing slows a projectile but what it hits
    body->SetAngularDrag(0.f);
    body->SetContinuousCollision(0.f, CCD_SWEPT_FRACTION);
    return body;
}

}  // namespace

// The index is not checked and must lie in 0..ENEMIES-1. A handle that yields no object gives the
// world's origin, so callers get a position either way.
glm::vec3 PeakContext::EnemyOrigin(int index) const {
    engine::GameObject* enemy = Enemies[static_cast<size_t>(index)].Get();
    return enemy ? enemy->GetTransform().Position() : glm::vec3(0.f);
}

engine::GameObject* PeakScene::BuildTerrain(engine::World& world) {
    std::vector<float> heights(static_cast<size_t>(SAMPLES) * SAMPLES);
    // Rows run along z and columns along x: i = 0..128 stands for x = -64..64. The centre sample,
    // i = j = 64, lands at index 64 * 129 + 64 = 8320 and holds Height(0, 0) = 0.
    for (int j = 0; j < SAMPLES; ++j)
        for (int i = 0; i < SAMPLES; ++i)
            heights[static_cast<size_t>(j) * SAMPLES + i] =
                static_cast<float>(Height(i - HALF_SAMPLES, j - HALF_SAMPLES));
    engine::GameObject* terrain = world.CreateGameObject("Terrain");
    terrain->SetLayer(TERRAIN_LAYER);
    terrain->GetTransform().SetPosition({-HALF_SAMPLES, 0.f, -HALF_SAMPLES});  // first sample's corner
    auto* field = terrain->AddComponent<engine::TerrainCollider>();
    field->SetHeights(SAMPLES, SAMPLES, 1.f, std::move(heights));
    field->SetMaterial(BOUNCY);
    return terrain;
}

PeakScene::PeakScene() {
    world.GetTime().SetFixedDeltaTime(FIXED_STEP);
    SetUpPhysics();
    world.BeginConstruction();
    // Creation order is wake order, and so the order of the physics-step hooks.
    world.CreateGameObject("Steps")->AddComponent<StepCounter>(context);
    BuildTerrain(world);
    for (int i = 0; i < ENEMIES; ++i)
        BuildEnemy(i);
    for (int j = 0; j < BOLTS; ++j)
        BuildBolt(j);
    for (int c = 0; c < COINS; ++c)
        BuildCoin(c);
    for (int m = 0; m < MISSILES; ++m)
        BuildMissile(m);
    engine::GameObject* watch = world.CreateGameObject("Watch");
    watch->AddComponent<TweenBank>(context);
    watch->AddComponent<Probe>(context);
    world.EndConstruction();
    // Comes after every pose has been set, so that the physics world starts from the places given
    // during building.
    world.GetPhysics().SyncTransforms();
}

void PeakScene::SetUpPhysics() {
    engine::PhysicsWorld& physics = world.GetPhysics();
    physics.SetGravity({0.f, -9.8f, 0.f});
    // Only these pairs meet: projectiles with the ground and the creatures,
    // coins with the ground.
    auto meets = [](int a, int b) {
        // Matches in either order, because the loops below visit each pair once, with a <= b,
        // whatever numbers the layers have.
        auto pair = [&](int x, int y) { return (a == x && b == y) || (a == y && b == x); };
        return pair(TERRAIN_LAYER, PROJECTILE_LAYER) || pair(TERRAIN_LAYER, COIN_LAYER) ||
               pair(CREATURE_LAYER, PROJECTILE_LAYER);
    };
    for (int a = 0; a < engine::Layers::Count; ++a)
        for (int b = a; b < engine::Layers::Count; ++b)
            physics.IgnoreLayerCollision(a, b, !meets(a, b));
}

void PeakScene::BuildEnemy(int index) {
    engine::GameObject* enemy = world.CreateGameObject("Enemy" + std::to_string(index));
    enemy->SetLayer(CREATURE_LAYER);
    enemy->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* capsule = enemy->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(CAPSULE_RADIUS);
    capsule->SetHeight(CAPSULE_HEIGHT);
    for (const Limb& limb : LIMBS) {
        // Limbs are children of the enemy, so they follow its transform and need no Walker of
        // their own.
        engine::GameObject* part = world.CreateGameObject(limb.Name, &enemy->GetTransform());
        part->SetLayer(CREATURE_LAYER);
        part->GetTransform().SetLocalPosition(limb.Offset);
        part->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        part->AddComponent<engine::BoxCollider>()->SetSize(limb.Size);
    }
    enemy->AddComponent<Walker>(context, index)->Place(0);
    // Enemies are built in index order, so the handle of enemy i lands in slot i, which
    // EnemyOrigin relies on.
    context.Enemies.emplace_back(enemy);
}

void PeakScene::BuildBolt(int index) {
    engine::GameObject* bolt = world.CreateGameObject("Bolt" + std::to_string(index));
    bolt->SetLayer(PROJECTILE_LAYER);
    Ball(*bolt, Bolt::RADIUS);
    bolt->AddComponent<Bolt>(context, 10 * index);
}

void PeakScene::BuildCoin(int index) {
    engine::GameObject* coin = world.CreateGameObject("Coin" + std::to_string(index));
    coin->SetLayer(COIN_LAYER);
    Ball(*coin, Coin::RADIUS);
    coin->GetComponent<engine::SphereCollider>()->SetMaterial(BOUNCY);
    coin->AddComponent<Coin>(context, 1 + 5 * index);
}

void PeakScene::BuildMissile(int index) {
    engine::GameObject* missile = world.CreateGameObject("Missile" + std::to_string(index));
    missile->SetLayer(PROJECTILE_LAYER);
    Ball(*missile, Missile::RADIUS);
    missile->AddComponent<Missile>(context, index);
}

bool PeakScene::RunFrame() {
    world.Tick(FRAME_TIME);
    ++frames;
    // Multiplies before dividing, since 5 / 6 alone is 0 in integers. With 50 steps to 60 frames,
    // the count must be 0 after frame 1, 1 after frame 2, 5 after frame 6 and 3000 after frame
    // 3600.
    return context.Step == frames * 5 / 6;
}

}  // namespace velmora::peak

// The day and night environments: ground the enemies can walk and the spells
// can hit, the roads cut level, the hub crystal built as the flow and the
// spawner address it, and one enemy tower at the end of the conquerors' roads.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "content/scenes/WorldLayout.h"
#include "crystal/Barrier.h"
#include "crystal/CrystalController.h"
#include "enemies/EnemyTower.h"
#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "tests/content/ContentWorld.h"

namespace velmora::testing {
namespace {

TEST(WorldLayout, RoadsAndPlateauAreLevelAndEveryWaypointIsOnARoad) {
    // BuildTerrain returns a plain height field, so the levelling is checked as data, before a
    // scene, mesh or collider is involved.
    HeightField field = WorldLayout::BuildTerrain(1.3f);
    for (const auto& paths : {WorldLayout::OrdinaryPaths(), WorldLayout::ConquerorPaths()})
        for (const SpawnPathPlan& path : paths) {
            ASSERT_GE(path.Waypoints.size(), 4u);
            // Each waypoint is paired with the next, so four waypoints give three stretches.
            for (size_t i = 0; i + 1 < path.Waypoints.size(); ++i)
                for (float t = 0.f; t <= 1.f; t += 0.25f) {
                    // The step of 0.25 is exact in binary, so t reaches 1 exactly and both ends
                    // are sampled: a stretch from (0, 0) to (8, 0) is tested at x = 0, 2, 4, 6 and
                    // 8.
                    glm::vec2 p = glm::mix(path.Waypoints[i], path.Waypoints[i + 1], t);
                    EXPECT_LT(WorldLayout::DistanceToRoad(p), 1e-3f);
                    // The y of a 2D road point is the world's z.
                    EXPECT_NEAR(field.SampleHeight(p.x, p.y), 0.f, 0.05f) << p.x << "," << p.y;
                }
        }
    // Hills rise away from the roads.
    EXPECT_GT(field.MaxHeight(), 3.f);
    // Ordinary roads end just before the barrier; conquerors' roads at the tower.
    for (const SpawnPathPlan& path : WorldLayout::OrdinaryPaths())
        EXPECT_LT(glm::length(path.Waypoints.back()), 5.f);
    // The comparison is exact: a road that ends merely close to the tower fails.
    for (const SpawnPathPlan& path : WorldLayout::ConquerorPaths())
        EXPECT_EQ(path.Waypoints.back(), WorldLayout::TOWER_POSITION);
}

// The parameter is the name of the environment scene to load. Each test builds its own
// ContentWorld from it, so nothing one test moves or ticks reaches another.
class Environment : public ::testing::TestWithParam<const char*> {};

TEST_P(Environment, TerrainCarriesAHeightFieldColliderThatRaysHit) {
    ContentWorld content(GetParam());
    engine::GameObject* terrain = content.Find("Terrain");
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->Layer(), engine::Layers::Terrain);
    auto* collider = terrain->GetComponent<engine::TerrainCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->Width(), WorldLayout::TERRAIN_COLUMNS);
    EXPECT_EQ(collider->Depth(), WorldLayout::TERRAIN_ROWS);
    EXPECT_NE(terrain->GetComponent<engine::MeshRenderer>(), nullptr);

    engine::PhysicsWorld& physics = content.world.GetPhysics();
    // The mask keeps the ray to the terrain layer, so foliage or a crystal part in the way cannot
    // be taken for the ground.
    uint32_t ground = engine::Layers::Bit(engine::Layers::Terrain);
    engine::RaycastHit hit;
    // On a road: the ground is level at 0.
    glm::vec2 road = WorldLayout::OrdinaryPaths()[1].Waypoints[3];
    // From y = 50 the ray can reach down to y = -50, well past level ground at 0.
    ASSERT_TRUE(physics.Raycast({road.x, 50.f, road.y}, {0.f, -1.f, 0.f}, 100.f, ground, hit));
    EXPECT_NEAR(hit.Point.y, 0.f, 0.05f);
    EXPECT_EQ(hit.GetGameObject(), terrain);
    // On a hillside: where the collider's samples put it.
    int r = 40, c = 5;
    // Heights are stored row by row, so row 40, column 5 is at index 40 * Width + 5. The column
    // runs along x and the row along z, whose origin is in TERRAIN_ORIGIN.y. A point right on the
    // grid needs no interpolation, so the stored height is the height to expect.
    glm::vec3 sample{WorldLayout::TERRAIN_ORIGIN.x + c * WorldLayout::TERRAIN_CELL,
                     collider->Heights()[static_cast<size_t>(r * collider->Width() + c)],
                     WorldLayout::TERRAIN_ORIGIN.y + r * WorldLayout::TERRAIN_CELL};
    // Without this the next check would prove little: on a flat spot, a collider that ignored its
    // samples would pass too.
    ASSERT_GT(sample.y, 1.f);
    ASSERT_TRUE(physics.Raycast(sample + glm::vec3(0.f, 50.f, 0.f), {0.f, -1.f, 0.f}, 100.f, ground, hit));
    EXPECT_NEAR(hit.Point.y, sample.y, 0.05f);
}

TEST_P(Environment, HubCrystalHasItsPartsInTheirPlaces) {
    ContentWorld content(GetParam());
    engine::GameObject* hub = content.world.Find("Hub_Crystal");
    ASSERT_NE(hub, nullptr);
    // The lookup went through the whole world, so this confirms that the crystal belongs to the
    // environment and not to the gameplay scene.
    EXPECT_EQ(hub->GetScene(), content.environment);
    auto* crystal = hub->GetComponent<CrystalController>();
    ASSERT_NE(crystal, nullptr);
    EXPECT_TRUE(crystal->CrystalMesh);
    EXPECT_NE(crystal->CrystalMesh->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_TRUE(crystal->ShatteredCrystalMesh);
    // The broken version is present from the start but switched off; otherwise both meshes would
    // show at once.
    EXPECT_FALSE(crystal->ShatteredCrystalMesh->ActiveSelf());
    EXPECT_TRUE(crystal->ExplosionCollider);
    EXPECT_TRUE(crystal->SmallCrystalAnimator);
    EXPECT_TRUE(crystal->ParticleExplosion);
    EXPECT_TRUE(crystal->ParticleShatter);
    EXPECT_TRUE(crystal->OrbitalCameraHolder);
    EXPECT_FALSE(crystal->SmallCrystals.empty());
    EXPECT_FALSE(crystal->Shards.empty());
    for (auto& held : crystal->Shards)
        EXPECT_NE(held->GetComponent<engine::Rigidbody>(), nullptr);

    // The barrier is reached by its index, so a child inserted before it in the hub would shift
    // it. The name check below catches that.
    engine::GameObject* barrier = hub->Child(6);
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(barrier->Name(), "Barrier");
    ASSERT_NE(barrier->GetComponent<Barrier>(), nullptr);
    std::shared_ptr<engine::Material> shield =
        barrier->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    for (const char* property : {"_ShieldColor", "_EffectTime", "_ShieldHP"})
        EXPECT_TRUE(shield->HasProperty(property));
    // The count must hold before the loop indexes the children, and their order matters too: slot
    // i has to be the child named with that number.
    ASSERT_EQ(barrier->GetTransform().ChildCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(barrier->Child(i)->Name(), "hitpoint" + std::to_string(i));

    // A blow on the shield ripples in slot 0 once the barrier has started.
    content.world.Tick(1.f / 60.f);
    barrier->GetComponent<Barrier>()->HitBarrier({0.f, 1.f, 2.f}, false);
    // The first blow takes slot 0, and that slot's object moves to the point that was struck.
    EXPECT_EQ(barrier->GetComponent<Barrier>()->HitCount(), 1);
    EXPECT_EQ(barrier->Child(0)->GetTransform().Position(), glm::vec3(0.f, 1.f, 2.f));
}

TEST_P(Environment, OneTowerStandsWhereTheConquerorsRoadsEnd) {
    ContentWorld content(GetParam());
    int towers = 0;
    // Summing over the scene's roots finds towers at any depth, so a second one would be counted
    // even under another name.
    for (engine::GameObject* root : content.environment->GetRootGameObjects())
        towers += static_cast<int>(root->GetComponentsInChildren<EnemyTower>(true).size());
    EXPECT_EQ(towers, 1);
    engine::GameObject* object = content.Find("EnemyTower");
    ASSERT_NE(object, nullptr);
    auto* tower = object->GetComponent<EnemyTower>();
    EXPECT_TRUE(tower->neutralTower && tower->capturedTower && tower->smokeParticle &&
                tower->lightBeamParticle && tower->projectileStartPos);
    EXPECT_TRUE(tower->projectileTemplate);
    EXPECT_TRUE(tower->impactTemplate);
    glm::vec3 at = object->GetTransform().Position();
    // Only x and z are compared; the height at which the tower stands is left open.
    EXPECT_NEAR(glm::distance(glm::vec2(at.x, at.z), WorldLayout::TOWER_POSITION), 0.f, 1e-4f);
    bool trigger = false;
    // The tower may carry several spheres, and one that is both a trigger and wider than 1.5 is
    // enough. A solid sphere of radius 2 does not count, nor does a trigger of exactly 1.5.
    for (auto* sphere : object->GetComponents<engine::SphereCollider>())
        trigger |= sphere->IsTrigger() && sphere->Radius() > 1.5f;
    EXPECT_TRUE(trigger) << "conquerors arrive within 1.5 of the road's end";
    EXPECT_EQ(tower->State(), TowerState::Empty);
}

TEST_P(Environment, FoliageStaysOffTheRoads) {
    ContentWorld content(GetParam());
    engine::GameObject* foliage = content.Find("Foliage");
    ASSERT_NE(foliage, nullptr);
    // An empty or nearly empty holder would pass the loop below without testing much.
    ASSERT_GT(foliage->GetTransform().ChildCount(), 50);
    for (int i = 0; i < foliage->GetTransform().ChildCount(); ++i) {
        engine::GameObject* item = foliage->Child(i);
        EXPECT_EQ(item->Layer(), engine::Layers::Foliage);
        glm::vec3 p = item->GetTransform().Position();
        // The distance is close to 0 along the waypoints, so it is measured from the middle of the
        // road, and half the road's width marks its edge. The item's own position is what counts,
        // not its extent.
        EXPECT_GT(WorldLayout::DistanceToRoad({p.x, p.z}), WorldLayout::ROAD_HALF_WIDTH) << item->Name();
    }
}

// Each of the four tests above runs once per scene, eight runs in all. The scene's name becomes
// the end of the test's name, so it may hold only characters that GoogleTest accepts there, and
// the two must differ.
INSTANTIATE_TEST_SUITE_P(Scenes, Environment,
                         ::testing::Values(GameContent::DAY_SCENE, GameContent::NIGHT_SCENE),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace velmora::testing

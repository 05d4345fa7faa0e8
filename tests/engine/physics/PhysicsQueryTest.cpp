/*
 * Checks the ray, sphere overlap and sphere cast queries of PhysicsWorld against scenes whose
 * distances can be worked out by hand. Two tables of cases cover rays along a corridor of boxes
 * and spheres placed at the very edge of touching a shape. Other tests cover height fields and
 * meshes, and colliders that share a body. Several scenes change transforms, layers or colliders
 * and query again, some without a step in between, because a query must reflect the state at the
 * moment it is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

// Boxes of size 1 along +z: Near (a ball's body, Creature) at z = 3, Mid
// (Building) at 6, Far (Terrain) at 9, and a trigger at 1.5.
struct Corridor {
    World world;
    // Kept so that a test can compare the body reported by a hit with the one on this box. The
    // World in the same struct owns the object.
    GameObject* near;
    Corridor() {
        near = Box(world, "Near", {0, 0, 3}, {1, 1, 1}, Layers::Creature);
        // Kinematic, so the box has a body to report but does not fall out of the ray's path.
        near->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Box(world, "Mid", {0, 0, 6}, {1, 1, 1}, Layers::Building);
        Box(world, "Far", {0, 0, 9}, {1, 1, 1}, Layers::Terrain);
        Box(world, "Zone", {0, 0, 1.5f}, {1, 1, 1})->GetComponent<BoxCollider>()->SetIsTrigger(true);
    }
};

struct RayCase {
    const char* name;
    glm::vec3 direction;
    float maxDistance;
    // One bit per layer; a collider counts when its layer's bit is set.
    uint32_t mask;
    bool triggers;
    const char* expected;  // nullptr: no hit
    // Compared with the hit only when expected is not null.
    float distance;
};

class Raycast : public ::testing::TestWithParam<RayCase> {};

}  // namespace

TEST_P(Raycast, HitsTheNearestColliderOnTheMask) {
    const RayCase& c = GetParam();
    Corridor scene;
    RaycastHit hit;
    bool found =
        scene.world.GetPhysics().Raycast({0, 0, 0}, c.direction, c.maxDistance, c.mask, hit, c.triggers);
    // On a miss, hit holds nothing worth reading, so the checks below are skipped.
    if (!c.expected) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.GetGameObject()->Name(), c.expected);
    EXPECT_NEAR(hit.Distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along +z, so the hit's z equals its distance. The face
    // it meets looks back along -z.
    EXPECT_NEAR(hit.Point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.Normal.z, -1.f, 1e-3f);
}

// The expected distances are the front faces: Zone at 1.5 - 0.5 = 1, Near at 2.5, Mid at 5.5.
// "TooShort" looks for Far, whose face at 8.5 is beyond the limit of 8. A direction of length 7
// must still give 2.5, so distances are in world units and not multiples of the vector, and a zero
// direction counts as a miss.
INSTANTIATE_TEST_SUITE_P(
    Cases, Raycast,
    ::testing::Values(
        RayCase{"Everything", {0, 0, 1}, PhysicsWorld::INFINITE_DISTANCE, Layers::ALL, false, "Near", 2.5f},
        RayCase{"Triggers", {0, 0, 1}, 100.f, Layers::ALL, true, "Zone", 1.f},
        RayCase{"UnitLengthNotNeeded", {0, 0, 7}, 100.f, Layers::ALL, false, "Near", 2.5f},
        RayCase{"MaskSkipsCreatures",
                {0, 0, 1},
                100.f,
                Layers::GetMask({"Building", "Terrain"}),
                false,
                "Mid",
                5.5f},
        RayCase{"TooShort", {0, 0, 1}, 8.f, Layers::GetMask({"Terrain"}), false, nullptr, 0.f},
        RayCase{"Away", {0, 0, -1}, 100.f, Layers::ALL, false, nullptr, 0.f},
        RayCase{"ZeroDirection", {0, 0, 0}, 100.f, Layers::ALL, false, nullptr, 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsQueries, RaycastAllListsEachColliderOnceNearestFirst) {
    Corridor scene;
    // Called without a mask or trigger flag. Zone lies on the ray but is missing from the expected
    // names, so triggers are left out by default.
    auto hits = scene.world.GetPhysics().RaycastAll({0, 0, 0}, {0, 0, 1});
    std::vector<std::string> names;
    for (auto& h : hits)
        names.push_back(h.GetGameObject()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Mid", "Far"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].GetRigidbody(), scene.near->GetComponent<Rigidbody>());
    // Mid is a collider without a body, which shows up as a null Rigidbody.
    EXPECT_EQ(hits[1].GetRigidbody(), nullptr);
    EXPECT_NEAR(hits[2].Distance, 8.5f, 1e-3f);
}

TEST(PhysicsQueries, RaysHitHeightFieldsAndMeshes) {
    World world;
    FlatTerrain(world, 20.f, 2.f);
    GameObject* roof = world.CreateGameObject("Roof");
    roof->SetLayer(Layers::Building);
    roof->GetTransform().SetPosition({5, 4, 5});
    roof->GetTransform().SetLocalScale({2, 1, 2});
    // Two triangles form the square and share the diagonal from corner 0 to corner 2. The index
    // order makes both face up, toward the rays from above.
    roof->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                                {0, 2, 1, 0, 3, 2});

    RaycastHit hit;
    // This ray passes beside the roof, which spans x and z from 3 to 7, and reaches the terrain at
    // height 2.
    ASSERT_TRUE(world.GetPhysics().Raycast({-3, 50, 4}, {0, -1, 0}, 100.f, Layers::ALL, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Terrain");
    EXPECT_NEAR(hit.Point.y, 2.f, 1e-3f);
    EXPECT_NEAR(hit.Normal.y, 1.f, 1e-3f);
    // Unscaled, the roof would end at 6 and this ray would miss it; the scale of 2 moves its edge
    // to 7.
    ASSERT_TRUE(
        world.GetPhysics().Raycast({6.5f, 50, 6.5f}, {0, -1, 0}, 100.f, Layers::ALL, hit));  // scaled 2x
    EXPECT_EQ(hit.GetGameObject()->Name(), "Roof");
    EXPECT_NEAR(hit.Point.y, 4.f, 1e-3f);
    // At x = z = 5 the ray meets the shared diagonal and may touch both triangles. The roof must
    // still count once, which with the terrain makes two hits.
    EXPECT_EQ(world.GetPhysics().RaycastAll({5, 50, 5}, {0, -1, 0}).size(),
              2u);  // a diagonal: two triangles, one roof
}

TEST(PhysicsQueries, OverlapSphereFindsEachColliderOnceByMask) {
    World world;
    FlatTerrain(world, 20.f, 0.f);
    GameObject* crate = world.CreateGameObject("Crate");
    crate->GetTransform().SetPosition({0, 1, 0});
    crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // Both spheres belong to the crate's single body, so a result that listed bodies instead of
    // colliders would lose one of them.
    for (auto [name, x] : {std::pair{"Left", -0.5f}, std::pair{"Right", 0.5f}}) {
        GameObject* child = world.CreateGameObject(name, &crate->GetTransform());
        child->GetTransform().SetLocalPosition({x, 0, 0});
        child->AddComponent<SphereCollider>()->SetRadius(0.4f);
    }
    // The wall's near face is at x = 1, and the zone's at z = 1, so both are within the query
    // radius of 1.5. Distant is far outside it.
    Box(world, "Wall", {1.5f, 1, 0}, {1, 2, 1}, Layers::Building);
    Box(world, "Zone", {0, 1, 1.5f}, {1, 1, 1})->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Box(world, "Distant", {8, 1, 8}, {1, 1, 1});

    auto names = [&](uint32_t mask, bool triggers) {
        std::vector<std::string> out;
        for (Collider* c : world.GetPhysics().OverlapSphere({0, 1, 0}, 1.5f, mask, triggers))
            out.push_back(c->GetGameObject().Name());
        // Sorted so that the comparison does not depend on the order in which the query returns
        // colliders.
        std::sort(out.begin(), out.end());
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(Layers::ALL, false), (Names{"Left", "Right", "Terrain", "Wall"}));
    EXPECT_EQ(names(Layers::ALL, true), (Names{"Left", "Right", "Terrain", "Wall", "Zone"}));
    // Inverting the mask keeps every layer except the two named, which removes the terrain and the
    // wall.
    EXPECT_EQ(names(~Layers::GetMask({"Terrain", "Building"}), false), (Names{"Left", "Right"}));
}

TEST(PhysicsQueries, SeeTransformsWrittenSinceTheLastStep) {
    World world;
    GameObject* box = Box(world, "Box", {0, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    // The box was created just before, so the query itself has to take in new colliders.
    EXPECT_TRUE(
        world.GetPhysics().Raycast({0, 5, 0}, {0, -1, 0}, 10.f, Layers::ALL, hit));  // new: no step yet
    world.Tick(FRAME);

    box->GetTransform().SetPosition({10, 0, 0});
    // The old place must be empty as well as the new one filled, or the box would be found twice.
    EXPECT_FALSE(world.GetPhysics().Raycast({0, 5, 0}, {0, -1, 0}, 10.f, Layers::ALL, hit));
    ASSERT_TRUE(world.GetPhysics().Raycast({10, 5, 0}, {0, -1, 0}, 10.f, Layers::ALL, hit));
    EXPECT_NEAR(hit.Point.y, 0.5f, 1e-3f);

    // Four times the height puts the top at y = 2. The small sphere at 1.8 below then lies inside
    // the box, though it would be well above the old top at 0.5.
    box->GetTransform().SetLocalScale({1, 4, 1});  // a new size as well
    ASSERT_TRUE(world.GetPhysics().Raycast({10, 5, 0}, {0, -1, 0}, 10.f, Layers::ALL, hit));
    EXPECT_NEAR(hit.Point.y, 2.f, 1e-3f);
    EXPECT_EQ(world.GetPhysics().OverlapSphere({10, 1.8f, 0}, 0.1f).size(), 1u);
}

namespace {

// One collider, turned, and a query sphere placed just inside or just beyond
// touching distance of it.
enum class Shape { Box, Capsule, Ball, Mesh };

struct OverlapCase {
    const char* name;
    Shape shape;
    // Applied to the object, so it turns the collider's own offset and direction too.
    glm::vec3 euler;  // the collider's turn, degrees
    glm::vec3 center;
    float radius;
    bool expected;
};

class OverlapEdge : public ::testing::TestWithParam<OverlapCase> {};

}  // namespace

// Places one shape at (1, 2, 3), turns it, and counts what a query sphere finds. With a single
// collider in the world the answer is 1 or 0. The offset from the origin makes a query that
// forgets the object's position fail.
TEST_P(OverlapEdge, CountsSurfacesThatTouchAndNoneThatDoNot) {
    const OverlapCase& c = GetParam();
    World world;
    GameObject* go = world.CreateGameObject("Shape");
    go->GetTransform().SetPosition({1, 2, 3});
    go->GetTransform().SetEulerAngles(c.euler);
    switch (c.shape) {
        case Shape::Box:  // 2 x 1 x 1 box, turned 90 degrees about z: 1 wide and 2 tall
            go->AddComponent<BoxCollider>()->SetSize({2, 1, 1});
            break;
        case Shape::Capsule: {  // along the object's x: caps end 1 from the centre
            auto* capsule = go->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.3f);
            capsule->SetHeight(2.f);
            // Direction 0 is the x axis. The 90 degree turn about y then lays the capsule along z,
            // with its caps ending at z = -1 and 1.
            capsule->SetDirection(0);
            break;
        }
        case Shape::Ball:  // moving with a body, off its centre
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
            go->AddComponent<SphereCollider>()->SetRadius(0.5f);
            // The same turn carries this offset from (0, 0, 1) to (1, 0, 0), so the ball sits
            // beside the object along x.
            go->GetComponent<SphereCollider>()->SetCenter({0, 0, 1});
            break;
        case Shape::Mesh:  // a 2 x 2 floor
            go->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                                      {0, 2, 1, 0, 3, 2});
            break;
    }
    glm::vec3 center = glm::vec3(1, 2, 3) + c.center;
    EXPECT_EQ(world.GetPhysics().OverlapSphere(center, c.radius).size(), c.expected ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OverlapEdge,
    ::testing::Values(
        OverlapCase{"BoxTopTouching", Shape::Box, {0, 0, 90}, {0, 1.5f, 0}, 0.5f, true},
        OverlapCase{"BoxTopApart", Shape::Box, {0, 0, 90}, {0, 1.502f, 0}, 0.5f, false},
        OverlapCase{"BoxSideTouching", Shape::Box, {0, 0, 90}, {0.75f, 0, 0}, 0.25f, true},
        OverlapCase{"BoxSideApart", Shape::Box, {0, 0, 90}, {0.752f, 0, 0}, 0.25f, false},
        // Bullet rounds a box's edges by its margin (0.04 here): 0.0166 in along the diagonal.
        OverlapCase{"BoxEdgeRounded", Shape::Box, {0, 0, 90}, {0.6f, 1.1f, 0}, 0.1494f, false},
        OverlapCase{"BoxEdgeTouching", Shape::Box, {0, 0, 90}, {0.6f, 1.1f, 0}, 0.16f, true},
        OverlapCase{"InsideTheBox", Shape::Box, {0, 0, 90}, {0.1f, 0.2f, 0}, 0.05f, true},
        OverlapCase{"AroundTheBox", Shape::Box, {0, 0, 90}, {0, 0, 0}, 5.f, true},
        OverlapCase{"CapTouching", Shape::Capsule, {0, 90, 0}, {0, 0, -1.2f}, 0.2f, true},
        OverlapCase{"CapApart", Shape::Capsule, {0, 90, 0}, {0, 0, -1.202f}, 0.2f, false},
        OverlapCase{"CapsuleSideTouching", Shape::Capsule, {0, 90, 0}, {0, 0.5f, 0.4f}, 0.2f, true},
        OverlapCase{"CapsuleSideApart", Shape::Capsule, {0, 90, 0}, {0, 0.502f, 0.4f}, 0.2f, false},
        OverlapCase{"BallTouching", Shape::Ball, {0, 90, 0}, {2.f, 0, 0}, 0.5f, true},
        OverlapCase{"BallApart", Shape::Ball, {0, 90, 0}, {2.002f, 0, 0}, 0.5f, false},
        OverlapCase{"MeshTouching", Shape::Mesh, {0, 0, 0}, {0.5f, 0.3f, 0.5f}, 0.3f, true},
        OverlapCase{"MeshApart", Shape::Mesh, {0, 0, 0}, {0.5f, 0.302f, 0.5f}, 0.3f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Kinematic bodies move only when game code moves them: by a transform write
// or by MovePosition during the next step. Either way, what comes after the
// step (queries, bodies landing on them) finds them where they went.
TEST(PhysicsQueries, FindKinematicBodiesWhereTheyMovedTo) {
    World world;
    GameObject* teleported = Box(world, "Teleported", {0, 0, 0}, {1, 1, 1});
    teleported->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* moved = Box(world, "Moved", {0, 0, 5}, {1, 1, 1});
    auto* mover = moved->AddComponent<Rigidbody>();
    mover->SetIsKinematic(true);
    // The first step takes both boxes in at their starting places, so the moves below act on
    // bodies the simulation already knows.
    world.GetPhysics().Step(0.02f);

    teleported->GetTransform().SetPosition({10, 0, 0});
    moved->GetTransform().SetPosition({5, 0, 5});  // placed, then moved on by the step
    // The transform write and MovePosition are combined before one step, and the target at x = 10
    // must win over the placement at x = 5.
    mover->MovePosition({10, 0, 5});
    world.GetPhysics().Step(0.02f);
    // Looks straight down at (x, z) and returns the name of what it meets, or an empty string if
    // the column is empty.
    auto hitAt = [&](float x, float z) {
        RaycastHit hit;
        if (!world.GetPhysics().Raycast({x, 5, z}, {0, -1, 0}, 10.f, Layers::ALL, hit)) return std::string();
        return hit.GetGameObject()->Name();
    };
    EXPECT_EQ(hitAt(10, 0), "Teleported");
    EXPECT_EQ(hitAt(10, 5), "Moved");
    EXPECT_EQ(hitAt(0, 0), "");
    EXPECT_EQ(hitAt(0, 5), "");
    // The intermediate placement must not leave a collider behind.
    EXPECT_EQ(hitAt(5, 5), "");
    EXPECT_EQ(world.GetPhysics().OverlapSphere({10, 0, 5}, 0.2f).size(), 1u);

    // The box's top is at 0.5, so a ball of radius 0.25 rests at 0.75. This shows that contacts,
    // and not just queries, use the new place.
    GameObject* ball = Ball(world, "Ball", {10, 3, 5}, 0.25f);
    for (int i = 0; i < 100; ++i)
        world.GetPhysics().Step(0.02f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.75f, 0.05f);  // resting on the moved box
}

// Queries in a row, with no step between them: each sees the layer and
// collider changes made since the one before.
TEST(PhysicsQueries, SeeLayerAndColliderChangesBetweenQueries) {
    World world;
    GameObject* box = Box(world, "Box", {0, 0, 0}, {1, 1, 1}, Layers::Building);
    auto ray = [&](uint32_t mask) { return world.GetPhysics().Raycast({0, 5, 0}, {0, -1, 0}, 10.f, mask); };
    // SetLayer takes a layer, while queries take a mask, so Bit turns one into the other.
    const uint32_t building = Layers::Bit(Layers::Building), terrain = Layers::Bit(Layers::Terrain);
    EXPECT_TRUE(ray(building));
    box->SetLayer(Layers::Terrain);
    // Both masks are tried after the change: the box must be gone from the old layer and present
    // on the new one.
    EXPECT_FALSE(ray(building));
    EXPECT_TRUE(ray(terrain));
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(ray(terrain));
    // A disabled collider must vanish from overlap queries as well as from rays, and come back in
    // both once enabled.
    EXPECT_TRUE(world.GetPhysics().OverlapSphere({0, 0, 0}, 2.f).empty());
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(ray(terrain));
    EXPECT_EQ(world.GetPhysics().OverlapSphere({0, 0, 0}, 2.f).size(), 1u);
}

TEST(PhysicsQueries, SphereCastStopsWhereTheSphereFirstTouches) {
    World world;
    // The wall spans y from 0.3 to 1.3. A thin ray at y = 0 misses it by 0.3, but a sphere of
    // radius 0.5 reaches up far enough to touch.
    Box(world, "Wall", {5, 0.8f, 0}, {1, 1, 1});  // a ray along y = 0 passes under it
    EXPECT_FALSE(world.GetPhysics().Raycast({0, 0, 0}, {1, 0, 0}, 10.f));
    RaycastHit hit;
    ASSERT_TRUE(world.GetPhysics().SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 10.f, Layers::ALL, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Wall");
    // It meets the wall's lower edge (x 4.5, y 0.3) with its centre at x = 4.5 - sqrt(0.5² - 0.3²).
    EXPECT_NEAR(hit.Distance, 4.1f, 0.05f);
    EXPECT_NEAR(hit.Point.x, 4.5f, 0.05f);
    EXPECT_NEAR(hit.Point.y, 0.3f, 0.05f);
}

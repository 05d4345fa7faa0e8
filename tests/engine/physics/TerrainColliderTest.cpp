#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

constexpr int SAMPLES = 129;

float Hill(float x, float z) {
    return 2.f * std::sin(x / 10.f) * std::cos(z / 12.f);
}

// The surface a cell's two triangles give, split along the diagonal from its
// (x + 1, z) corner to its (x, z + 1) corner.
float Surface(float x, float z) {
    float x0 = std::floor(x), z0 = std::floor(z), u = x - x0, v = z - z0;
    float h00 = Hill(x0, z0), h10 = Hill(x0 + 1, z0), h01 = Hill(x0, z0 + 1), h11 = Hill(x0 + 1, z0 + 1);
    if (u + v <= 1.f) return h00 + (h10 - h00) * u + (h01 - h00) * v;
    return h11 + (h01 - h11) * (1.f - u) + (h10 - h11) * (1.f - v);
}

}  // namespace

// Hills whose lowest and highest samples are not symmetric about 0 would show
// a wrong vertical centring; a field placed with its corner at (-64, 0, -64)
// shows a wrong horizontal one.
TEST(TerrainCollider, SurfaceFollowsTheSamplesAndSplitsEachCellOnOneDiagonal) {
    World world;
    std::vector<float> heights(SAMPLES * SAMPLES);
    for (int j = 0; j < SAMPLES; ++j)
        for (int i = 0; i < SAMPLES; ++i)
            heights[j * SAMPLES + i] = Hill(i - 64.f, j - 64.f) + 3.f;
    GameObject* terrain = world.CreateGameObject("Terrain");
    terrain->GetTransform().SetPosition({-64, -3, -64});
    terrain->AddComponent<TerrainCollider>()->SetHeights(SAMPLES, SAMPLES, 1.f, heights);

    struct Probe {
        float x, z;
    };
    // (0.5, 18.5) lies on the diagonal: 0.00706 there, -0.00125 with the other split.
    for (Probe p : {Probe{0.5f, 18.5f}, Probe{0.25f, 18.5f}, Probe{0.75f, 18.5f}, Probe{-63.7f, -63.2f},
                    Probe{63.9f, 63.8f}, Probe{41.3f, -7.9f}, Probe{-20.25f, 33.6f}}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.z);
        RaycastHit hit;
        ASSERT_TRUE(world.GetPhysics().Raycast({p.x, 10, p.z}, {0, -1, 0}, 20.f, Layers::ALL, hit));
        EXPECT_NEAR(hit.Point.y, Surface(p.x, p.z), 1e-4f);
    }
    RaycastHit hit;
    ASSERT_TRUE(world.GetPhysics().Raycast({0.5f, 10, 18.5f}, {0, -1, 0}, 20.f, Layers::ALL, hit));
    EXPECT_NEAR(hit.Point.y, 0.00706f, 2e-5f);
}

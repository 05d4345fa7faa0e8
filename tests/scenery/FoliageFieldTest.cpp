// The foliage's shake in a small valley of its own: which plants a blow reaches,
// which way and how long they swing, and that nothing of it draws on the game's
// random numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/util/Random.h"
#include "scenery/FoliageField.h"
#include "scenery/FoliageShake.h"

namespace velmora {
namespace {

// Run divides by this same step, so a test's seconds turn into whole frames: 0.3 s is 18 ticks.
constexpr float FRAME = 1.f / 60.f;

struct Valley {
    engine::World world;
    engine::GameObject* foliage;
    FoliageField* field;
    std::vector<engine::GameObject*> plants;

    // Plants along +x at these distances from the origin, under a turned parent
    // (the environment's "Foliage" object), so the field works in its space.
    explicit Valley(const std::vector<float>& distances) {
        // The parent gets its turn and offset before any plant exists; moving it afterwards would
        // carry the plants away from the distances the tests rely on.
        foliage = world.CreateGameObject(FoliageField::OBJECT_NAME);
        foliage->GetTransform().SetLocalEulerAngles({0.f, 90.f, 0.f});
        foliage->GetTransform().SetLocalPosition({3.f, 0.f, -2.f});
        field = foliage->AddComponent<FoliageField>();
        for (float d : distances) {
            engine::GameObject* plant = world.CreateGameObject("Tree", &foliage->GetTransform());
            // Placed in world space, so the distance holds despite the parent's turn and offset.
            // The yaw set next differs per plant (34 degrees at distance 2), so a lean worked out
            // in the wrong space would show.
            plant->GetTransform().SetPosition({d, 0.5f, 0.f});
            plant->GetTransform().SetLocalEulerAngles({0.f, 17.f * d, 0.f});
            field->Plants.emplace_back(plant);
            // Same order as the distances, so plants[i] belongs to distances[i].
            plants.push_back(plant);
        }
        world.Tick(FRAME);
    }
    void Run(float seconds) {
        // Rounded rather than truncated: 5 * FRAME divided by FRAME may land just under 5 and
        // would lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / FRAME)); ++i)
            world.Tick(FRAME);
    }
};

TEST(FoliageField, ABlowReachesThePlantsWithinItsRadiusAndTheNearestSwingHardest) {
    // Must stay sorted by distance, since each reached plant is compared with the one before it.
    // 7.9 and 8.1 bracket the radius of 8, and 0 covers a plant standing on the blow itself, where
    // no direction leads away.
    const struct {
        float distance;
        bool reached;
    } cases[] = {{0.f, true}, {2.f, true}, {5.f, true}, {7.9f, true}, {8.1f, false}, {30.f, false}};
    std::vector<float> distances;
    for (const auto& c : cases)
        distances.push_back(c.distance);
    Valley valley(distances);

    EXPECT_EQ(valley.field->Shake({0.f, 0.5f, 0.f}, 8.f, 10.f), 4);
    // Larger than any swing allowed here, so the first plant passes the comparison.
    float previous = 1e9f;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].distance);
        float swing = valley.field->Swing(*valley.plants[i]);
        if (cases[i].reached) {
            EXPECT_GT(swing, 0.f);
            EXPECT_LE(swing, 10.f);
            EXPECT_LT(swing, previous) << "farther plants swing less";
            previous = swing;
        } else {
            EXPECT_EQ(swing, 0.f);
        }
    }
    EXPECT_EQ(valley.field->ShakingCount(), 4);
}

TEST(FoliageField, APlantLeansAwayFromTheBlowThenComesBackExactlyToRest) {
    Valley valley({3.f, 20.f});
    engine::Transform& near = valley.plants[0]->GetTransform();
    engine::Transform& far = valley.plants[1]->GetTransform();
    // Copied before the blow, because the references above follow the plants as they move.
    const glm::quat nearRest = near.LocalRotation(), farRest = far.LocalRotation();

    valley.field->Shake({0.f, 0.5f, 0.f}, 8.f, 10.f);
    ASSERT_TRUE(valley.field->Enabled()) << "a shaking field runs every frame";
    valley.Run(5 * FRAME);  // about a quarter of a swing
    glm::vec3 up = near.Up();
    // An upright plant has x = 0 here; 0.02 asks for a tilt of a little over one degree.
    EXPECT_GT(up.x, 0.02f) << "the top leans away from the blast (along +x)";
    EXPECT_NEAR(up.z, 0.f, 0.02f) << "and not sideways";
    EXPECT_EQ(far.LocalRotation(), farRest) << "a plant out of reach never moves";

    valley.Run(valley.field->ShakeSeconds + 0.1f);
    EXPECT_EQ(valley.field->ShakingCount(), 0);
    // Compared exactly, so even a tiny leftover rotation, which could add up over many blows,
    // fails.
    EXPECT_EQ(near.LocalRotation(), nearRest) << "back exactly as it stood";
    EXPECT_FALSE(valley.field->Enabled()) << "a quiet field costs no frame hook";
}

TEST(FoliageField, AWeakBlowDoesNotCutShortAStrongerShake) {
    Valley valley({1.f});
    valley.field->Shake({0.f, 0.5f, 0.f}, 8.f, 12.f);
    valley.Run(0.2f);
    const float strong = valley.field->Swing(*valley.plants[0]);
    valley.field->Shake({0.f, 0.5f, 0.f}, 8.f, 2.f);
    // No frame runs between the two readings, so decay cannot account for a difference.
    EXPECT_FLOAT_EQ(valley.field->Swing(*valley.plants[0]), strong);
    // A fresh strong blow renews the swing.
    valley.field->Shake({0.f, 0.5f, 0.f}, 8.f, 12.f);
    EXPECT_GT(valley.field->Swing(*valley.plants[0]), strong);
}

TEST(FoliageField, AGoneFieldOrAPlantDestroyedMidShakeIsHarmless) {
    Valley valley({1.f, 2.f});
    valley.field->Shake({0.f, 0.5f, 0.f}, 8.f, 10.f);
    valley.world.Destroy(valley.plants[0]);
    valley.Run(valley.field->ShakeSeconds + 0.1f);
    EXPECT_EQ(valley.field->ShakingCount(), 0);

    // What a projectile carries finds no field once the environment is gone.
    engine::GameObject* bolt = valley.world.CreateGameObject("Bolt");
    auto* shake = bolt->AddComponent<FoliageShake>();
    // Only the plant at x = 2 is left, one unit from this point, hence 1.
    EXPECT_EQ(shake->Shake({1.f, 0.5f, 0.f}), 1);
    valley.world.Destroy(valley.foliage);
    valley.world.Tick(FRAME);
    EXPECT_EQ(shake->Shake({1.f, 0.5f, 0.f}), 0);
}

TEST(FoliageField, ShakingDrawsNoGameRandomNumbers) {
    Valley still({1.f, 2.f, 4.f}), shaken({1.f, 2.f, 4.f});
    for (int blow = 0; blow < 5; ++blow) {
        shaken.field->Shake({static_cast<float>(blow), 0.5f, 0.f}, 8.f, 10.f);
        shaken.Run(0.3f);
        // The still world runs the same 18 frames per blow, so the blows are the only difference
        // between the two.
        still.Run(0.3f);
    }
    // A single extra draw in the shaken world would shift its sequence and make the next numbers
    // differ.
    EXPECT_EQ(still.world.GetRandom().NextU32(), shaken.world.GetRandom().NextU32());
}

}  // namespace
}  // namespace velmora

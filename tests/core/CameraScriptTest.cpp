/*
 * Shakes a camera inside a real world ticked at 60 frames a second and measures how far its angles
 * stray from the rest pose. Shake starts a tween that stays readable as ShakeTween, and each world
 * tick moves it on, so the tests watch both the tween's state and the resulting angles. They cover
 * length and strength, a shake that replaces a running one, and slowed or stopped game time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/CameraScript.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

using namespace velmora;

namespace {

constexpr float FRAME = 1.f / 60.f;
// Away from zero on purpose: a shake that ended at zero angles, not at its starting pose, would
// show as a swing of 30.
const glm::vec3 REST{20.f, 30.f, 0.f};

// Brings a difference into -180 to 180, so an angle read back as 359 instead of -1 counts as one
// degree.
float Wrap(float degrees) {
    return std::remainder(degrees, 360.f);
}

struct CameraScriptTest : ::testing::Test {
    engine::World world;
    CameraScript* camera;
    CameraScriptTest() {
        engine::GameObject* go = world.CreateGameObject("Main Camera");
        go->GetTransform().SetLocalEulerAngles(REST);
        camera = go->AddComponent<CameraScript>();
    }
    // The largest swing of any Euler angle away from the rest pose.
    float Swing() const {
        glm::vec3 d = camera->GetTransform().LocalEulerAngles() - REST;
        return std::max({std::abs(Wrap(d.x)), std::abs(Wrap(d.y)), std::abs(Wrap(d.z))});
    }
};

}  // namespace

TEST_F(CameraScriptTest, AHalfStrengthShakeLastsHalfASecondWithinFiveDegrees) {
    camera->Shake(0.5f);
    float largest = 0.f;
    for (int frame = 0; frame < 27; ++frame) {  // 0.45 s
        world.Tick(FRAME);
        largest = std::max(largest, Swing());
    }
    EXPECT_TRUE(camera->ShakeTween.IsActive());
    EXPECT_GT(largest, 1.f);  // it did shake
    EXPECT_LE(largest, 5.f + 1e-3f);
    // 27 + 4 frames make about 0.517 s, just past the half second.
    for (int frame = 0; frame < 4; ++frame)
        world.Tick(FRAME);
    EXPECT_FALSE(camera->ShakeTween.IsActive());
    EXPECT_LT(Swing(), 1e-3f);  // back at rest
}

TEST_F(CameraScriptTest, ASecondShakeFinishesTheFirstAtOnce) {
    camera->Shake(0.5f);
    for (int frame = 0; frame < 6; ++frame)
        world.Tick(FRAME);
    ASSERT_GT(Swing(), 0.f);
    // Keeps a handle to the first tween, because the next Shake puts a new one in ShakeTween.
    engine::Tween first = camera->ShakeTween;

    camera->Shake(0.5f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_LT(Swing(), 1e-3f);  // the first ended where it started
    EXPECT_TRUE(camera->ShakeTween.IsActive());
    for (int frame = 0; frame < 32; ++frame)
        world.Tick(FRAME);
    EXPECT_FALSE(camera->ShakeTween.IsActive());
    EXPECT_LT(Swing(), 1e-3f);  // no drift from the interrupted shake
}

TEST_F(CameraScriptTest, TheShakeRunsOnGameTime) {
    camera->Shake(0.5f);
    for (int frame = 0; frame < 6; ++frame)
        world.Tick(FRAME);
    const glm::vec3 frozen = camera->GetTransform().LocalEulerAngles();
    world.GetTime().SetTimeScale(0.f);
    for (int frame = 0; frame < 120; ++frame)
        world.Tick(FRAME);
    EXPECT_EQ(camera->GetTransform().LocalEulerAngles(), frozen);
    EXPECT_TRUE(camera->ShakeTween.IsActive());

    // At a tenth of the speed the remaining 0.4 game seconds take 4 real seconds.
    world.GetTime().SetTimeScale(0.1f);
    // 228 frames at a tenth speed add 0.38 game seconds to the 0.1 already played, so 0.02 remain;
    // the next 18 frames add 0.03 and pass the end.
    for (int frame = 0; frame < 228; ++frame)
        world.Tick(FRAME);  // 3.8 s
    EXPECT_TRUE(camera->ShakeTween.IsActive());
    for (int frame = 0; frame < 18; ++frame)
        world.Tick(FRAME);
    EXPECT_FALSE(camera->ShakeTween.IsActive());
    EXPECT_LT(Swing(), 1e-3f);
}

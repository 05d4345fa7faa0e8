/*
 * Hits the barrier in a full stage scene and checks the ripples, the shader values and the hit
 * sounds that follow. Each blow fills one of ten ripple slots with a position and a countdown, and
 * these reach the material as numbered properties. Slots are reused in a circle, and melee blows
 * also take one of a few sound places that free themselves after a delay.
 */
#include "crystal/Barrier.h"

#include <gtest/gtest.h>

#include <string>

#include "enemies/StageScene.h"

namespace velmora::testing {
namespace {

TEST(BarrierTest, ReadsTheShieldAndWritesEveryHitsColourAndHealth) {
    StageScene s;
    s.Tick();
    engine::Material* mat = s.barrier->BarrierMaterial();
    ASSERT_NE(mat, nullptr);
    EXPECT_NE(mat, s.shield.get());  // the renderer's own copy
    EXPECT_FLOAT_EQ(s.barrier->EffectTime(), 1.5f);
    EXPECT_FLOAT_EQ(Barrier::barrierHp, 0.8f);

    s.barrier->HitBarrier({1.f, 1.f, 2.f}, false);
    glm::vec4 color = mat->GetColor("_ShieldColor");
    EXPECT_FLOAT_EQ(color.a, 0.01f);  // clamp(tempAlpha, the shield's alpha, 1)
    EXPECT_FLOAT_EQ(color.b, 1.f);
    EXPECT_FLOAT_EQ(mat->GetFloat("_ShieldHP"), 0.8f);
    EXPECT_FLOAT_EQ(s.barrier->RemainingTime(0), 1.5f);
    EXPECT_EQ(s.barrier->HitPoint(0)->GetTransform().Position(), glm::vec3(1.f, 1.f, 2.f));

    // The ripple fades over two seconds, and the shader follows every frame.
    s.Tick();
    // Read between two ticks on purpose: after the second tick the material holds this earlier
    // value, so the shader runs one step behind the countdown.
    float fading = s.barrier->RemainingTime(0);
    EXPECT_LT(fading, 1.5f);
    EXPECT_GT(fading, 0.f);
    s.Tick();
    EXPECT_FLOAT_EQ(mat->GetFloat("_RemainingTime0"), fading);
    EXPECT_EQ(mat->GetVector("_Position0"), glm::vec4(1.f, 1.f, 2.f, 0.f));
    // The last of the ten slots is written too, though only slot 0 was hit.
    EXPECT_TRUE(mat->HasProperty("_RemainingTime9"));
    s.Run(2.f);
    EXPECT_FLOAT_EQ(s.barrier->RemainingTime(0), 0.f);
}

TEST(BarrierTest, ElevenBlowsLeaveTenRipplesAndTheEleventhReusesTheOldestSlot) {
    StageScene s;
    s.Tick();
    // Blow i lands at x = i, so the position in a slot later tells which blow filled it.
    for (int i = 0; i < 10; ++i)
        s.barrier->HitBarrier({static_cast<float>(i), 1.f, 0.f}, false);
    EXPECT_EQ(s.barrier->HitCount(), 0);  // cycled round
    for (int i = 0; i < 10; ++i)
        EXPECT_GT(s.barrier->RemainingTime(i), 0.f) << i;
    s.Run(0.5f);
    float older = s.barrier->RemainingTime(0);
    s.barrier->HitBarrier({42.f, 1.f, 0.f}, false);
    EXPECT_EQ(s.barrier->HitCount(), 1);
    EXPECT_EQ(s.barrier->HitPoint(0)->GetTransform().Position(), glm::vec3(42.f, 1.f, 0.f));
    EXPECT_FLOAT_EQ(s.barrier->RemainingTime(0), 1.5f);  // a fresh ripple, its old countdown killed
    s.Tick();
    // An old countdown still running on this slot would pull the value back down to the older one.
    EXPECT_GT(s.barrier->RemainingTime(0), older);
    EXPECT_EQ(s.barrier->HitPoint(1)->GetTransform().Position(), glm::vec3(1.f, 1.f, 0.f));
}

TEST(BarrierTest, AtMostThreeMeleeHitSoundsStartWithinAboutASecond) {
    StageScene s;
    s.barrier->barrierHitClip = std::make_shared<engine::AudioClip>("Hit", 1, std::vector<float>(4800, 0.1f));
    s.Tick();
    for (int i = 0; i < 4; ++i)
        s.barrier->HitBarrier({0.f, 1.f, 2.f}, true);
    // The fourth blow finds all three places taken and is not counted.
    EXPECT_EQ(s.barrier->HitPlayLimit(), 3);
    s.barrier->HitBarrier({0.f, 1.f, 2.f}, false);  // spell-side blows never count
    EXPECT_EQ(s.barrier->HitPlayLimit(), 3);
    // 0.65 s is still short of the earliest release at 0.7 s; the next 0.6 s brings the total to
    // 1.25 s, past the latest at 1.2 s.
    s.Run(0.65f);
    EXPECT_EQ(s.barrier->HitPlayLimit(), 3);
    s.Run(0.6f);  // each sound frees its place 0.7 to 1.2 s later
    EXPECT_EQ(s.barrier->HitPlayLimit(), 0);
    s.barrier->HitBarrier({0.f, 1.f, 2.f}, true);
    EXPECT_EQ(s.barrier->HitPlayLimit(), 1);
}

}  // namespace
}  // namespace velmora::testing

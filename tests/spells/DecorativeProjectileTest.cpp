/*
 * Steps a projectile that is only for show through hiding, launch, burst and hiding again, one 60
 * Hz frame at a time. The Decoration fixture builds it with a trail and an explosion as child
 * particle systems, and visibility is read from the root object's active state.
 */
#include "spells/DecorativeProjectile.h"

#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace velmora::testing {
namespace {

constexpr float FRAME = 1.f / 60.f;

struct Decoration {
    engine::World world;
    DecorativeProjectile* projectile = nullptr;

    Decoration() {
        engine::GameObject* root = world.CreateGameObject("ClaimMissile");
        projectile = root->AddComponent<DecorativeProjectile>();
        projectile->Trail =
            world.CreateGameObject("Trail", &root->GetTransform())->AddComponent<engine::ParticleSystem>();
        auto* explosion = world.CreateGameObject("Explosion", &root->GetTransform())
                              ->AddComponent<engine::ParticleSystem>();
        // Without this the burst could play by itself as soon as the object is active, and the
        // particle count after Explode would prove nothing.
        explosion->PlayOnAwake = false;
        explosion->Looping = false;
        explosion->Bursts = {{0.f, 20}};
        projectile->Explosion = explosion;
    }
    bool Shown() const { return projectile->GetGameObject().ActiveSelf(); }
};

TEST(DecorativeProjectileTest, StartsHiddenFliesWithItsTrailAndVanishesHalfASecondAfterItsBurst) {
    Decoration d;
    d.world.Tick(FRAME);
    EXPECT_FALSE(d.Shown());

    d.projectile->Launch();
    EXPECT_TRUE(d.Shown());
    d.world.Tick(FRAME);
    EXPECT_TRUE(d.projectile->Trail->IsEmitting());

    d.projectile->Explode();
    d.world.Tick(FRAME);
    EXPECT_FALSE(d.projectile->Trail->IsEmitting());
    EXPECT_GT(d.projectile->Explosion->ParticleCount(), 0);
    // With the tick after Explode this makes 28 frames, about 0.47 s; the next four bring it to
    // 32, about 0.53 s, so the hiding falls between them.
    for (int i = 0; i < 27; ++i)
        d.world.Tick(FRAME);
    EXPECT_TRUE(d.Shown());
    for (int i = 0; i < 4; ++i)
        d.world.Tick(FRAME);
    EXPECT_FALSE(d.Shown());

    d.projectile->Launch();  // a second claim clears the old burst
    EXPECT_TRUE(d.Shown());
    EXPECT_EQ(d.projectile->Explosion->ParticleCount(), 0);
}

TEST(DecorativeProjectileTest, ALaunchInItsFirstFrameIsNotUndoneByItsStart) {
    Decoration d;
    // No tick has run yet, so the component's start comes after the launch and must not hide it
    // again.
    d.projectile->Launch();
    d.world.Tick(FRAME);
    EXPECT_TRUE(d.Shown());
}

}  // namespace
}  // namespace velmora::testing

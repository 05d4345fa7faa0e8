/*
 * Follows pooled projectiles from throw to impact and back to the pool. A typical test fetches one
 * from a ProjectileWorld, throws it, runs the clock until InFlight turns false, and then inspects
 * damage, body, particles, lights or camera. Timing is checked by stopping shortly before and
 * shortly after a moment is due. The flash test skips the flight and calls Explode directly, so
 * that two explosions can overlap at chosen times.
 */
#include "spells/ProjectileScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "spells/ProjectileDropScript.h"
#include "spells/ProjectileWorld.h"

namespace velmora::testing {
namespace {

// These helpers dereference the component without a check, so the projectile's root object must
// carry a body and a collider.
engine::Rigidbody& BodyOf(ProjectileScript& p) {
    return *p.GetGameObject().GetComponent<engine::Rigidbody>();
}
engine::Collider& ColliderOf(ProjectileScript& p) {
    return *p.GetGameObject().GetComponent<engine::Collider>();
}

TEST(ProjectileScriptTest, TheStruckEnemyTakesDirectDamageAndTheOthersInTheRadiusTheSplash) {
    // Enemies stand at A (0, 0), B (3, 0), C (0, 4.4) and D (10, 0); the
    // projectile (direct 30, splash 10) comes straight down.
    struct Case {
        std::string name;
        glm::vec3 from;
        float radius;
        std::vector<float> damage;  // A, B, C, D
    };
    // In the first case B at 3 and C at 4.4 units lie within radius 5 and D at 10 does not; A
    // takes 30 and not 40, since the struck enemy gets no splash on top. In the second the ground
    // is hit about 2.1 units from both A and B, but 6.1 from C and 8.6 from D, so nobody takes the
    // direct damage. In the third a radius of 0 leaves just the direct hit.
    const std::vector<Case> cases = {
        {"strikes A", {0.f, 4.f, 0.f}, 5.f, {30.f, 10.f, 10.f, 0.f}},
        {"strikes the ground between A and B", {1.5f, 4.f, -1.5f}, 5.f, {10.f, 10.f, 0.f, 0.f}},
        {"strikes A without a radius", {0.f, 4.f, 0.f}, 0.f, {30.f, 0.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps the damage of one from adding to the next.
        ProjectileWorld w;
        std::vector<Enemy*> enemies = {w.AddEnemy(0.f, 0.f), w.AddEnemy(3.f, 0.f), w.AddEnemy(0.f, 4.4f),
                                       w.AddEnemy(10.f, 0.f)};
        ProjectileScript* p = w.FetchProjectile();
        ProjectileWorld::Throw(*p, c.from, {0.f, -20.f, 0.f}, 30.f, 10.f, c.radius);
        ASSERT_TRUE(w.RunUntil([p] { return !p->InFlight(); }, 1.f)) << c.name;
        w.Run(0.5f);  // one projectile deals its damage once
        for (size_t i = 0; i < enemies.size(); ++i)
            EXPECT_FLOAT_EQ(ProjectileWorld::DamageTaken(enemies[i]), c.damage[i])
                << c.name << ", enemy " << i;
    }
}

TEST(ProjectileScriptTest, AnImpactFreezesItStopsTheTrailAndPlaysTheExplosion) {
    ProjectileWorld w;
    ProjectileScript* p = w.FetchProjectile();
    ProjectileWorld::Throw(*p, {0.f, 3.f, 0.f}, {0.f, -15.f, 0.f});
    EXPECT_TRUE(p->TrailParticles->IsEmitting());
    ASSERT_TRUE(w.RunUntil([p] { return !p->InFlight(); }, 1.f));
    glm::vec3 impact = p->GetTransform().Position();

    // Freezing takes all three: the collider off so nothing more is touched, gravity off so it
    // does not sink, and the velocity cleared so it does not drift.
    EXPECT_FALSE(ColliderOf(*p).Enabled());
    EXPECT_FALSE(BodyOf(*p).UseGravity());
    EXPECT_EQ(BodyOf(*p).Velocity(), glm::vec3(0.f));
    EXPECT_TRUE(p->ExplosionParticles->IsPlaying());
    EXPECT_FALSE(p->TrailParticles->IsEmitting());
    EXPECT_FALSE(p->TrailParticles->GetGameObject().GetComponent<engine::TrailRenderer>()->Emitting);
    w.Run(1.f);
    EXPECT_LT(glm::distance(p->GetTransform().Position(), impact), 1e-4f);  // it hangs where it struck

    // Back in the pool, it is ready for its next flight.
    w.Run(ProjectileScript::RETURN_AFTER_HIT_SECONDS);
    // One second had already passed since the impact, so this run ends well beyond the return
    // time.
    ASSERT_TRUE(p->IsAvailable());
    EXPECT_TRUE(ColliderOf(*p).Enabled());
    EXPECT_TRUE(BodyOf(*p).UseGravity());
    EXPECT_TRUE(p->TrailParticles->GetGameObject().GetComponent<engine::TrailRenderer>()->Emitting);
    // Getting the same object back shows that the pool reuses it and did not make another.
    EXPECT_EQ(w.FetchProjectile(), p);
}

TEST(ProjectileScriptTest, OneThatHitsNothingReturnsAfterItsLifetimeAndOneThatHitsEightSecondsLater) {
    {
        ProjectileWorld w;
        ProjectileScript* p = w.FetchProjectile();
        p->MaxLifeTime = 2.f;
        ProjectileWorld::Throw(*p, {500.f, 10.f, 0.f}, glm::vec3(0.f));  // beyond the terrain: falls for ever
        // 1.9 s and then 2.1 s lie on either side of the 2 s lifetime.
        w.Run(1.9f);
        EXPECT_TRUE(p->GetGameObject().ActiveSelf());
        EXPECT_FALSE(p->IsAvailable());
        w.Run(0.2f);
        EXPECT_FALSE(p->GetGameObject().ActiveSelf());
        EXPECT_TRUE(p->IsAvailable());
        EXPECT_FALSE(p->InFlight());
    }
    {
        ProjectileWorld w;
        ProjectileScript* p = w.FetchProjectile();
        // The fall from 3 units at 10 per second or more ends well within the first second, so the
        // lifetime timer is still pending at the impact and would come due during the wait that
        // follows.
        p->MaxLifeTime = 1.f;
        ProjectileWorld::Throw(*p, {0.f, 3.f, 0.f}, {0.f, -10.f, 0.f});
        ASSERT_TRUE(w.RunUntil([p] { return !p->InFlight(); }, 0.9f));
        double hit = w.GameTime();
        // Stops 0.1 s before the return is due; the 0.2 s run after it crosses that moment.
        w.RunUntil([&] { return w.GameTime() >= hit + ProjectileScript::RETURN_AFTER_HIT_SECONDS - 0.1; },
                   9.f);
        EXPECT_TRUE(p->GetGameObject().ActiveSelf()) << "the lifetime timer fired after the hit";
        w.Run(0.2f);
        EXPECT_FALSE(p->GetGameObject().ActiveSelf());
        EXPECT_TRUE(p->IsAvailable());
    }
}

TEST(ProjectileScriptTest, ASecondExplosionFinishesTheRunningFlashFirst) {
    ProjectileWorld w;
    ProjectileScript* p = w.FetchProjectile();
    p->Position({500.f, 50.f, 0.f});  // nothing to strike out there
    engine::Light* main = p->Light.Get();
    engine::Light* simp = p->SimpLight.Get();
    EXPECT_FLOAT_EQ(main->Intensity, p->LightFlightIntensity);
    EXPECT_FLOAT_EQ(main->Range, p->LightFlightRange);

    p->Explode();
    // The range jumps to its explosion value at once, whereas the intensity climbs and is at its
    // peak 0.1 s later.
    EXPECT_FLOAT_EQ(main->Range, p->LightExplosionRange);
    EXPECT_FLOAT_EQ(simp->Range, p->LightExplosionRange);
    w.Run(0.1f);
    EXPECT_NEAR(main->Intensity, p->LightExplosionIntensity, 0.01f);
    EXPECT_NEAR(simp->Intensity, p->LightExplosionIntensity, 0.01f);
    w.Run(0.2f);  // falling, not yet out
    EXPECT_GT(main->Intensity, 0.5f);
    EXPECT_LT(main->Intensity, p->LightExplosionIntensity - 0.5f);

    p->Explode();  // at 0.3 s: the first flash jumps to its end, dark, and the lights stay on
    EXPECT_FLOAT_EQ(main->Intensity, 0.f);
    EXPECT_FLOAT_EQ(simp->Intensity, 0.f);
    EXPECT_TRUE(main->GetGameObject().ActiveSelf());
    EXPECT_TRUE(simp->GetGameObject().ActiveSelf());
    w.Run(0.3f);  // past the first flash's end, which would have hidden them
    EXPECT_TRUE(main->GetGameObject().ActiveSelf());
    EXPECT_GT(main->Intensity, 0.5f);
    // The second flash is now 0.55 s old. At the previous check it was 0.3 s old and still bright,
    // although 0.6 s had passed since the first one began.
    w.Run(0.25f);  // the second flash is over
    EXPECT_FALSE(main->GetGameObject().ActiveSelf());
    EXPECT_FALSE(simp->GetGameObject().ActiveSelf());

    // Returned in the middle of a flash (the stage ends), the next flight still has its light.
    p->Explode();
    w.Run(0.2f);
    // The flash is cut off at 0.2 s. The 0.5 s run after the next Position goes past the point
    // where it would have ended, so a leftover animation would show up as dimmed or hidden lights.
    p->Deactivate();
    ASSERT_EQ(w.FetchProjectile(), p);
    p->Position({500.f, 50.f, 0.f});
    w.Run(0.5f);
    for (engine::Light* light : {main, simp}) {
        EXPECT_TRUE(light->GetGameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(light->Intensity, p->LightFlightIntensity);
        EXPECT_FLOAT_EQ(light->Range, p->LightFlightRange);
    }
}

TEST(ProjectileScriptTest, TheCameraShakeFadesWithDistanceToNothingAtAHundredUnits) {
    struct Case {
        float cameraDistance;
        float strength;  // for CameraQuake 2
    };
    // The strength is CameraQuake times the share of 100 units still left: 2 × (1 - 40/100) = 1.2
    // and 2 × (1 - 75/100) = 0.5. At 150 units the share would be negative, and the result is no
    // shake at all.
    for (Case c : {Case{40.f, 1.2f}, Case{75.f, 0.5f}, Case{150.f, 0.f}}) {
        ProjectileWorld w;
        // The projectile comes to rest with its centre 0.3 above the ground at the origin.
        w.camera->GetTransform().SetPosition({c.cameraDistance, 0.3f, 0.f});
        glm::vec3 angles = w.camera->GetTransform().EulerAngles();
        ProjectileScript* p = w.FetchProjectile();
        p->CameraQuake = 2.f;
        ProjectileWorld::Throw(*p, {0.f, 3.f, 0.f}, {0.f, -10.f, 0.f});
        ASSERT_TRUE(w.RunUntil([p] { return !p->InFlight(); }, 1.f));
        if (c.strength > 0.f) {
            ASSERT_TRUE(w.camera->ShakeTween.IsActive()) << c.cameraDistance;
            // The strength is read from the tween's duration, which for this shake has the same
            // value: 1.2 means 1.2 s.
            EXPECT_NEAR(w.camera->ShakeTween.Duration(), c.strength, 0.02f) << c.cameraDistance;
        } else {
            // Ten frames are watched and the angles compared exactly, so even a slight shake would
            // be noticed.
            for (int i = 0; i < 10; ++i) {
                w.Tick();
                EXPECT_EQ(w.camera->GetTransform().EulerAngles(), angles);
            }
        }
    }
}

TEST(ProjectileScriptTest, ADropScriptPullsItDownOnceAFrameUntilItsFirstTouch) {
    ProjectileWorld w(1000.f, 1000.f);
    ProjectileScript* plain = w.FetchProjectile();
    ProjectileScript* dropping = w.FetchProjectile();
    auto* drop = dropping->GetGameObject().AddComponent<ProjectileDropScript>();
    drop->DropForce = 0.5f;
    // Both start at rest from the same height, so subtracting their velocities cancels the
    // ordinary fall and leaves what the drop script added. They are 10 units apart to keep them
    // from touching each other.
    ProjectileWorld::Throw(*plain, {0.f, 200.f, 0.f}, glm::vec3(0.f));
    ProjectileWorld::Throw(*dropping, {10.f, 200.f, 0.f}, glm::vec3(0.f));
    w.Tick(10);
    // Gravity times DropForce each frame, whatever the frame's length, on top of the physics' own.
    float extra = BodyOf(*dropping).Velocity().y - BodyOf(*plain).Velocity().y;
    // Ten ticks at DropForce 0.5 add five times the gravity value to the velocity; no frame time
    // enters the product.
    EXPECT_NEAR(extra, 10.f * w.world.GetPhysics().Gravity().y * 0.5f, 1e-3f);
    ASSERT_TRUE(w.RunUntil([dropping] { return !dropping->InFlight(); }, 3.f));
    // Left enabled, the script would go on pulling at a projectile that is meant to hang where it
    // struck.
    EXPECT_FALSE(drop->Enabled());
}

}  // namespace
}  // namespace velmora::testing

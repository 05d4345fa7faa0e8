#include "spells/HomingProjectileScript.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "spells/ProjectileWorld.h"

namespace velmora::testing {
namespace {

// A missile launched at `from` with `velocity`, homing on an aim point made on
// `enemy` as the cast makes it: an empty object under the creature.
struct Missile {
    ProjectileScript* projectile;
    HomingProjectileScript* homing;
    engine::Rigidbody* body;

    Missile(ProjectileWorld& w, Enemy& enemy, glm::vec3 from, glm::vec3 velocity, float speedLimit) {
        projectile = w.FetchProjectile(true);
        homing = projectile->GetGameObject().GetComponent<HomingProjectileScript>();
        body = projectile->GetGameObject().GetComponent<engine::Rigidbody>();
        homing->SpeedLimit = speedLimit;
        engine::GameObject* aim = w.world.CreateGameObject("HomingTarget", &enemy.GetTransform());
        aim->GetTransform().SetPosition(enemy.GetTransform().Position());
        homing->Target = aim;
        ProjectileWorld::Throw(*projectile, from, velocity, 30.f, 10.f, 0.f);
    }
    glm::vec3 Position() const { return projectile->GetTransform().Position(); }
};

TEST(HomingProjectileScriptTest, CurvesOntoItsTargetWithinItsSpeedLimit) {
    ProjectileWorld w;
    Enemy* enemy = w.AddEnemy(0.f, 60.f);
    // As cast, the start velocity is far above the limit and points away from the target.
    Missile m(w, *enemy, {0.f, 10.f, 0.f}, {300.f, 0.f, 0.f}, 30.f);
    float widest = 0.f;
    bool struck = false;
    for (int frame = 0; frame < 300 && !struck; ++frame) {
        w.Tick();
        struck = !m.projectile->InFlight();
        if (struck) break;
        glm::vec3 v = m.body->Velocity();
        // The cap is set each frame; the physics steps since add a little gravity.
        EXPECT_LE(glm::length(v), 30.5f);
        EXPECT_GT(glm::dot(m.projectile->GetTransform().Forward(), glm::normalize(v)), 0.99f);
        widest = std::max(widest, m.Position().x);
    }
    ASSERT_TRUE(struck);
    EXPECT_GT(widest, 1.5f);  // it went out to the side first
    EXPECT_FLOAT_EQ(ProjectileWorld::DamageTaken(enemy), 30.f);
    EXPECT_FALSE(m.homing->Enabled());
    w.Tick();
    EXPECT_FALSE(m.homing->Target) << "the aim point goes with the hit";
}

TEST(HomingProjectileScriptTest, StraightensOutAtFullSpeedOnceItsTargetIsDeadOrGone) {
    for (bool destroyTarget : {false, true}) {
        ProjectileWorld w;
        w.world.GetPhysics().SetGravity(glm::vec3(0.f));
        Enemy* enemy = w.AddEnemy(0.f, 80.f);
        Missile m(w, *enemy, {0.f, 20.f, 0.f}, {10.f, 0.f, 0.f}, 50.f);
        w.Run(0.2f);
        EXPECT_NEAR(m.homing->GetLifeTime(), 0.2f, 1e-3f);
        glm::vec3 bent = glm::normalize(m.body->Velocity());
        EXPECT_LT(bent.x, 0.99f) << "it turns toward the target while it has one";

        if (destroyTarget)
            w.world.Destroy(m.homing->Target.Get());
        else
            enemy->GetGameObject().GetComponent<engine::Collider>()->SetEnabled(false);  // as on death
        w.Tick();
        glm::vec3 v0 = m.body->Velocity();
        float lifeTime = m.homing->GetLifeTime();
        w.Tick(90);
        glm::vec3 v = m.body->Velocity();
        EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(v0)), 0.99999f) << destroyTarget;
        // Each frame closes the frame time's share of the gap to full speed.
        float expected = 50.f - (50.f - glm::length(v0)) * std::pow(1.f - 1.f / 60.f, 90.f);
        EXPECT_NEAR(glm::length(v), expected, 0.05f) << destroyTarget;
        EXPECT_FLOAT_EQ(m.homing->GetLifeTime(), lifeTime);
        EXPECT_FLOAT_EQ(ProjectileWorld::DamageTaken(enemy), 0.f);
    }
}

}  // namespace
}  // namespace velmora::testing

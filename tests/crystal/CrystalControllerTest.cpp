/*
 * Follows the crystal from its first damage to the player's defeat. Ordinary damage only shakes
 * it, but the blow that brings health to zero starts a timed sequence: shatter, falling pieces
 * with slowed time, a blast that kills nearby enemies, and at last a single defeat event. Timings
 * are taken from game time, because the sequence itself changes the time scale.
 */
#include "crystal/CrystalController.h"

#include <gtest/gtest.h>

#include <vector>

#include "enemies/StageScene.h"

namespace velmora::testing {
namespace {

struct CrystalScene {
    StageScene s;
    int defeats = 0;
    double defeatedAt = -1.0;
    std::vector<int> deaths;

    CrystalScene() {
        // The address of defeats serves only as the owner key. The lambda captures this, so the
        // scene must stay where it was built.
        s.bus->On<PlayerDefeatedEvent>(&defeats, [this](PlayerDefeatedEvent&) {
            ++defeats;
            defeatedAt = s.GameTime();
        });
        s.Tick();
    }
    // A runner standing `distance` units from the crystal.
    Enemy* StandAt(float distance) {
        engine::GameObject* spot = s.MakePath("Spot", nullptr, 0.f, 1, distance);
        // The callback captures an index, not a pointer to the counter, since a later push_back
        // may move the vector's storage.
        int index = static_cast<int>(deaths.size());
        deaths.push_back(0);
        auto* enemy = s.SpawnOnPath<EnemyRunner>(
            s.MakeEnemy<EnemyRunner>(
                "Runner",
                [](EnemyRunner& r) {
                    r.MoveDuration = 0.1f;
                    r.AttackInterval = 1000.f;  // it stands there, harmless
                },
                false),
            spot->GetTransform(), 1, [this, index](glm::vec3) { ++deaths[index]; });
        enemy->SetMaxHealth(1);
        // Written after SetMaxHealth so that 150 stands, whatever that call worked out.
        enemy->MaxHealth = enemy->CurrentHealth = 150.f;
        return enemy;
    }
};

TEST(CrystalControllerTest, DamageShakesTheCrystalWhichSettlesBack) {
    CrystalScene c;
    glm::vec3 rest = c.s.crystalMesh->GetTransform().LocalPosition();
    c.s.player->TakeDamage(5.f);
    c.s.Run(0.1f);
    EXPECT_GT(glm::length(c.s.crystalMesh->GetTransform().LocalPosition() - rest), 1e-4f);
    // Arrives in the middle of the first shake. If the displaced position were taken as the new
    // rest, the crystal would settle off its place.
    c.s.player->TakeDamage(5.f);  // the running shake is finished first
    c.s.Run(0.6f);
    EXPECT_LT(glm::length(c.s.crystalMesh->GetTransform().LocalPosition() - rest), 1e-5f);
    EXPECT_FALSE(c.s.crystal->IsDestroyed());
}

TEST(CrystalControllerTest, TheFirstBlowAtZeroShattersItOnceAndTheBlastKillsWhatStandsClose) {
    CrystalScene c;
    // One runner inside the blast radius of 5 units and one well outside it.
    Enemy* near = c.StandAt(4.f);
    Enemy* far = c.StandAt(9.f);
    c.s.Run(0.5f);
    auto* small = c.s.smallCrystal->GetComponent<engine::Rigidbody>();
    auto* shard = c.s.shard->GetComponent<engine::Rigidbody>();

    c.s.player->TakeDamage(c.s.player->Hp);  // to exactly 0
    // No tick lies between the blow and this reading, so it marks the exact start of the sequence.
    double shattered = c.s.GameTime();
    EXPECT_TRUE(c.s.crystal->IsDestroyed());
    EXPECT_FALSE(c.s.crystalMesh->GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_TRUE(c.s.crystal->ShatteredCrystalMesh->ActiveSelf());
    EXPECT_TRUE(c.s.crystal->ParticleShatter->GetGameObject().ActiveSelf());
    c.s.player->TakeDamage(1.f);  // later blows do nothing more

    // One second at full speed, then the small crystals drop and time slows.
    c.s.Run(0.95f);
    // 0.95 s and 1.05 s bracket the one-second mark, so the drop can come neither early nor late.
    EXPECT_FLOAT_EQ(c.s.world.GetTime().TimeScale(), 1.f);
    EXPECT_EQ(small->Constraints(), engine::RigidbodyConstraints::FreezeAll);
    c.s.Run(0.1f);
    EXPECT_EQ(small->Constraints(), engine::RigidbodyConstraints::None);
    EXPECT_TRUE(small->UseGravity());
    EXPECT_FALSE(shard->UseGravity());
    EXPECT_LT(c.s.world.GetTime().TimeScale(), 0.6f);

    // 0.15 s of game time later the blast: twice the maximum health to all within 5 units.
    ASSERT_TRUE(c.s.RunUntil([&] { return near->Dead; }, 3.f));
    // One second until the drop plus 0.15 s until the blast.
    EXPECT_NEAR(c.s.GameTime() - shattered, 1.15, 0.05);
    EXPECT_FALSE(far->Dead);
    EXPECT_EQ(c.deaths[0], 1);
    EXPECT_TRUE(shard->UseGravity());
    EXPECT_TRUE(c.s.crystal->ParticleExplosion->GetGameObject().ActiveSelf());
    EXPECT_FALSE(c.s.crystalMesh->GetComponent<CrystalIdleRotation>()->Enabled());
    EXPECT_EQ(c.defeats, 0);

    // The collider grows for 0.5 s of game time, slowed to a tenth: then the defeat.
    ASSERT_TRUE(c.s.RunUntil([&] { return c.defeats > 0; }, 10.f));
    // The blast at 1.15 s plus 0.5 s of collider growth.
    EXPECT_NEAR(c.defeatedAt - shattered, 1.65, 0.05);
    EXPECT_NEAR(c.s.world.GetTime().TimeScale(), 0.1f, 1e-4f);
    // At a tenth of the speed, 0.002 game seconds per physics step is still one step every 0.02
    // real seconds.
    EXPECT_NEAR(c.s.world.GetTime().FixedDeltaTime(), 0.002f, 1e-5f);
    EXPECT_EQ(c.s.explosionCollider->GetTransform().LocalScale(), glm::vec3(0.f));
    // Keeps the world running after the defeat to show that the event is not raised again.
    c.s.Run(5.f);
    EXPECT_EQ(c.defeats, 1);
}

}  // namespace
}  // namespace velmora::testing

/*
 * Sends spearheads over flat terrain and checks whom they strike and where they end. Cast takes
 * one from the ProjectileWorld pool, sets its speed, check spacing, damage and radius, and only
 * then launches it. Strikes are judged by the health enemies lose and by the captured log, and the
 * end of a flight by the object going inactive and becoming available again.
 */
#include "spells/GroundTraceProjectile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/util/Log.h"
#include "spells/ProjectileWorld.h"

namespace velmora::testing {
namespace {

// Casts a spearhead from `from` along +z at 25 units per second, as the spell does.
GroundTraceProjectile* Cast(ProjectileWorld& w, glm::vec3 from, float damage = 30.f, float radius = 3.f) {
    GroundTraceProjectile* spearhead = w.FetchSpearhead();
    spearhead->GetTransform().SetPosition(from);
    spearhead->MovementVector = {0.f, 0.f, 25.f};
    spearhead->UpdateDistance = 2.f;
    spearhead->Damage = damage;
    spearhead->ExplosionRadius = radius;
    spearhead->Launch();
    return spearhead;
}

// Counts whole lines that equal the text exactly; a line that merely contains it does not count.
int CountLines(const engine::LogCapture& log, const std::string& line) {
    return static_cast<int>(std::count(log.Lines().begin(), log.Lines().end(), line));
}

TEST(GroundTraceProjectileTest, StrikesEachEnemyOncePerSpearheadHoweverManyChecksReachIt) {
    ProjectileWorld w;
    Enemy* inPath = w.AddEnemy(0.f, 10.f);
    Enemy* aside = w.AddEnemy(8.f, 10.f);
    engine::LogCapture log;

    // With a radius above the check spacing, several checks in a row reach the enemy.
    GroundTraceProjectile* first = Cast(w, {0.f, 10.f, -20.f});
    // Two seconds at 25 units per second carry it from z = -20 to about z = 30, well past the
    // enemy at z = 10. With radius 3 and a check every 2 units, about three checks reach that
    // enemy, while the one 8 units aside stays out of range.
    w.Run(2.f);
    ASSERT_TRUE(first->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(ProjectileWorld::DamageTaken(inPath), 30.f);
    EXPECT_EQ(first->GetHitEnemies().size(), 1u);
    EXPECT_EQ(CountLines(log, "Hit for 30!"), 1);

    // A second spearhead (the first still racing on) strikes it once more.
    GroundTraceProjectile* second = Cast(w, {0.f, 10.f, -20.f});
    // The first is still active and so not free in the pool. The second must bring its own empty
    // hit list, or the enemy would be spared.
    ASSERT_NE(second, first);
    w.Run(2.f);
    EXPECT_FLOAT_EQ(ProjectileWorld::DamageTaken(inPath), 60.f);
    EXPECT_EQ(CountLines(log, "Hit for 30!"), 2);
    EXPECT_FLOAT_EQ(ProjectileWorld::DamageTaken(aside), 0.f);
}

TEST(GroundTraceProjectileTest, ItsEffectGlidesOnTheGroundAndItVanishesAtTheFirstCheckOffTheTerrain) {
    ProjectileWorld w(20.f, 30.f);  // the terrain ends at z = 30
    GroundTraceProjectile* spearhead = Cast(w, {0.f, 10.f, 0.f});
    engine::ParticleSystem* effect = spearhead->Effect.Get();
    EXPECT_TRUE(effect->IsEmitting());
    w.Run(0.5f);
    glm::vec3 ground = effect->GetTransform().Position();
    EXPECT_NEAR(ground.y, 0.f, 1e-3f);
    EXPECT_NEAR(ground.z, spearhead->GetTransform().Position().z, 2.f * spearhead->UpdateDistance);

    ASSERT_TRUE(w.RunUntil([&] { return !spearhead->GetGameObject().ActiveSelf(); }, 2.f));
    float end = spearhead->GetTransform().Position().z;
    EXPECT_GT(end, 30.f);
    // The edge can be overrun by one check spacing and one frame of travel: 30 + 2 + 25/60, about
    // 32.42.
    EXPECT_LE(end, 30.f + spearhead->UpdateDistance + 25.f / 60.f + 1e-3f);
    EXPECT_TRUE(spearhead->IsAvailable());
    EXPECT_FALSE(effect->IsEmitting());
    // The list is emptied on return, so the next flight of this pooled object can strike the same
    // enemies.
    EXPECT_TRUE(spearhead->GetHitEnemies().empty());
}

}  // namespace
}  // namespace velmora::testing

// The five kinds: where their walk ends, how they step, and their attack rhythm.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/events/EnemyDamagedEvent.h"
#include "enemies/StageScene.h"

namespace velmora::testing {
namespace {

float Flat(glm::vec3 a, glm::vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A road of `waypoints` points from z = 30 to z = 3, every kind's deaths and blows counted.
struct Road {
    StageScene s;
    engine::GameObject* road;
    std::vector<double> hitTimes;
    int deaths = 0;

    explicit Road(int waypoints) : road(s.MakePath("Road", nullptr, 0.f, waypoints, 3.f)) {
        s.bus->On<PlayerDamagedEvent>(&hitTimes,
                                      [this](PlayerDamagedEvent&) { hitTimes.push_back(s.GameTime()); });
    }
    glm::vec3 Waypoint(int i) const { return road->Child(i)->GetTransform().Position(); }
    template <class T>
    T* Spawn(std::function<void(T&)> tune = {}) {
        return s.SpawnOnPath<T>(s.MakeEnemy<T>("Test", tune), road->GetTransform(), 1,
                                [this](glm::vec3) { ++deaths; });
    }
};

std::function<void(EnemyShooter&)> Archer() {
    return [](EnemyShooter& e) {
        e.projectileTemplate = StageScene::MakeEffect("Arrow");
        e.impactTemplate = StageScene::MakeEffect("Impact");
        e.AttackInterval = 2.f;
    };
}

std::function<void(EnemyShooter&)> Mage() {
    return [](EnemyShooter& e) {
        e.isBeam = true;
        e.projectileTemplate = StageScene::MakeEffect("Beam", true);
        e.impactTemplate = StageScene::MakeEffect("Impact");
        e.beamSourceTemplate = StageScene::MakeEffect("Source");
        e.AttackInterval = 2.f;
    };
}

TEST(EnemyKindsTest, EachKindEndsItsWalkWhereItStops) {
    // Five waypoints, 0.8 s a step.
    {
        Road r(5);
        auto* runner = r.Spawn<EnemyRunner>();
        r.s.Run(4.1f);
        EXPECT_EQ(runner->CurrentWaypoint(), 4);
        EXPECT_LE(Flat(runner->GetTransform().Position(), r.Waypoint(4)), 1.5f + 1e-4f);
        EXPECT_FALSE(runner->MoveTween.IsActive());
    }
    {
        Road r(5);
        auto* boss = r.Spawn<EnemyBoss>();
        r.s.Run(4.1f);
        EXPECT_LT(glm::length(boss->GetTransform().Position() - r.Waypoint(4)), 1e-4f);  // exactly
    }
    {
        Road r(5);
        auto* archer = r.Spawn<EnemyShooter>(Archer());
        r.s.Run(4.1f);
        EXPECT_EQ(archer->CurrentWaypoint(), 2);  // two waypoints short
        EXPECT_LE(Flat(archer->GetTransform().Position(), r.Waypoint(2)), 1.5f + 1e-4f);
    }
    {
        Road r(2);
        auto* archer = r.Spawn<EnemyShooter>(Archer());
        r.s.Run(4.1f);
        EXPECT_EQ(archer->CurrentWaypoint(), 0);  // too short a road: it stops at the first point
        EXPECT_LE(Flat(archer->GetTransform().Position(), r.Waypoint(0)), 1.5f + 1e-4f);
    }
    {
        Road r(5);
        auto* conqueror = r.Spawn<EnemyConqueror>();
        r.s.Run(8.f);
        EXPECT_EQ(conqueror->CurrentWaypoint(), 4);
        EXPECT_LE(Flat(conqueror->GetTransform().Position(), r.Waypoint(4)), 1.5f + 1e-4f);
        EXPECT_TRUE(r.hitTimes.empty());  // a conqueror never attacks on foot
        EXPECT_FALSE(conqueror->GetAnimator()->GetBool("Run"));
    }
}

TEST(EnemyKindsTest, TheExploderHopsToTheLastButOneWaypointThenLeapsOntoTheCrystal) {
    Road r(5);
    auto* exploder = r.Spawn<EnemyExploder>([](EnemyExploder& e) {
        e.impactTemplate = StageScene::MakeEffect("Blast");
        e.AttackInterval = 2.f;
        e.AttackDmg = 10.f;
    });
    // Each hop waits 0.5 s and lasts 0.8 s, rising 5 units on the way.
    float highest = 0.f;
    r.s.EachFrame = [&] { highest = std::max(highest, exploder->GetTransform().Position().y); };
    r.s.Run(1.f);
    EXPECT_GT(highest, 3.f);
    r.s.Run(4.3f);  // four hops: 5.2 s
    EXPECT_EQ(exploder->CurrentWaypoint(), 3);
    EXPECT_LE(Flat(exploder->GetTransform().Position(), r.Waypoint(3)), 1.5f + 1e-4f);
    EXPECT_TRUE(r.hitTimes.empty());
    // One second's pause, the rest of the attack interval, then a 0.8 s leap.
    r.s.Run(2.9f);
    ASSERT_EQ(r.hitTimes.size(), 1u);
    EXPECT_GE(r.hitTimes[0], 8.0 - 1e-3);
    EXPECT_LE(r.hitTimes[0], 8.0 + 8 * FRAME);
    EXPECT_LT(glm::length(exploder->GetTransform().Position() - glm::vec3(0.f, 1.f, 0.f)), 1e-3f);
    EXPECT_GE(r.s.barrier->HitCount(), 1);
    // Spent, but alive and counted until a spell finds it.
    r.s.Run(6.f);
    EXPECT_EQ(r.hitTimes.size(), 1u);
    EXPECT_FALSE(exploder->Dead);
    EXPECT_TRUE(exploder->HasLanded());
}

TEST(EnemyKindsTest, AnExploderKilledInMidLeapDoesNotBlast) {
    Road r(5);
    auto* exploder = r.Spawn<EnemyExploder>([](EnemyExploder& e) {
        e.impactTemplate = StageScene::MakeEffect("Blast");
        e.AttackInterval = 2.f;
    });
    r.s.Run(7.5f);  // the leap runs from 7.2 s to 8 s
    exploder->TakeDamage(1000.f, 0.f, glm::vec3(0.f));
    r.s.Run(3.f);
    EXPECT_TRUE(r.hitTimes.empty());
    EXPECT_EQ(r.deaths, 1);
}

// The gaps between the blows on the player, after the first.
std::vector<double> Gaps(const std::vector<double>& times) {
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i)
        gaps.push_back(times[i] - times[i - 1]);
    return gaps;
}

TEST(EnemyKindsTest, EachKindStrikesAtItsOwnRhythm) {
    struct Case {
        std::string name;
        double firstHit;  // from the spawn, on a five-waypoint road
        double gap;
    };
    // Runner: arrives at 4 s, attacks a second later, hits 0.5 s into it, every 2 s.
    // Archer: stops at 2.4 s, looses at 3.9 s, lands 0.3 s later; every 0.5 + 2 s.
    // Mage: the beam appears at 3.9 s and burns every 2 s from then on.
    for (const Case& c : {Case{"runner", 5.5, 2.0}, Case{"archer", 4.2, 2.5}, Case{"mage", 5.9, 2.0}}) {
        SCOPED_TRACE(c.name);
        Road r(5);
        if (c.name == "runner") r.Spawn<EnemyRunner>();
        if (c.name == "archer") r.Spawn<EnemyShooter>(Archer());
        if (c.name == "mage") r.Spawn<EnemyShooter>(Mage());
        r.s.Run(12.f);
        ASSERT_GE(r.hitTimes.size(), 3u);
        // A tween started from another's completion begins on the next frame: a
        // frame late for each link of the chain (up to seven steps and delays).
        EXPECT_GE(r.hitTimes[0], c.firstHit - 1e-3);
        EXPECT_LE(r.hitTimes[0], c.firstHit + 8 * FRAME);
        for (double gap : Gaps(r.hitTimes))
            EXPECT_NEAR(gap, c.gap, 3 * FRAME);
    }
}

TEST(EnemyKindsTest, TheMagesBeamGrowsFromTheShieldAndGoesWithIt) {
    Road r(5);
    auto* mage = r.Spawn<EnemyShooter>(Mage());
    // The beam is cast at about 3.9 s: the impact at once, source and line 0.1 s later.
    ASSERT_TRUE(r.s.RunUntil([&] { return !mage->destroyAfterDeath.empty(); }, 5.f));
    EXPECT_GT(r.s.GameTime(), 3.9 - 1e-3);
    ASSERT_EQ(mage->destroyAfterDeath.size(), 1u);
    r.s.Run(0.6f);
    ASSERT_EQ(mage->destroyAfterDeath.size(), 3u);  // source and line 0.1 s later
    auto* line = mage->destroyAfterDeath[2]->GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    glm::vec3 shield = line->GetPosition(0);
    EXPECT_NEAR(glm::length(glm::vec2(shield.x, shield.z)), 2.f, 1e-3f);  // 2 units out from the crystal
    EXPECT_NEAR(shield.y, 2.f, 1e-3f);
    EXPECT_GT(glm::length(line->GetPosition(1) - shield), 5.f);  // grown back to the mage
    // The shield glows ten times a second while the beam lasts.
    int before = r.s.barrier->HitCount();
    r.s.Run(0.5f);
    EXPECT_NE(r.s.barrier->HitCount(), before);

    std::vector<engine::Handle<engine::GameObject>> beam = mage->destroyAfterDeath;
    size_t hits = r.hitTimes.size();
    mage->TakeDamage(1000.f, 0.f, glm::vec3(0.f));
    r.s.Tick();
    for (auto& part : beam)
        EXPECT_FALSE(part);
    r.s.Run(4.f);
    EXPECT_EQ(r.hitTimes.size(), hits);
}

TEST(EnemyKindsTest, AnArrowInFlightStillLandsWhenItsArcherDies) {
    Road r(5);
    auto* archer = r.Spawn<EnemyShooter>(Archer());
    // Loosed at about 3.9 s, it lands 0.3 s later.
    ASSERT_TRUE(r.s.RunUntil([&] { return r.s.world.Find("Arrow") != nullptr; }, 5.f));
    ASSERT_TRUE(r.hitTimes.empty());
    archer->TakeDamage(1000.f, 0.f, glm::vec3(0.f));
    r.s.Run(0.4f);
    EXPECT_EQ(r.hitTimes.size(), 1u);
}

// Every blow is announced with the health it took, never more than was left, and
// the object that dealt it: what the balance report counts by spell.
TEST(EnemyKindsTest, ABlowAnnouncesTheHealthItTookAndWhoDealtIt) {
    Road r(5);
    auto* runner = r.Spawn<EnemyRunner>();
    runner->CurrentHealth = runner->MaxHealth = 10.f;
    std::vector<EnemyDamagedEvent> blows;
    r.s.bus->On<EnemyDamagedEvent>(&blows, [&blows](EnemyDamagedEvent& e) { blows.push_back(e); });
    engine::GameObject* thrower = r.s.world.CreateGameObject("Thrower");
    runner->TakeDamage(4.f, 0.f, glm::vec3(0.f), thrower);
    runner->TakeDamage(100.f, 0.f, glm::vec3(0.f));         // the last 6 points, from no one known
    runner->TakeDamage(5.f, 0.f, glm::vec3(0.f), thrower);  // already dead: nothing left to take
    ASSERT_EQ(blows.size(), 3u);
    EXPECT_FLOAT_EQ(blows[0].Damage, 4.f);
    EXPECT_EQ(blows[0].Source, thrower->Id());
    EXPECT_EQ(blows[0].Target, runner->GetGameObject().Id());
    EXPECT_FLOAT_EQ(blows[1].Damage, 6.f);
    EXPECT_EQ(blows[1].Source, engine::ObjectId{});
    EXPECT_FLOAT_EQ(blows[2].Damage, 0.f);
    EXPECT_TRUE(runner->Dead);
    EXPECT_EQ(r.deaths, 1);
}

}  // namespace
}  // namespace velmora::testing

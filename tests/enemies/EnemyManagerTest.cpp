#include "enemies/EnemyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/StageBalance.h"
#include "enemies/StageScene.h"
#include "engine/util/Log.h"

namespace velmora::testing {
namespace {

// What the bus carried during a run.
struct Trace {
    std::vector<std::string> waves;  // "wave/max/stage"
    std::vector<int> gold;           // GoldReward of each kill, in order
    std::vector<double> killTimes;
    std::vector<double> defeatTimes;  // StageDefeatedEvent
    int playerDefeats = 0;

    void Listen(StageScene& s) {
        s.bus->On<WaveCommencedEvent>(this, [this](WaveCommencedEvent& e) {
            waves.push_back(std::to_string(e.Wave) + "/" + std::to_string(e.MaxWaves) + "/" +
                            std::to_string(e.Stage));
        });
        s.bus->On<CreatureKilledEvent>(this, [this, &s](CreatureKilledEvent& e) {
            gold.push_back(e.GoldReward);
            killTimes.push_back(s.GameTime());
        });
        s.bus->On<StageDefeatedEvent>(
            this, [this, &s](StageDefeatedEvent&) { defeatTimes.push_back(s.GameTime()); });
        s.bus->On<PlayerDefeatedEvent>(this, [this](PlayerDefeatedEvent&) { ++playerDefeats; });
    }
};

// Kills every enemy once it has been out for `lifetime` seconds, the way a
// flawless player would. Enemies are told apart by their ids, never by address.
struct Slayer {
    float lifetime = 3.f;
    std::map<uint64_t, double> born;

    static uint64_t Key(const Enemy* enemy) {
        engine::ObjectId id = enemy->Id();
        return (uint64_t{id.index} << 32) | id.generation;
    }
    void operator()(StageScene& s) {
        for (Enemy* enemy : s.LivingEnemies()) {
            auto [it, added] = born.emplace(Key(enemy), s.GameTime());
            if (!added && s.GameTime() - it->second >= lifetime && enemy->GetGameObject().ActiveInHierarchy())
                enemy->TakeDamage(1e6f, 50.f, glm::vec3(0.f));
        }
    }
};

int Sum(const std::vector<int>& values) {
    int total = 0;
    for (int v : values)
        total += v;
    return total;
}

// The names of the kinds GetTypesForStage lists once its draw gives `accept`.
std::vector<std::string> KindsWhen(StageScene& s, int stage,
                                   const std::function<bool(EnemyManager&)>& accept) {
    s.player->Stage = stage;
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::vector<engine::Template> kinds = s.manager->GetTypesForStage();
        if (!accept(*s.manager)) continue;
        std::vector<std::string> names;
        for (auto& kind : kinds)
            names.push_back(kind.Name());
        return names;
    }
    ADD_FAILURE() << "the draw never came";
    return {};
}

TEST(EnemyManagerTest, TheStagesKindsFollowItsNumberAndItsDraw) {
    StageScene s;
    using Names = std::vector<std::string>;
    auto shooter = [](int which) {
        return [which](EnemyManager& m) { return m.SelectedShooter() == which && m.SelectedBoss() == 0; };
    };
    EXPECT_EQ(KindsWhen(s, 4, shooter(1)), (Names{"Spearman", "Swordsman", "Ogre"}));
    EXPECT_EQ(KindsWhen(s, 9, shooter(1)),
              (Names{"Spearman", "Swordsman", "Archer", "Ogre"}));  // mages from 10
    EXPECT_EQ(KindsWhen(s, 12, shooter(1)), (Names{"Spearman", "Swordsman", "Mage", "Ogre"}));
    EXPECT_EQ(KindsWhen(s, 12, shooter(0)), (Names{"Spearman", "Swordsman", "Archer", "Ogre"}));
    EXPECT_EQ(KindsWhen(s, 15, shooter(0)), (Names{"Spearman", "Swordsman", "Grunt", "Archer", "Ogre"}));
    // Boss race 1 brings its drawn variant.
    for (int variant : {0, 1}) {
        Names names = KindsWhen(s, 3, [variant](EnemyManager& m) {
            return m.SelectedBoss() == 1 && m.SelectedBossVariant() == variant;
        });
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back(), variant == 0 ? "Warlord" : "FrostWarlord");
    }
    EXPECT_EQ(s.manager->StageIndex, 3);  // taken from the profile
}

TEST(EnemyManagerTest, StageOneListsItsKindsAndSpawnsItsWavesOnTheOrdinaryPaths) {
    StageScene s;
    // A stage with a conqueror, so that its own path is seen too.
    std::vector<std::string> names =
        KindsWhen(s, 1, [](EnemyManager& m) { return m.ConquerorCountInStage() == 1; });
    ASSERT_EQ(names.size(), 3u);  // spearman, swordsman, the boss; no shooter before stage 5
    EXPECT_EQ(names[0], "Spearman");
    EXPECT_EQ(names[1], "Swordsman");
    EXPECT_TRUE(names[2] == "Ogre" || names[2] == "Warlord" || names[2] == "FrostWarlord") << names[2];

    Trace trace;
    trace.Listen(s);
    s.manager->Begin();
    ASSERT_EQ(trace.waves.size(), 1u);
    EXPECT_EQ(trace.waves[0], "1/2/1");
    EXPECT_EQ(s.manager->GoldForStage, 70);
    // 27 enemies with a conqueror a wave: the largest share is 70 / (27 / 3).
    EXPECT_EQ(s.manager->GetTotalForStage(), 27);
    EXPECT_EQ(s.manager->MaxOneGoldDrop(), 7);

    // Runners start on one of the three ordinary paths, a conqueror on its group's path.
    std::vector<glm::vec3> starts;
    for (int i = 0; i < 3; ++i)
        starts.push_back(s.spawns->Child(i)->GetTransform().Position());
    glm::vec3 conquerorStart = s.spawns->Child(3)->GetTransform().GetChild(0)->Position();
    std::map<std::string, int> spawnedKinds;
    std::set<uint64_t> seen;
    std::vector<std::string> misplaced;
    s.EachFrame = [&] {
        for (Enemy* enemy : s.LivingEnemies()) {
            if (!seen.insert(Slayer::Key(enemy)).second) continue;
            const std::string& name = enemy->GetGameObject().Name();
            ++spawnedKinds[name];
            glm::vec3 p = enemy->GetTransform().Position();
            engine::GameObject* root = &enemy->GetTransform().Parent()->GetGameObject();
            auto onAPath = [&] {
                return std::any_of(starts.begin(), starts.end(),
                                   [&](glm::vec3 start) { return glm::length(p - start) < 1.f; });
            };
            bool placed = name == "Conqueror"
                              ? root == s.conquerorsRoot && glm::length(p - conquerorStart) < 1.f
                              : root == s.runnersRoot && onAPath();
            if (!placed) misplaced.push_back(name);
        }
    };
    s.Run(8.f);  // 12 runners at 0.5 s apart
    EXPECT_EQ(spawnedKinds["Spearman"], 11);
    EXPECT_EQ(spawnedKinds["Swordsman"], 1);
    // The conqueror comes once the spawned count passes this wave's threshold, drawn below
    // 13: twelve times in thirteen (with this seed, too) before the twelve runners are out.
    EXPECT_EQ(spawnedKinds["Conqueror"], 1);
    EXPECT_EQ(s.manager->CreatureCount, 12 + spawnedKinds["Conqueror"]);
    EXPECT_TRUE(misplaced.empty()) << misplaced.size() << " misplaced, first " << misplaced.front();
    // The path markers are hidden in play.
    for (auto* marker : s.spawns->GetComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_FALSE(marker->Enabled());
}

TEST(EnemyManagerTest, AFlawlessStagePaysOutExactlyItsGoldDropsItsChestsAndIsWonSevenSecondsLater) {
    StageScene s;
    Trace trace;
    trace.Listen(s);
    s.BeginStage(1);
    std::vector<int> thresholds = s.manager->ChestDropsPending;
    ASSERT_EQ(thresholds.size(), 2u);
    int total = s.manager->GetTotalForStage();
    EXPECT_GE(thresholds[0], 0);
    EXPECT_LT(thresholds[0], total / 3);
    EXPECT_GE(thresholds[1], total / 2);
    EXPECT_LT(thresholds[1], total - 3);

    Slayer slayer;
    s.EachFrame = [&] { slayer(s); };
    ASSERT_TRUE(s.RunUntil([&] { return !trace.defeatTimes.empty(); }, 120.f));

    EXPECT_EQ((std::vector<std::string>{"1/2/1", "2/2/1"}), trace.waves);
    EXPECT_EQ(static_cast<int>(trace.gold.size()), s.manager->TotalSpawned);
    EXPECT_EQ(s.manager->TotalKilled, s.manager->TotalSpawned);
    EXPECT_EQ(s.manager->CreatureCount, 0);
    // 24 runners and the boss, plus a conqueror per wave if one was drawn and came.
    EXPECT_GE(s.manager->TotalSpawned, 25);
    EXPECT_LE(s.manager->TotalSpawned, 27);
    // The boss dies last and takes what is left: the shares add up to the stage's gold.
    EXPECT_EQ(Sum(trace.gold), s.manager->GoldForStage);
    EXPECT_EQ(s.manager->GoldPool(), 0);
    for (size_t i = 0; i + 1 < trace.gold.size(); ++i) {
        int g = trace.gold[i];
        EXPECT_TRUE(g == 0 || (g >= 2 && g <= 8)) << "kill " << i << " gave " << g;
    }
    // A chest on the (p + 1)-th death for each threshold p, and one for the boss.
    EXPECT_EQ((std::vector<int>{thresholds[0] + 1, thresholds[1] + 1, s.manager->TotalKilled}), s.ChestKills);
    EXPECT_TRUE(s.manager->ChestDropsPending.empty());

    // Won about 5 + 2 s after the last death, plus at most one 0.25 s poll.
    ASSERT_EQ(trace.defeatTimes.size(), 1u);
    double delay = trace.defeatTimes[0] - trace.killTimes.back();
    EXPECT_GE(delay, 7.0 - 1e-3);
    EXPECT_LE(delay, 7.25 + 2 * FRAME);
    s.Run(5.f);
    EXPECT_EQ(trace.defeatTimes.size(), 1u);  // raised once; the routine has ended
    EXPECT_FALSE(s.manager->StageRunning());
}

TEST(EnemyManagerTest, SpawningPausesAtTheOnScreenLimitAndResumesAnIntervalAfterADeath) {
    StageScene s;
    s.manager->CreatureOnScreenSpawnLimit = 5;
    s.BeginStage(1);
    s.Run(6.f);
    EXPECT_EQ(s.manager->CreatureCount, 5);
    EXPECT_EQ(s.manager->WaveSpawnsInProgress, 1);

    std::vector<Enemy*> living = s.LivingEnemies();
    ASSERT_EQ(living.size(), 5u);
    living[0]->TakeDamage(1e6f, 0.f, glm::vec3(0.f));
    EXPECT_EQ(s.manager->CreatureCount, 4);
    // The 0.1 s poll sees the room, then the 0.5 s interval passes before the next spawn.
    s.Run(0.5f);
    EXPECT_EQ(s.manager->CreatureCount, 4);
    s.Run(0.2f);
    EXPECT_EQ(s.manager->CreatureCount, 5);
}

TEST(EnemyManagerTest, EnemiesMarchAttackTheBarrierAndShatterTheCrystal) {
    StageScene s;
    Trace trace;
    trace.Listen(s);
    std::vector<float> damage;
    s.bus->On<PlayerDamagedEvent>(&damage, [&](PlayerDamagedEvent& e) { damage.push_back(e.Damage); });
    // A straggler far out on its road when the crystal falls.
    auto* straggler = s.SpawnOnPath<EnemyRunner>(
        s.MakeEnemy<EnemyRunner>("Straggler", [](EnemyRunner& r) { r.MoveDuration = 400.f; }),
        s.spawns->Child(2)->GetTransform());
    s.BeginStage(1);

    // Until the first runner has walked its 4 s and waited its second, nothing hits.
    s.Run(4.9f);
    EXPECT_TRUE(damage.empty());
    EXPECT_FLOAT_EQ(s.player->Hp, 100.f);
    ASSERT_TRUE(s.RunUntil([&] { return !damage.empty(); }, 2.f));
    EXPECT_FLOAT_EQ(damage[0], 2.f);  // AttackDmg at stage 1
    EXPECT_GE(s.barrier->HitCount(), 1);
    EXPECT_GT(s.barrier->RemainingTime(0), 0.f);

    // Every runner stands at the end of its path, facing the crystal, and keeps striking.
    ASSERT_TRUE(s.RunUntil([&] { return trace.playerDefeats > 0; }, 90.f));
    EXPECT_EQ(trace.playerDefeats, 1);
    EXPECT_LE(s.player->Hp, 0.f);
    EXPECT_TRUE(s.crystal->IsDestroyed());
    EXPECT_FALSE(s.barrier->GetGameObject().ActiveSelf());  // hidden on defeat
    EXPECT_FALSE(s.healthBars->ActiveSelf());
    // The blast killed every enemy that stood at the crystal, each reporting its death.
    for (Enemy* enemy : s.LivingEnemies())
        EXPECT_GT(glm::length(enemy->GetTransform().Position()), 5.f) << enemy->GetGameObject().Name();
    EXPECT_GT(trace.gold.size(), 0u);

    // After the defeat the survivors stand still and strike no more.
    ASSERT_FALSE(straggler->Dead);
    glm::vec3 before = straggler->GetTransform().Position();
    EXPECT_FALSE(straggler->MoveTween.IsActive());
    EXPECT_FALSE(straggler->GetAnimator() && straggler->GetAnimator()->GetBool("Run"));
    size_t hits = damage.size();
    s.Run(5.f);
    EXPECT_EQ(damage.size(), hits);
    EXPECT_LT(glm::length(straggler->GetTransform().Position() - before), 1e-4f);
}

TEST(EnemyManagerTest, ClearRemainingEnemiesRemovesThemWithoutDeathReports) {
    StageScene s;
    Trace trace;
    trace.Listen(s);
    s.BeginStage(1);
    s.Run(2.f);
    int alive = s.manager->CreatureCount;
    ASSERT_GT(alive, 0);
    s.LivingEnemies()[0]->TakeDamage(0.5f, 0.f, glm::vec3(0.f));  // it now shows a health bar
    ASSERT_EQ(s.healthBars->GetTransform().ChildCount(), 1);
    s.manager->ClearRemainingEnemies();
    s.Tick();
    EXPECT_TRUE(s.LivingEnemies().empty());
    EXPECT_TRUE(trace.gold.empty());
    EXPECT_EQ(s.manager->CreatureCount, alive);  // only death reports lower it
    EXPECT_EQ(s.healthBars->GetTransform().ChildCount(), 0);
}

TEST(EnemyManagerTest, ADestroyedTowerIsRestoredWhenTheNextWaveStarts) {
    StageScene s;
    // Take the tower and bring it down before the stage: the first wave's start restores it.
    auto conquerorTemplate = s.MakeEnemy<EnemyConqueror>("Conqueror");
    engine::Transform* towerPath = s.spawns->Child(3)->GetTransform().GetChild(0);
    s.SpawnOnPath<EnemyConqueror>(conquerorTemplate, *towerPath);
    ASSERT_TRUE(s.RunUntil([&] { return s.tower->State() == TowerState::TakenOver; }, 10.f));
    s.tower->DestroyTower(0.1f);
    EXPECT_EQ(s.tower->State(), TowerState::Destroyed);

    std::vector<TowerState> atWaveStart;
    s.bus->On<WaveCommencedEvent>(&atWaveStart,
                                  [&](WaveCommencedEvent&) { atWaveStart.push_back(s.tower->State()); });
    s.BeginStage(1);
    // The event comes first, then the restore, over one second.
    ASSERT_EQ(atWaveStart.size(), 1u);
    EXPECT_EQ(atWaveStart[0], TowerState::Destroyed);
    EXPECT_EQ(s.tower->State(), TowerState::Empty);
    s.Tick();
    float mask = s.towerNeutral->GetFloat("_DissolveMaskOffset");
    EXPECT_GT(mask, 14.f);
    EXPECT_LE(mask, 15.f);
    s.Run(1.1f);
    EXPECT_FLOAT_EQ(s.towerNeutral->GetFloat("_DissolveMaskOffset"), 0.f);
}

// One run's observable history: the bus traffic, spawn places and chest kills.
std::string RunSignature(uint64_t seed) {
    StageScene s(seed);
    Trace trace;
    trace.Listen(s);
    std::ostringstream out;
    std::set<uint64_t> seen;
    Slayer slayer;
    slayer.lifetime = 1.f;
    s.EachFrame = [&] {
        for (Enemy* enemy : s.LivingEnemies())
            if (seen.insert(Slayer::Key(enemy)).second) {
                glm::vec3 p = enemy->GetTransform().Position();
                out << enemy->GetGameObject().Name() << "@" << std::lround(p.x) << "," << std::lround(p.z)
                    << ";";
            }
        slayer(s);
    };
    s.BeginStage(3);
    s.RunUntil([&] { return !trace.defeatTimes.empty(); }, 120.f);
    out << "|boss" << s.manager->SelectedBoss() << "|conq" << s.manager->ConquerorCountInStage() << "|gold";
    for (int g : trace.gold)
        out << g << ",";
    out << "|chests";
    for (int k : s.ChestKills)
        out << k << ",";
    out << "|won" << trace.defeatTimes.size();
    return out.str();
}

TEST(EnemyManagerTest, TheSameSeedGivesTheSameRun) {
    std::string first = RunSignature(7);
    EXPECT_EQ(first, RunSignature(7));
    EXPECT_NE(first, RunSignature(8));
    EXPECT_NE(first.find("|won1"), std::string::npos);
}

TEST(EnemyManagerTest, AMissingCrystalOrPathGivesALogLineAndNoCrash) {
    {
        StageScene s;
        engine::LogCapture log;
        s.manager->gameController.Reset();
        s.BeginStage(1);
        EXPECT_TRUE(log.Contains("EnemyManager: the scene has no hub crystal; the stage cannot begin"));
        EXPECT_FALSE(s.manager->StageRunning());
        s.Run(1.f);
        EXPECT_EQ(s.manager->TotalSpawned, 0);
    }
    {
        // A scene with a single spawn path: runners take it, the boss cannot spawn.
        StageScene s;
        engine::LogCapture log;
        while (s.spawns->GetTransform().ChildCount() > 1)
            s.world.DestroyImmediate(s.spawns->Child(s.spawns->GetTransform().ChildCount() - 1));
        s.manager->NextWaveDelay = 0.f;
        Slayer slayer;
        s.EachFrame = [&] { slayer(s); };
        bool won = false;
        s.bus->On<StageDefeatedEvent>(&won, [&](StageDefeatedEvent&) { won = true; });
        s.BeginStage(1);
        ASSERT_TRUE(s.RunUntil([&] { return won; }, 60.f));
        EXPECT_TRUE(log.Contains(
            "EnemyManager: the boss needs spawn path 1, but the scene has 1 spawn paths; no boss spawned"));
        EXPECT_EQ(s.manager->TotalSpawned, 24);  // no boss, and no conqueror without the group
    }
    {
        // No tower: every wave start says so and goes on.
        StageScene s;
        engine::LogCapture log;
        s.world.DestroyImmediate(&s.tower->GetGameObject());
        s.BeginStage(1);
        EXPECT_TRUE(log.Contains("EnemyManager: the scene has no enemy tower to restore"));
        s.Run(1.f);
        EXPECT_GT(s.manager->TotalSpawned, 0);
    }
}

}  // namespace
}  // namespace velmora::testing

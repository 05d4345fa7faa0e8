#include "enemies/EnemyTower.h"

#include <gtest/gtest.h>

#include <vector>

#include "enemies/StageScene.h"

namespace velmora::testing {
namespace {

// A stage-3 conqueror walking the conquerors' path into the tower, its death
// and every blow on the player counted.
struct TowerSiege {
    StageScene s;
    EnemyConqueror* conqueror = nullptr;
    int deaths = 0;
    std::vector<double> hits;
    std::vector<float> damage;

    explicit TowerSiege(std::function<void(EnemyConqueror&)> tune = {}) {
        s.bus->On<PlayerDamagedEvent>(&hits, [this](PlayerDamagedEvent& e) {
            hits.push_back(s.GameTime());
            damage.push_back(e.Damage);
        });
        auto source = s.MakeEnemy<EnemyConqueror>("Conqueror", [tune](EnemyConqueror& c) {
            c.AttackDmg = 3.f;
            c.AttackInterval = 2.f;
            if (tune) tune(c);
        });
        conqueror = s.SpawnOnPath<EnemyConqueror>(source, *s.spawns->Child(3)->GetTransform().GetChild(0), 3,
                                                  [this](glm::vec3) { ++deaths; });
    }
    bool Capture() {
        return s.RunUntil([&] { return s.tower->State() == TowerState::TakenOver; }, 10.f);
    }
    // A spell projectile thrown at the tower's body.
    void Throw(float directDamage, int layer = engine::Layers::Projectile) {
        engine::GameObject* shot = s.world.CreateGameObject("Missile");
        shot->SetLayer(layer);
        shot->GetTransform().SetPosition(StageScene::TowerPosition() + glm::vec3(-6.f, 4.f, 0.f));
        shot->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        auto* body = shot->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity({30.f, 0.f, 0.f});
        shot->AddComponent<TestProjectile>()->DirectDamage = directDamage;
    }
};

TEST(EnemyTowerTest, ALivingConquerorTakesTheEmptyTower) {
    TowerSiege t;
    ASSERT_TRUE(t.Capture());
    EnemyConqueror* c = t.conqueror;
    EXPECT_EQ(t.s.tower->Conqueror(), c);
    EXPECT_FALSE(c->GetGameObject().ActiveSelf());  // gone inside
    EXPECT_FLOAT_EQ(c->towerMaxHealth, 15.f);       // 5 x 3 + 45 / 100
    EXPECT_FLOAT_EQ(c->MaxHealth, 15.f);
    EXPECT_FLOAT_EQ(c->CurrentHealth, 15.f);
    ASSERT_NE(c->HealthBar(), nullptr);  // shown above the tower
    EXPECT_FLOAT_EQ(c->HealthBar()->FillAmount, 1.f);
    EXPECT_TRUE(t.s.tower->capturedTower->ActiveSelf());
    EXPECT_TRUE(t.s.tower->neutralTower->ActiveSelf());
    // The looks dissolve over one second while the light beam rises to 18.
    t.s.Run(1.05f);
    EXPECT_FLOAT_EQ(t.s.towerNeutral->GetFloat("_DissolveMaskOffset"), 19.f);
    EXPECT_FLOAT_EQ(t.s.towerCaptured->GetFloat("_DissolveMaskOffset"), 19.f);
    EXPECT_FLOAT_EQ(t.s.tower->lightBeamParticle->GetTransform().LocalPosition().y, 18.f);
}

TEST(EnemyTowerTest, OnlyALivingConquerorCanTakeIt) {
    {
        TowerSiege t;
        t.conqueror->CurrentHealth = 0.f;  // no health left, though not yet dead
        EXPECT_FALSE(t.Capture());
        EXPECT_EQ(t.s.tower->State(), TowerState::Empty);
        EXPECT_TRUE(t.conqueror->GetGameObject().ActiveSelf());
    }
    {
        // A runner walking the same road is no conqueror.
        StageScene s;
        s.SpawnOnPath<EnemyRunner>(s.MakeEnemy<EnemyRunner>("Runner"),
                                   *s.spawns->Child(3)->GetTransform().GetChild(0));
        s.Run(6.f);
        EXPECT_EQ(s.tower->State(), TowerState::Empty);
    }
}

TEST(EnemyTowerTest, TheBatteryFiresEveryAttackIntervalAndEachShotLandsASecondLater) {
    TowerSiege t;
    ASSERT_TRUE(t.Capture());
    double captured = t.s.GameTime();
    t.s.Run(7.5f);
    // The beam rises for 1 s, then a shot every 2 s, each landing after its 1 s flight.
    ASSERT_GE(t.hits.size(), 3u);
    EXPECT_NEAR(t.hits[0] - captured, 2.0, 4 * FRAME);
    for (size_t i = 1; i < t.hits.size(); ++i)
        EXPECT_NEAR(t.hits[i] - t.hits[i - 1], 2.0, 3 * FRAME);
    for (float d : t.damage)
        EXPECT_FLOAT_EQ(d, 3.f * 1.1f * 1.1f * 1.1f);  // the conqueror's damage at stage 3
    EXPECT_FLOAT_EQ(t.s.player->Hp, 100.f - static_cast<float>(t.hits.size()) * t.damage[0]);
    // Each shot flashes the shield once (the conqueror inside strikes nothing itself).
    EXPECT_EQ(t.s.barrier->HitCount(), static_cast<int>(t.hits.size()) % Barrier::SLOT_COUNT);
}

TEST(EnemyTowerTest, SpellHitsWearItDownAndTheOneThatEmptiesItBringsItDown) {
    TowerSiege t;
    ASSERT_TRUE(t.Capture());
    t.s.Run(1.f);
    t.Throw(10.f);
    ASSERT_TRUE(t.s.RunUntil([&] { return t.conqueror->CurrentHealth < 15.f; }, 2.f));
    EXPECT_FLOAT_EQ(t.conqueror->CurrentHealth, 5.f);
    EXPECT_FLOAT_EQ(t.conqueror->HealthBar()->FillAmount, 5.f / 15.f);
    EXPECT_EQ(t.s.tower->State(), TowerState::TakenOver);

    // A hit by something that is no spell projectile does nothing.
    t.Throw(10.f, engine::Layers::Default);
    t.s.Run(1.f);
    EXPECT_FLOAT_EQ(t.conqueror->CurrentHealth, 5.f);

    // Exactly the remaining health brings the tower down and the conqueror dies in the fall.
    t.Throw(5.f);
    ASSERT_TRUE(t.s.RunUntil([&] { return t.s.tower->State() == TowerState::Destroyed; }, 2.f));
    EXPECT_TRUE(t.conqueror->GetGameObject().ActiveSelf());
    EXPECT_TRUE(t.conqueror->Dead);
    EXPECT_EQ(t.deaths, 1);
    EXPECT_TRUE(t.s.tower->smokeParticle->ActiveSelf());
    EXPECT_FALSE(t.s.tower->neutralTower->ActiveSelf());
    // The ruin sinks 20 units over 3 s, and the battery is silent.
    size_t hits = t.hits.size();
    t.s.Run(3.1f);
    EXPECT_NEAR(t.s.tower->capturedTower->GetTransform().LocalPosition().y, -20.f, 1e-3f);
    t.s.Run(3.f);
    EXPECT_LE(t.hits.size(), hits + 1);  // at most a shot already in the air

    t.s.tower->RestoreTower(1.f);
    EXPECT_EQ(t.s.tower->State(), TowerState::Empty);
    EXPECT_TRUE(t.s.tower->neutralTower->ActiveSelf());
    EXPECT_FALSE(t.s.tower->capturedTower->ActiveSelf());
}

TEST(EnemyTowerTest, TransitionsActOnlyFromTheirStartingState) {
    TowerSiege t;
    t.s.tower->RestoreTower(1.f);  // not destroyed: nothing
    t.s.tower->DestroyTower(1.f);  // not taken: nothing
    EXPECT_EQ(t.s.tower->State(), TowerState::Empty);
    ASSERT_TRUE(t.Capture());
    t.s.tower->CaptureTower(1.f);
    t.s.tower->RestoreTower(1.f);
    EXPECT_EQ(t.s.tower->State(), TowerState::TakenOver);
}

TEST(EnemyTowerTest, ThePlayersDefeatSilencesTheBattery) {
    TowerSiege t;
    ASSERT_TRUE(t.Capture());
    ASSERT_TRUE(t.s.RunUntil([&] { return !t.hits.empty(); }, 4.f));
    t.s.bus->Trigger(PlayerDefeatedEvent{});
    size_t hits = t.hits.size();
    t.s.Run(8.f);
    EXPECT_LE(t.hits.size(), hits + 1);  // a shot already in the air still lands
}

}  // namespace
}  // namespace velmora::testing

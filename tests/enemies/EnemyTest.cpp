/*
 * Runs enemies on a StageScene and checks them from outside: a test spawns one, strikes it with
 * TakeDamage, advances frames and then reads its health, materials, ragdoll or events. The stage
 * rules for damage and health need no scene and are tested on bare enemy objects. OneEnemy gathers
 * the two reports the tests count, deaths through the spawn callback and blows on the player
 * through the event bus. Timed tests add up successive Run calls, so changing one duration shifts
 * the moments checked after it.
 */
#include "enemies/Enemy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/CreatureDissolver.h"
#include "enemies/StageScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace velmora::testing {
namespace {

// One runner on a five-waypoint road ending 3 units before the crystal, its
// deaths counted.
struct OneEnemy {
    // Declared first because the road's initializer calls it; being destroyed last, it also
    // outlives the vectors its callbacks write to.
    StageScene s;
    engine::GameObject* road = s.MakePath("Road", nullptr, 0.f, 5, 3.f);
    std::vector<glm::vec3> deaths;
    std::vector<float> hits;

    OneEnemy() {
        // The handler captures this, as does the death callback in Spawn, so a OneEnemy must stay
        // where it was built and not be copied or moved.
        s.bus->On<PlayerDamagedEvent>(&hits, [this](PlayerDamagedEvent& e) { hits.push_back(e.Damage); });
    }
    // Spawns at stage 1. The tune function runs while the template is built, before SpawnOnPath
    // derives health and damage from the stage, so it can change what those start from.
    template <class T = EnemyRunner>
    T* Spawn(std::function<void(T&)> tune = {}, bool limbs = true) {
        return s.SpawnOnPath<T>(s.MakeEnemy<T>("Test", tune, limbs), road->GetTransform(), 1,
                                [this](glm::vec3 p) { deaths.push_back(p); });
    }
};

TEST(EnemyTest, DamageCompoundsFromStageTwoAndHealthFollowsEachKindsRule) {
    struct DmgCase {
        int stage;
        float expected;
    };
    // Stage 2 takes two factors of 1.1 at once, so the expected damage goes 2, 2.42, 2.662. A new
    // enemy per case keeps one case from starting with damage another has already raised.
    for (DmgCase c : {DmgCase{1, 2.f}, DmgCase{2, 2.f * 1.1f * 1.1f}, DmgCase{3, 2.f * 1.1f * 1.1f * 1.1f}}) {
        EnemyRunner enemy;
        enemy.SetDmg(c.stage);
        EXPECT_NEAR(enemy.AttackDmg, c.expected, 1e-5f) << "stage " << c.stage;
    }

    struct HpCase {
        float first, second;
        int stage;
        float walker, boss;
    };
    // The expected boss values equal first x stage + second x stage squared / 100: 2 x 5 + 0.5 x
    // 0.25 = 10.125, and 400 + 25 = 425. For the walker the second multiplier lowers the result,
    // 400 - 250 = 150, and the middle case expects a whole 8 where 10 - 2.5 would give 7.5.
    for (HpCase c : {HpCase{3.f, 0.f, 4, 12.f, 12.f}, HpCase{2.f, 0.5f, 5, 8.f, 10.125f},
                     HpCase{40.f, 25.f, 10, 150.f, 425.f}}) {
        EnemyRunner walker;
        walker.PerStageHpMultiplier = c.first;
        walker.PerStageSecondHpMultiplier = c.second;
        walker.SetMaxHealth(c.stage);
        EXPECT_FLOAT_EQ(walker.MaxHealth, c.walker);
        EXPECT_FLOAT_EQ(walker.CurrentHealth, c.walker);
        EnemyBoss boss;
        boss.PerStageHpMultiplier = c.first;
        boss.PerStageSecondHpMultiplier = c.second;
        boss.SetMaxHealth(c.stage);
        EXPECT_FLOAT_EQ(boss.MaxHealth, c.boss);
    }

    struct TowerCase {
        int stage;
        float health;
    };
    // The expected values are 5 x stage plus the whole part of 5 x stage squared / 100. Stage 7
    // gives 35 + 245 / 100, so 37; stage 1 adds nothing yet.
    for (TowerCase c : {TowerCase{1, 5.f}, TowerCase{7, 37.f}, TowerCase{10, 55.f}, TowerCase{20, 120.f}}) {
        EnemyConqueror conqueror;
        conqueror.SetMaxHealth(c.stage);
        EXPECT_FLOAT_EQ(conqueror.towerMaxHealth, c.health) << "stage " << c.stage;
        EXPECT_FLOAT_EQ(conqueror.MaxHealth, static_cast<float>(c.stage));  // walking: the base rule
    }
}

TEST(EnemyTest, CheckpointOffsetsSpreadOverADiscOfRadiusOneAndAHalf) {
    OneEnemy t;
    Enemy* enemy = t.Spawn();
    float widest = 0.f;
    // Many samples are needed for the lower bound below: the upper bound alone would also pass if
    // the offset were always zero.
    for (int i = 0; i < 500; ++i) {
        glm::vec3 p = enemy->CalcCheckPointOffsetPos({10.f, 2.f, -4.f});
        EXPECT_FLOAT_EQ(p.y, 2.f);
        float r = std::hypot(p.x - 10.f, p.z + 4.f);
        EXPECT_LE(r, 1.5f + 1e-5f);
        widest = std::max(widest, r);
    }
    EXPECT_GT(widest, 1.2f);
}

TEST(EnemyTest, AHitThatLeavesExactlyNothingKillsOnceAndThrowsTheRagdoll) {
    OneEnemy t;
    Enemy* enemy = t.Spawn();
    // Lets the enemy start up. The template sets neither a kinematic limb body nor a disabled limb
    // collider, so the state checked next is the enemy's own doing.
    t.s.Run(0.5f);
    auto* own = enemy->GetGameObject().GetComponent<engine::Collider>();
    auto limbs = enemy->GetGameObject().Child(0)->GetComponents<engine::Rigidbody>();
    ASSERT_EQ(limbs.size(), 1u);
    EXPECT_TRUE(limbs[0]->IsKinematic());
    EXPECT_FALSE(enemy->GetGameObject().Child(0)->GetComponent<engine::Collider>()->Enabled());

    // Leaves exactly 0.25, so the next hit lands on zero and not below it. A death test that
    // required negative health would fail here.
    enemy->TakeDamage(enemy->CurrentHealth - 0.25f, 10.f, glm::vec3(0.f));
    EXPECT_FALSE(enemy->Dead);
    enemy->TakeDamage(0.25f, 80.f, enemy->GetTransform().Position() + glm::vec3(0.f, 0.f, 1.f));
    EXPECT_TRUE(enemy->Dead);
    ASSERT_EQ(t.deaths.size(), 1u);
    EXPECT_LT(glm::length(t.deaths[0] - enemy->GetTransform().Position()), 1e-4f);
    EXPECT_FALSE(enemy->MoveTween.IsActive());
    EXPECT_FALSE(enemy->GetAnimator()->Enabled());
    EXPECT_FALSE(own->Enabled());
    EXPECT_FALSE(limbs[0]->IsKinematic());
    EXPECT_TRUE(enemy->GetGameObject().Child(0)->GetComponent<engine::Collider>()->Enabled());

    // A corpse still takes damage, but dies only once.
    enemy->TakeDamage(30.f, 0.f, glm::vec3(0.f));
    // The fatal hit left exactly 0, so -30 shows that health is not clamped after death.
    EXPECT_FLOAT_EQ(enemy->CurrentHealth, -30.f);
    EXPECT_EQ(t.deaths.size(), 1u);

    // Thrown away from the blow, and pulled down by gravity from then on.
    glm::vec3 source = enemy->GetTransform().Position() + glm::vec3(0.f, 0.f, 1.f);
    glm::vec3 start = limbs[0]->GetTransform().Position();
    t.s.Run(0.1f);
    // More than 0.5 units further away after 0.1 s means an average of over 5 units a second,
    // which a limb merely dropping would not reach.
    EXPECT_GT(glm::length(limbs[0]->GetTransform().Position() - source), glm::length(start - source) + 0.5f);
    float rising = limbs[0]->Velocity().y;
    t.s.Run(1.f);
    // One second of free fall takes 9.81 off the vertical speed. The stage has no floor to stop
    // the limb, and the tolerance of 1 leaves room for small disturbances.
    EXPECT_NEAR(limbs[0]->Velocity().y, rising - 9.81f, 1.f);
}

TEST(EnemyTest, WithoutLimbsItDiesWhereItStandsAndKeepsItsCollider) {
    OneEnemy t;
    Enemy* enemy = t.Spawn<EnemyRunner>({}, false);
    enemy->TakeDamage(1000.f, 200.f, glm::vec3(0.f));
    EXPECT_TRUE(enemy->Dead);
    EXPECT_TRUE(enemy->GetGameObject().GetComponent<engine::Collider>()->Enabled());
    EXPECT_EQ(t.deaths.size(), 1u);
}

TEST(EnemyTest, TheHealthBarAppearsAtTheFirstHitAndGoesWithTheDeath) {
    OneEnemy t;
    Enemy* enemy = t.Spawn();
    // Fixes the health at 40 so that the fill is easy to follow: a hit of 10 leaves 30 / 40 =
    // 0.75, and the later hit of 30 kills exactly.
    enemy->MaxHealth = enemy->CurrentHealth = 40.f;
    t.s.Tick();
    EXPECT_EQ(enemy->HealthBar(), nullptr);
    EXPECT_EQ(t.s.healthBars->GetTransform().ChildCount(), 0);

    enemy->TakeDamage(10.f, 0.f, glm::vec3(0.f));
    ASSERT_NE(enemy->HealthBar(), nullptr);
    EXPECT_FLOAT_EQ(enemy->HealthBar()->FillAmount, 0.75f);
    // HealthBar() gives the filled image, which is a child of the bar; the bar's root is what
    // hangs under the canvas and moves.
    engine::GameObject* bar = &enemy->HealthBar()->GetTransform().Parent()->GetGameObject();
    EXPECT_EQ(bar->GetTransform().Parent(), &t.s.healthBars->GetTransform());
    // It follows the enemy on the screen.
    t.s.Tick();
    glm::vec3 screen = t.s.camera->WorldToScreenPoint(enemy->GetTransform().Position() +
                                                      enemy->GetTransform().Up() * enemy->healthBarYOffset);
    glm::vec2 placed = bar->GetComponent<engine::RectTransform>()->ScreenPosition();
    EXPECT_NEAR(placed.x, screen.x, 1.f);
    EXPECT_NEAR(placed.y, screen.y, 1.f);

    enemy->TakeDamage(30.f, 0.f, glm::vec3(0.f));
    t.s.Tick();
    EXPECT_EQ(t.s.healthBars->GetTransform().ChildCount(), 0);
}

TEST(EnemyTest, TheHitFlashNeverLosesTheRenderersOwnMaterial) {
    OneEnemy t;
    Enemy* enemy = t.Spawn();
    auto* renderer = enemy->GetGameObject().GetComponent<engine::MeshRenderer>();
    auto own = renderer->SharedMaterial();
    enemy->TakeDamage(1.f, 0.f, glm::vec3(0.f));
    t.s.Tick();
    EXPECT_EQ(renderer->SharedMaterial(), t.s.hitFlash);
    // Short enough that the second hit falls within the first flash. If that hit took the flash
    // material for the renderer's own, the last check of this part would find the flash still
    // there.
    t.s.Run(0.1f);
    enemy->TakeDamage(1.f, 0.f, glm::vec3(0.f));  // the first flash is finished first
    t.s.Tick();
    EXPECT_EQ(renderer->SharedMaterial(), t.s.hitFlash);
    t.s.Run(0.25f);
    EXPECT_EQ(renderer->SharedMaterial(), own);

    // It runs on real time, so it also ends while the game is paused.
    t.s.world.GetTime().SetTimeScale(0.f);
    enemy->TakeDamage(1.f, 0.f, glm::vec3(0.f));
    t.s.Tick();
    EXPECT_EQ(renderer->SharedMaterial(), t.s.hitFlash);
    t.s.Run(0.25f);
    EXPECT_EQ(renderer->SharedMaterial(), own);
}

TEST(EnemyTest, ACorpseDissolvesThreeSecondsAfterDeathAndIsGoneAfterSix) {
    OneEnemy t;
    Enemy* enemy = t.Spawn();
    // A handle and not a pointer, because it can still be tested once the object has been
    // destroyed.
    engine::Handle<engine::GameObject> body(&enemy->GetGameObject());
    auto* renderer = enemy->GetGameObject().GetComponent<engine::MeshRenderer>();
    enemy->TakeDamage(1000.f, 0.f, glm::vec3(0.f));
    t.s.Run(2.9f);
    EXPECT_EQ(body->GetComponent<CreatureDissolver>(), nullptr);
    t.s.Run(0.2f);
    auto* dissolver = body->GetComponent<CreatureDissolver>();
    ASSERT_NE(dissolver, nullptr);
    // One material is expected because the creature has a single renderer, on its root; the limbs
    // have none.
    ASSERT_EQ(dissolver->DissolveMaterials().size(), 1u);
    EXPECT_EQ(renderer->SharedMaterial(), dissolver->DissolveMaterials()[0]);
    t.s.Run(1.1f);
    EXPECT_FLOAT_EQ(dissolver->DissolveMaterials()[0]->GetFloat("_DissolveMaskOffset"), -6.f);
    // The runs add up to 5.9 s after death here and to 6.2 s after the next one, on either side of
    // the removal at 6 s.
    t.s.Run(1.7f);
    EXPECT_TRUE(body);
    t.s.Run(0.3f);
    EXPECT_FALSE(body);
}

TEST(EnemyTest, WithoutTheDissolveMaterialTheCorpseIsStillRemovedOnTime) {
    OneEnemy t;
    // Has to follow the scene's construction, which registers the dissolve material, and come
    // before the death that would look for it.
    Resources::Clear();
    Enemy* enemy = t.Spawn();
    engine::Handle<engine::GameObject> body(&enemy->GetGameObject());
    auto own = enemy->GetGameObject().GetComponent<engine::MeshRenderer>()->SharedMaterial();
    enemy->TakeDamage(1000.f, 0.f, glm::vec3(0.f));
    // At 4 s a dissolve would already have replaced the material, since it starts at 3 s, so
    // finding the original here means none began.
    t.s.Run(4.f);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->GetComponent<engine::MeshRenderer>()->SharedMaterial(), own);
    t.s.Run(2.1f);
    EXPECT_FALSE(body);
}

TEST(EnemyTest, DestroySelfRemovesAtOnceWithoutAReport) {
    OneEnemy t;
    Enemy* enemy = t.Spawn();
    engine::Handle<engine::GameObject> body(&enemy->GetGameObject());
    enemy->DestroySelf();
    t.s.Tick();
    EXPECT_FALSE(body);
    EXPECT_TRUE(t.deaths.empty());
}

// When the kill lands relative to the runner's attack: it arrives at 4 s, its
// first attack starts at 5 s and hits at 5.5 s.
TEST(EnemyTest, AKillBeforeTheBlowLandsCancelsIt) {
    struct Case {
        float killAt;
        size_t hits;
    };
    // The kills fall before the attack starts, between its start and its blow, and after the blow.
    // The 4 s that follow give a blow not cancelled time to show up in the count.
    for (Case c : {Case{4.5f, 0u}, Case{5.2f, 0u}, Case{5.7f, 1u}}) {
        OneEnemy t;
        Enemy* enemy = t.Spawn();
        t.s.Run(c.killAt);
        enemy->TakeDamage(1000.f, 0.f, glm::vec3(0.f));
        t.s.Run(4.f);
        EXPECT_EQ(t.hits.size(), c.hits) << "killed at " << c.killAt;
    }
}

TEST(EnemyTest, ThePlayersDefeatStopsEveryoneButABlowAlreadyOnItsWay) {
    OneEnemy t;
    // At 100 s for the whole road this one is still walking when the player is defeated, while the
    // other has long arrived.
    Enemy* walker = t.Spawn<EnemyRunner>([](EnemyRunner& r) { r.MoveDuration = 100.f; });
    Enemy* striker = t.Spawn<EnemyRunner>([](EnemyRunner& r) { r.MoveDuration = 1.f; });
    t.s.Run(2.f);  // the striker stands at the crystal; its first attack starts at about 1 + 1 s
    // An active AnimDelayTween marks the gap between the start of the attack and its blow, which
    // is the moment the defeat has to fall into.
    ASSERT_TRUE(t.s.RunUntil([&] { return striker->AnimDelayTween.IsActive(); }, 2.f));
    t.s.bus->Trigger(PlayerDefeatedEvent{});
    // Read after the trigger and before any frame, so the walker must stop within the event itself
    // to pass the position check.
    glm::vec3 at = walker->GetTransform().Position();
    t.s.Run(6.f);
    EXPECT_EQ(t.hits.size(), 1u);  // the blow under way landed; nothing after
    EXPECT_LT(glm::length(walker->GetTransform().Position() - at), 1e-4f);
    EXPECT_FALSE(walker->GetAnimator()->GetBool("Run"));
}

}  // namespace
}  // namespace velmora::testing

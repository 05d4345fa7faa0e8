// The enemy templates: each race the spawner names is there, of the right
// kind, with its own collider, limbs that can fall as a ragdoll, and an
// animator that runs and attacks on the spawner's cues.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/templates/EnemySettings.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBoss.h"
#include "enemies/EnemyConqueror.h"
#include "enemies/EnemyExploder.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyRunner.h"
#include "enemies/EnemyShooter.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Graphic.h"
#include "tests/content/ContentWorld.h"

namespace velmora::testing {
namespace {

constexpr float FRAME = 1.f / 60.f;
const char* const LIMBS[] = {"Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"};

// The waves reference points into content, so content has to be declared first: members are built
// in the order of their declaration. GoogleTest makes a new fixture for each test, so creatures
// left in the world by one test do not reach the next.
class EnemyTemplates : public ::testing::Test {
protected:
    EnemyTemplates() : waves(*content.Find("EnemyManager")->GetComponent<EnemyManager>()) {}
    // Builds the creature through the gameplay scene's container, not through the spawner, and
    // runs no frame. Whatever the spawner would hand over, such as the hit material, a test has to
    // set itself.
    engine::GameObject* Spawn(const engine::Template& source) {
        engine::GameObject* enemy = content.Services().Instantiate(source, nullptr);
        enemy->GetTransform().SetPosition({0.f, 0.f, 30.f});
        return enemy;
    }

    ContentWorld content;
    EnemyManager& waves;
};

// The list sizes are asserted first because the lines below index the lists without a bounds
// check; a missing race then ends the test instead of reading past the end.
TEST_F(EnemyTemplates, RacesAreOfTheKindsTheSpawnerExpects) {
    ASSERT_EQ(waves.runnerRacesToSpawn.size(), 3u);
    ASSERT_EQ(waves.shooterRacesToSpawn.size(), 2u);
    ASSERT_EQ(waves.bossRacesToSpawn.size(), 2u);
    ASSERT_EQ(waves.conquerorRacesToSpawn.size(), 1u);
    EXPECT_EQ(waves.bossRacesToSpawn[1].RaceVariants.size(), 2u);

    // Every call spawns another creature, so two calls for the same race give two separate
    // objects. A variant that is not there throws from at() and fails the test.
    auto kind = [&](const Race& race, size_t variant = 0) { return Spawn(race.RaceVariants.at(variant)); };
    EXPECT_NE(kind(waves.runnerRacesToSpawn[0])->GetComponent<EnemyRunner>(), nullptr);
    EXPECT_NE(kind(waves.runnerRacesToSpawn[1])->GetComponent<EnemyRunner>(), nullptr);
    EXPECT_NE(kind(waves.runnerRacesToSpawn[2])->GetComponent<EnemyExploder>(), nullptr);
    auto* archer = kind(waves.shooterRacesToSpawn[0])->GetComponent<EnemyShooter>();
    auto* mage = kind(waves.shooterRacesToSpawn[1])->GetComponent<EnemyShooter>();
    ASSERT_TRUE(archer && mage);
    EXPECT_FALSE(archer->isBeam);
    EXPECT_TRUE(mage->isBeam);
    EXPECT_TRUE(archer->projectileTemplate && archer->impactTemplate && mage->beamSourceTemplate);
    EXPECT_NE(kind(waves.bossRacesToSpawn[0])->GetComponent<EnemyBoss>(), nullptr);
    EXPECT_NE(kind(waves.bossRacesToSpawn[1], 0)->GetComponent<EnemyBoss>(), nullptr);
    EXPECT_NE(kind(waves.bossRacesToSpawn[1], 1)->GetComponent<EnemyBoss>(), nullptr);
    EXPECT_NE(kind(waves.conquerorRacesToSpawn[0])->GetComponent<EnemyConqueror>(), nullptr);
    // The beam is a line of two points the mage stretches; the exploder has its blast.
    engine::GameObject* beam = content.Services().Instantiate(mage->projectileTemplate, nullptr);
    EXPECT_NE(beam->GetComponent<engine::LineRenderer>(), nullptr);
    EXPECT_TRUE(kind(waves.runnerRacesToSpawn[2])->GetComponent<EnemyExploder>()->impactTemplate);
}

TEST_F(EnemyTemplates, EveryRaceHasItsOwnColliderAndRagdollLimbs) {
    // Gathers all variants of all races. The nine are three runners, two shooters, three bosses
    // (one ogre-style entry of one variant and one of two) and one conqueror.
    std::vector<engine::Template> all;
    for (auto* races : {&waves.runnerRacesToSpawn, &waves.shooterRacesToSpawn, &waves.bossRacesToSpawn,
                        &waves.conquerorRacesToSpawn})
        for (const Race& race : *races)
            all.insert(all.end(), race.RaceVariants.begin(), race.RaceVariants.end());
    ASSERT_EQ(all.size(), 9u);
    for (const engine::Template& source : all) {
        engine::GameObject* enemy = Spawn(source);
        SCOPED_TRACE(source.Name());
        EXPECT_TRUE(enemy->CompareTag("Enemy"));
        EXPECT_EQ(enemy->Layer(), engine::Layers::Creature);
        auto colliders = enemy->GetComponents<engine::Collider>();
        ASSERT_FALSE(colliders.empty());
        // Only the first collider on the root is looked at: it has to be the capsule and be
        // switched on, while the limbs' own colliders start switched off.
        EXPECT_NE(dynamic_cast<engine::CapsuleCollider*>(colliders.front()), nullptr);
        EXPECT_TRUE(colliders.front()->Enabled());
        auto* body = enemy->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsKinematic());
        for (const char* name : LIMBS) {
            engine::Transform* limb = enemy->GetTransform().Find(name);
            ASSERT_NE(limb, nullptr) << name;
            engine::GameObject& part = limb->GetGameObject();
            auto* limbBody = part.GetComponent<engine::Rigidbody>();
            auto* limbCollider = part.GetComponent<engine::Collider>();
            ASSERT_TRUE(limbBody && limbCollider) << name;
            EXPECT_TRUE(limbBody->IsKinematic()) << name;
            EXPECT_FALSE(limbCollider->Enabled()) << name << " is off until the creature dies";
            EXPECT_EQ(part.Layer(), engine::Layers::Creature);
        }
        EXPECT_NE(enemy->GetComponentInChildren<engine::MeshRenderer>(), nullptr);
        // Each creature is given up before the next is spawned, since Spawn puts them all at the
        // same place.
        enemy->GetWorld().Destroy(enemy);
    }
}

// The parts' materials are noted before the hit and compared by pointer afterwards, so a copy that
// merely looks the same would fail.
TEST_F(EnemyTemplates, AHitFlashesTheWholeBodyAndGivesEveryPartItsOwnLookBack) {
    ASSERT_TRUE(waves.hitMaterial);
    for (const Race* race :
         {&waves.runnerRacesToSpawn[0], &waves.shooterRacesToSpawn[0], &waves.bossRacesToSpawn[0]}) {
        engine::GameObject* creature = Spawn(race->RaceVariants[0]);
        SCOPED_TRACE(creature->Name());
        auto* enemy = creature->GetComponent<Enemy>();
        // Spawn goes past the EnemyManager, so the flash material is set by hand here.
        enemy->HitMaterial = waves.hitMaterial;
        content.world.Tick(FRAME);
        std::vector<engine::MeshRenderer*> body = creature->GetComponentsInChildren<engine::MeshRenderer>();
        ASSERT_GE(body.size(), 6u) << "a body of limbs";
        std::vector<std::shared_ptr<engine::Material>> own;
        for (engine::MeshRenderer* part : body)
            own.push_back(part->SharedMaterial());

        // The damage is tiny beside the 1000 that kills the spearman in the ragdoll test: this hit
        // is there for its flash alone.
        enemy->TakeDamage(0.01f, 0.f, glm::vec3(0.f));
        content.world.Tick(FRAME);
        for (engine::MeshRenderer* part : body)
            EXPECT_EQ(part->SharedMaterial(), waves.hitMaterial) << part->GetGameObject().Name();
        // Twenty frames of 1/60 s are a third of a second; the flash must be over by then.
        for (int i = 0; i < 20; ++i)
            content.world.Tick(FRAME);
        for (size_t i = 0; i < body.size(); ++i)
            EXPECT_EQ(body[i]->SharedMaterial(), own[i]) << body[i]->GetGameObject().Name();
        creature->GetWorld().Destroy(creature);
    }
}

// The animator is stepped by hand and the world never ticks, so the state changes come from the
// flag, the trigger and the time given to Step alone.
TEST_F(EnemyTemplates, AnimatorRunsOnTheFlagAndStrikesOnTheTrigger) {
    engine::GameObject* spearman = Spawn(waves.runnerRacesToSpawn[0].RaceVariants[0]);
    auto* animator = spearman->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->IsInState("Idle"));
    engine::Transform& leg = *spearman->GetTransform().Find("LegL");
    animator->SetBool("Run", true);
    animator->Step(0.15f);
    EXPECT_TRUE(animator->IsInState("Run"));
    // At 0.15 s the leg may be swung forward or back, so only the size of the angle counts.
    EXPECT_GT(std::abs(leg.LocalEulerAngles().x), 10.f) << "the legs swing while running";
    animator->SetTrigger("Attack");
    animator->Step(0.1f);
    EXPECT_TRUE(animator->IsInState("Attack"));
    // With the 0.1 s before it, this makes 1.1 s since the trigger. The strike has to end by
    // itself, as nothing resets it.
    animator->Step(1.f);
    EXPECT_FALSE(animator->IsInState("Attack"));
}

// The head's height is read after one frame, while the spearman still stands, and again once the
// body has had time to fall. It must drop by more than half a unit yet stay above -1, which
// catches both a body that stays upright and one that falls through the road.
TEST_F(EnemyTemplates, AKilledSpearmanFallsAsARagdoll) {
    engine::GameObject* spearman = Spawn(waves.runnerRacesToSpawn[0].RaceVariants[0]);
    spearman->GetTransform().SetPosition({0.f, 0.5f, 30.f});  // on the middle road
    content.world.Tick(FRAME);
    auto* enemy = spearman->GetComponent<Enemy>();
    engine::Transform& head = *spearman->GetTransform().Find("Head");
    float standing = head.Position().y;
    // The hit lands one unit above the feet and one unit along z, off the body's axis. Death and
    // the root collider's switching off are checked before another frame runs, so both must happen
    // within this call.
    enemy->TakeDamage(1000.f, 50.f, spearman->GetTransform().Position() + glm::vec3(0.f, 1.f, 1.f));
    EXPECT_TRUE(enemy->Dead);
    EXPECT_FALSE(spearman->GetComponents<engine::Collider>().front()->Enabled());
    // 120 frames of 1/60 s give the limbs two seconds to fall.
    for (int i = 0; i < 120; ++i)
        content.world.Tick(FRAME);
    EXPECT_LT(head.Position().y, standing - 0.5f) << "the head should have come down";
    EXPECT_GT(head.Position().y, -1.f) << "the body lies on the ground, not under it";
}

// The fill is reached as child 0 of the bar, so the order of the template's children matters: a
// new child put before it would break this.
TEST_F(EnemyTemplates, HealthBarsFillTheirFirstChild) {
    engine::GameObject* bar =
        waves.healthBarTemplate.Build(content.world, &waves.healthBarsCanvas->GetTransform());
    ASSERT_NE(bar->Child(0), nullptr);
    auto* fill = bar->Child(0)->GetComponent<engine::Image>();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->Type, engine::ImageTypeEnum::Filled);
}

// Where an enemy's health bar sits against its head, in world units.
struct BarAndHead {
    float AboveHead = 0.f;   // from the top of the head up to the bar
    float HeadHeight = 0.f;  // horns and ears included
};

// Works in world heights. With the head's top at 2.0, its bottom at 1.5 and the bar at 2.2, the
// result is 0.2 above a head 0.5 tall; a negative first value means the bar sits below the top.
// Without a head both values are zero, which also fails the callers' check that the bar is above
// it.
BarAndHead Measure(engine::GameObject& enemy) {
    engine::GameObject* head = nullptr;
    // Looks at direct children only and stops at the first one named Head.
    for (int i = 0; i < enemy.GetTransform().ChildCount() && !head; ++i)
        if (enemy.GetTransform().GetChild(i)->GetGameObject().Name() == "Head")
            head = &enemy.GetTransform().GetChild(i)->GetGameObject();
    EXPECT_NE(head, nullptr) << enemy.Name();
    if (!head) return {};
    const engine::Bounds& box = head->GetComponent<engine::MeshRenderer>()->Mesh->GetBounds();
    // The starting values lie far outside real heights, so the first corner replaces both.
    float top = -1e9f, bottom = 1e9f;
    for (float x : {box.Min.x, box.Max.x})
        for (float y : {box.Min.y, box.Max.y})
            for (float z : {box.Min.z, box.Max.z}) {
                // All eight corners are taken to world space because a turned or scaled head can
                // have any of them highest.
                const float height = head->GetTransform().TransformPoint({x, y, z}).y;
                top = std::max(top, height);
                bottom = std::min(bottom, height);
            }
    // The offset is added to the root's height as it is, without the body's scale, so a creature
    // made larger needs a larger offset too.
    const float bar = enemy.GetTransform().Position().y + enemy.GetComponent<Enemy>()->healthBarYOffset;
    return {bar - top, top - bottom};
}

// Every race's bar floats just above its head, as the spearman's does: never
// further above it than the head is tall, whatever the size of the body.
TEST_F(EnemyTemplates, HealthBarsSitJustAboveTheHeadAtEverySize) {
    // The spearman is the yardstick named in the failure messages, so its own bar is checked first
    // and the test stops if that is wrong.
    const BarAndHead spearman = Measure(*Spawn(waves.runnerRacesToSpawn[0].RaceVariants.at(0)));
    ASSERT_GT(spearman.AboveHead, 0.f);
    ASSERT_LT(spearman.AboveHead, spearman.HeadHeight);
    // Holds pointers into the manager's lists, which must not change while the loop below runs.
    std::vector<std::pair<const Race*, size_t>> races;
    for (const auto* list : {&waves.runnerRacesToSpawn, &waves.shooterRacesToSpawn, &waves.bossRacesToSpawn,
                             &waves.conquerorRacesToSpawn})
        for (const Race& race : *list)
            for (size_t v = 0; v < race.RaceVariants.size(); ++v)
                races.emplace_back(&race, v);
    for (auto [race, variant] : races) {
        engine::GameObject* enemy = Spawn(race->RaceVariants.at(variant));
        const BarAndHead at = Measure(*enemy);
        EXPECT_GT(at.AboveHead, 0.f) << enemy->Name() << ": the bar should clear the head";
        EXPECT_LT(at.AboveHead, at.HeadHeight)
            << enemy->Name() << ": the bar floats " << at.AboveHead << " units above a head " << at.HeadHeight
            << " tall (the spearman's: " << spearman.AboveHead << " above " << spearman.HeadHeight << ")";
    }
}

TEST(EnemySettings, BossesAreTougherThanTheirEscort) {
    // Stage 10 health by the two rules.
    auto walker = [](const EnemySettings& s, float stage) {
        return s.PerStageHpMultiplier * stage - std::floor(s.PerStageSecondHpMultiplier * stage);
    };
    // Here the second part is added and grows with the square of the stage. With multipliers 10
    // and 20, stage 10 gives 100 + 20 * 100 / 100 = 120.
    auto boss = [](const EnemySettings& s, float stage) {
        return s.PerStageHpMultiplier * stage + s.PerStageSecondHpMultiplier * stage * stage / 100.f;
    };
    for (const EnemySettings& b :
         {enemy_settings::OGRE, enemy_settings::WARLORD, enemy_settings::FROST_WARLORD})
        for (const EnemySettings& w :
             {enemy_settings::SPEARMAN, enemy_settings::SWORDSMAN, enemy_settings::GRUNT,
              enemy_settings::ARCHER, enemy_settings::MAGE, enemy_settings::CONQUEROR}) {
            // Holds for each of the 18 pairs, so the weakest boss must beat five times the
            // toughest of the others at stage 10. The check below it makes sure that the part
            // taken off never eats up a creature's health at stage 1.
            EXPECT_GT(boss(b, 10.f), 5.f * walker(w, 10.f)) << b.Name << " against " << w.Name;
            EXPECT_GT(walker(w, 1.f), 0.f) << w.Name;
        }
}

}  // namespace
}  // namespace velmora::testing

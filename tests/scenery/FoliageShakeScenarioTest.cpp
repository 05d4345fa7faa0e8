// The real game booted headless, a stage running: a fireball thrown at a tree,
// an ice spearhead sent over one and a bolt fall called as a player would, and
// the valley's plants looked at as they land. What shakes is what lies within
// the blow's reach, and nothing beyond.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "core/ObjectPool.h"
#include "crystal/CrystalController.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UISystem.h"
#include "scenery/FoliageField.h"
#include "scenery/FoliageShake.h"
#include "spells/GroundTraceProjectile.h"
#include "spells/ProjectileScript.h"
#include "tests/flow/OutcomeScenario.h"

namespace velmora::testing {
namespace {

// Each test gets its own game, started with the store filled by this function, and drives it
// through the on-screen buttons and frame ticks. Two of the tests let TargetTree choose a tree and
// its pixel, then hand that pixel to Cast. The live projectile is taken from the object pool,
// which gives the test its position and the Radius of its foliageShake. Plants are judged by the
// foliage field's Swing values, read after the ticks and set against their distance from where the
// blow passed or landed.
void EverySpellAndFullMana(engine::KeyValueStore& store) {
    // Counting starts at 1, so index 0 gets no SpellDamage entry.
    for (int s = 1; s < SKILL_COUNT; ++s)
        store.SetInt("SpellDamage_" + std::to_string(s), 1);
    store.SetInt("Mana", 8);
}

// Height is dropped: from (0, 5, 0) to (3, 0, 4) the result is 5, whatever the slope between them.
float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

class FoliageShakeScenario : public ::testing::Test {
protected:
    FoliageShakeScenario() : game(EverySpellAndFullMana) { game.StartStage(); }

    GameController& flow() { return *game.Controller(); }
    ObjectPool& pool() { return game.Service<ObjectPool>(); }
    FoliageField& field() {
        engine::GameObject* holder = game.World().Find(FoliageField::OBJECT_NAME);
        EXPECT_NE(holder, nullptr);
        auto* found = holder ? holder->GetComponent<FoliageField>() : nullptr;
        EXPECT_NE(found, nullptr) << "the environment's foliage has no field";
        return *found;
    }
    // Empty handles are left out, so callers may dereference every pointer they get.
    std::vector<engine::GameObject*> Plants() {
        std::vector<engine::GameObject*> plants;
        for (auto& handle : field().Plants)
            if (handle) plants.push_back(handle.Get());
        return plants;
    }
    // A plant at rest reads exactly 0, so any positive swing counts, however faint.
    std::vector<engine::GameObject*> Shaking() {
        std::vector<engine::GameObject*> shaking;
        for (engine::GameObject* plant : Plants())
            if (field().Swing(*plant) > 0.f) shaking.push_back(plant);
        return shaking;
    }

    // The tree on the play field nearest the road ahead of the crystal, and the
    // pixel of its foot (nothing but the terrain under it catches a ray).
    engine::GameObject* TargetTree(glm::vec2& pixel) {
        // The search centres on a point 22 units further along z than the crystal.
        const glm::vec3 ahead = flow().Crystal->GetTransform().Position() + glm::vec3(0.f, 0.f, 22.f);
        engine::GameObject* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (engine::GameObject* plant : Plants()) {
            // Every plant not named Bush counts as a tree here.
            if (plant->Name() == "Bush") continue;
            glm::vec3 foot = plant->GetTransform().Position();
            glm::vec3 screen = flow().MainCamera->WorldToScreenPoint(foot);
            // The ray uses the same floored pixel that is handed back, so the later press lands on
            // the very spot tested.
            engine::GameObject* top = game.World().GetUI().Raycast(glm::floor(glm::vec2(screen)));
            // A foot behind the camera has no usable pixel, and one covered by another UI element
            // would lose the press to it.
            if (screen.z <= 0.f || !top || top->Name() != "PlayArea") continue;
            // The pixel is written only together with a new best tree. When null is returned it
            // stays unset, so callers must check the tree before using it.
            if (float d = Flat(foot, ahead); d < bestDistance) {
                bestDistance = d;
                best = plant;
                pixel = glm::floor(glm::vec2(screen));
            }
        }
        return best;
    }

    // The skill is picked first, then the field is pressed. The button stays down for two frames
    // and its release gets a frame of its own, so the game sees both states.
    void Cast(const char* button, glm::vec2 pixel) {
        game.ClickNamed(button);
        engine::InputState& input = game.World().GetInput();
        input.InjectMouseButton(engine::MouseButton::Left, true, pixel);
        game.Tick(2);
        input.InjectMouseButton(engine::MouseButton::Left, false, pixel);
        game.Tick();
    }

    OutcomeScenario game;
};

TEST_F(FoliageShakeScenario, AFireballShakesThePlantsAroundWhereItLandsAndNoneFarther) {
    glm::vec2 pixel;
    engine::GameObject* tree = TargetTree(pixel);
    ASSERT_NE(tree, nullptr) << "no tree on the play field";
    // A plant already swinging would later be mistaken for one the blast reached.
    ASSERT_TRUE(Shaking().empty());

    Cast("SkillFireBall", pixel);
    auto active = pool().GetAllActive(PoolTypeEnum::Projectile_Fireball);
    // With exactly one active, the first entry must be the fireball just cast.
    ASSERT_EQ(active.size(), 1u);
    auto* fireball = dynamic_cast<ProjectileScript*>(active[0]);
    ASSERT_NE(fireball, nullptr);
    ASSERT_TRUE(fireball->foliageShake) << "the fireball template carries no foliage shake";
    const float radius = fireball->foliageShake->Radius;
    ASSERT_TRUE(game.RunUntil([&] { return !fireball->InFlight(); }, 60 * 4));

    const glm::vec3 impact = fireball->GetTransform().Position();
    EXPECT_LT(Flat(impact, tree->GetTransform().Position()), 2.f) << "it landed by the tree";
    int near = 0;
    for (engine::GameObject* plant : Plants()) {
        // This distance includes height, unlike Flat above.
        const float d = glm::distance(plant->GetTransform().Position(), impact);
        const float swing = field().Swing(*plant);
        // Plants within 5% of the edge are not judged. With a radius of 10, those under 9.5 must
        // swing, those over 10.5 must be still, and those between may do either.
        if (d < radius * 0.95f) {
            EXPECT_GT(swing, 0.f) << plant->Name() << " " << d << " units from the blast stands still";
            ++near;
        } else if (d > radius * 1.05f) {
            EXPECT_EQ(swing, 0.f) << plant->Name() << " " << d << " units from the blast shakes";
        }
    }
    // Without this the loop could pass with no plant in reach at all.
    EXPECT_GT(near, 0);
    EXPECT_GT(field().Swing(*tree), 0.f);

    // Some seconds later the valley is still again, every plant where it stood.
    game.Tick(60 * 2);
    EXPECT_TRUE(Shaking().empty());
    // The field also switches itself off once nothing swings.
    EXPECT_FALSE(field().Enabled());
}

TEST_F(FoliageShakeScenario, TheSpearheadShakesThePlantsAlongItsTrackOnly) {
    glm::vec2 pixel;
    engine::GameObject* tree = TargetTree(pixel);
    ASSERT_NE(tree, nullptr);
    Cast("SkillMagicSpear", pixel);
    auto active = pool().GetAllActive(PoolTypeEnum::Projectile_IceSpearhead);
    ASSERT_EQ(active.size(), 1u);
    auto* spearhead = dynamic_cast<GroundTraceProjectile*>(active[0]);
    ASSERT_NE(spearhead, nullptr);
    ASSERT_TRUE(spearhead->foliageShake) << "the spearhead template carries no foliage shake";
    const float reach = spearhead->foliageShake->Radius;

    // Follow it until it leaves the terrain, noting its track and every plant it set shaking.
    std::vector<glm::vec3> track;
    // Gathered over the whole flight, since a plant shaken early may be still again before the
    // spearhead is gone.
    std::set<engine::GameObject*> shaken;
    for (int frame = 0; frame < 60 * 6 && spearhead->GetGameObject().ActiveSelf(); ++frame) {
        // Noted before the tick, so the starting point is part of the track.
        track.push_back(spearhead->GetTransform().Position());
        game.Tick();
        for (engine::GameObject* plant : Shaking())
            shaken.insert(plant);
    }
    ASSERT_FALSE(spearhead->GetGameObject().ActiveSelf()) << "the spearhead should have run off the terrain";
    EXPECT_TRUE(shaken.count(tree)) << "it passed over the tree";
    for (engine::GameObject* plant : shaken) {
        float nearest = std::numeric_limits<float>::max();
        for (glm::vec3 p : track)
            nearest = std::min(nearest, Flat(p, plant->GetTransform().Position()));
        // Strikes fall every UpdateDistance along the track.
        EXPECT_LT(nearest, reach + spearhead->UpdateDistance) << plant->Name() << " is off the track";
    }
}

TEST_F(FoliageShakeScenario, EachBoltShakesThePlantsAroundWhereItStrikes) {
    // The button alone calls the storm; no press on the field follows.
    game.ClickNamed("SkillBoltFall");
    std::vector<glm::vec3> strikes;
    std::set<ProjectileScript*> landed;
    float reach = 0.f;
    std::set<engine::GameObject*> shaken;
    for (int frame = 0; frame < 60 * 7; ++frame) {
        game.Tick();
        for (IPoolable* p : pool().GetAllActive(PoolTypeEnum::Projectile_BoltFall)) {
            auto* bolt = dynamic_cast<ProjectileScript*>(p);
            ASSERT_TRUE(bolt && bolt->foliageShake) << "the bolt template carries no foliage shake";
            reach = bolt->foliageShake->Radius;
            // The insert succeeds only the first time a bolt is seen landed, so its place is noted
            // once however many frames it stays active.
            if (!bolt->InFlight() && landed.insert(bolt).second)
                strikes.push_back(bolt->GetTransform().Position());
        }
        for (engine::GameObject* plant : Shaking())
            shaken.insert(plant);
    }
    // Bolts are told apart by object, so this asks for twenty different ones to land within the
    // 420 frames.
    EXPECT_EQ(strikes.size(), 20u);
    EXPECT_FALSE(shaken.empty()) << "no bolt of the storm shook a plant";
    for (engine::GameObject* plant : shaken) {
        float nearest = std::numeric_limits<float>::max();
        for (glm::vec3 s : strikes)
            nearest = std::min(nearest, glm::distance(s, plant->GetTransform().Position()));
        // Strikes are single points rather than samples of a path, so the bare radius is the
        // limit, with no margin added.
        EXPECT_LT(nearest, reach) << plant->Name() << " shook with no bolt near it";
    }
}

}  // namespace
}  // namespace velmora::testing

// The world chest's landing and vanishing, the summary chest's opening, the
// HUD slot, and the reward pieces rising out of an opened chest.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "core/GameEvents.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Graphic.h"
#include "loot/ChestCoin3D.h"
#include "loot/ChestMana3D.h"
#include "loot/DropChest.h"
#include "loot/SkillCard3D.h"
#include "loot/SkinCard3D.h"
#include "loot/UIChest.h"
#include "loot/UIChestSlot.h"
#include "tests/loot/LootWorld.h"

namespace velmora::testing {
namespace {

// ---- the world chest -----------------------------------------------------------

class DropChestLanding : public ::testing::Test {
protected:
    DropChestLanding() {
        w.Bus().On<ChestGainedEvent>(&w, [this](ChestGainedEvent& e) { gained.push_back(e.Chest); });
    }
    // On and Off are paired by the same key, &w. The handler writes into this fixture, so it is
    // taken off before the members are destroyed.
    ~DropChestLanding() override { w.Bus().Off<ChestGainedEvent>(&w); }

    DropChest* Drop(glm::vec3 at) { return w.Make<DropChest>(LootTemplates::DropChests(w.materials)[0], at); }

    LootWorld w;
    std::vector<engine::Handle<DropChest>> gained;
};

TEST_F(DropChestLanding, HopsOntoTheGroundTurnedAndAnnouncesItself) {
    DropChest* chest = Drop({3.f, 4.f, 2.f});
    // One frame is enough for the chest to announce itself; it does not wait for the landing.
    w.Tick();
    ASSERT_EQ(gained.size(), 1u);
    EXPECT_TRUE(gained[0] == engine::Handle<DropChest>(chest));
    EXPECT_TRUE(chest->IdleParticle->ActiveSelf());
    // The ignore is kept per pair of colliders, so each collider of the chest is checked against
    // the terrain's.
    auto* terrain = w.terrain->GetComponent<engine::Collider>();
    for (engine::Collider* own : chest->GetGameObject().GetComponentsInChildren<engine::Collider>(true))
        EXPECT_TRUE(w.world.GetPhysics().GetIgnoreCollision(*own, *terrain));

    // fmod keeps the sign of its first argument, so 360 is added first: a yaw of -180 becomes 180,
    // and 170 stays 170. The half degree beyond 150 and 210 is tolerance.
    float yaw = chest->GetTransform().EulerAngles().y;
    float turned = std::fmod(yaw + 360.f, 360.f);  // -210..-150 reads as 150..210
    EXPECT_GE(turned, 149.5f);
    EXPECT_LE(turned, 210.5f);

    // 42 frames cover the hop. The terrain's box is 1 high and centred at -0.5, so its top is at 0
    // and the chest rests at 0.5; x and z keep their starting values.
    w.Run(0.7f);
    glm::vec3 p = chest->GetTransform().Position();
    EXPECT_NEAR(p.y, 0.5f, 1e-3f) << "half a unit above the terrain's top";
    EXPECT_NEAR(p.x, 3.f, 1e-3f);
    EXPECT_NEAR(p.z, 2.f, 1e-3f);
}

TEST_F(DropChestLanding, AWonStageShrinksAndDestroysItEvenMidHop) {
    DropChest* chest = Drop({0.f, 3.f, 0.f});
    // A handle reads false once its object is destroyed, which a raw pointer could not tell.
    engine::Handle<engine::GameObject> object(&chest->GetGameObject());
    // The event comes 12 frames in, before the landing. Nine frames later the chest must be
    // smaller but still there, and 27 frames after the event it must be gone.
    w.Run(0.2f);
    w.Bus().Trigger(StageDefeatedEvent{});
    w.Run(0.15f);
    ASSERT_TRUE(object);
    EXPECT_LT(object->GetTransform().LocalScale().x, 0.9f);
    w.Run(0.3f);
    EXPECT_FALSE(object);
    w.Bus().Trigger(StageDefeatedEvent{});  // nothing listens any more
}

// ---- the summary chest -----------------------------------------------------------

class UIChestOpening : public ::testing::Test {
protected:
    // The two lists grow together, so kinds[i] and transforms[i] belong to the same event. The
    // frame at the end runs before a test opens the chest.
    UIChestOpening() {
        w.Bus().On<ChestOpenedEvent>(&w, [this](ChestOpenedEvent& e) {
            kinds.push_back(e.DropType);
            transforms.push_back(e.ChestTrans);
        });
        chest = w.Make<UIChest>(LootTemplates::UIChest(w.materials, 1), {0.f, 500.f, 9.f});
        w.Tick();
    }
    ~UIChestOpening() override { w.Bus().Off<ChestOpenedEvent>(&w); }

    LootWorld w;
    UIChest* chest = nullptr;
    std::vector<ChestDropTypeEnum> kinds;
    std::vector<engine::Transform*> transforms;
};

TEST_F(UIChestOpening, OpensAfterItsAnimationOnRealTimeWithGoldOrASkinCard) {
    w.world.GetTime().SetTimeScale(0.f);  // the world behind may stand still
    chest->Open();
    w.Tick();
    EXPECT_TRUE(chest->GetGameObject().GetComponent<engine::Animator>()->IsInState("Open"));
    // Brackets the drop from both sides: none after 139 frames, one by frame 151, so roughly 2.3
    // to 2.5 s after Open.
    w.Run(2.3f);
    EXPECT_TRUE(kinds.empty());
    w.Run(0.2f);
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(transforms[0], &chest->GetTransform());
    // Turns the lid's own forward axis by its rotation. Unrotated, that axis has y 0; above 0.7 it
    // points up by more than about 44 degrees.
    glm::vec3 lidFront = chest->GetTransform().Find("Chest/Lid")->LocalRotation() * glm::vec3(0.f, 0.f, 1.f);
    EXPECT_GT(lidFront.y, 0.7f) << "the lid stands open";

    // The draw gives both kinds and nothing else.
    for (int i = 0; i < 40; ++i)
        chest->Drop();
    // One drop from the opening and 40 direct calls make 41 draws. Each comparison adds 1 or 0,
    // and the two sums together must reach the full count, which rules out a third kind.
    int gold = 0, cards = 0;
    for (ChestDropTypeEnum kind : kinds) {
        gold += kind == ChestDropTypeEnum::Gold;
        cards += kind == ChestDropTypeEnum::SkinCard;
    }
    EXPECT_GT(gold, 0);
    EXPECT_GT(cards, 0);
    EXPECT_EQ(gold + cards, static_cast<int>(kinds.size()));
}

TEST_F(UIChestOpening, OpeningAgainFinishesTheRunningOpeningFirst) {
    chest->Open();
    w.Run(1.f);
    chest->Open();
    // Read before another frame runs, so the drop must come from inside the second Open.
    EXPECT_EQ(kinds.size(), 1u) << "the first opening drops at once";
    // The second opening takes its full time again, counted from its own start. Were the first
    // still running, its drop would fall within this wait and make the count 2.
    w.Run(2.3f);
    EXPECT_EQ(kinds.size(), 1u);
    w.Run(0.2f);
    EXPECT_EQ(kinds.size(), 2u);
}

TEST_F(UIChestOpening, DisappearShrinksTheModelAway) {
    chest->Disappear();
    w.Run(0.25f);
    // For a shrink of half a second, a steady one would stand at 0.5 here, while cubic in stands
    // at 1 - 0.125 = 0.875.
    float half = chest->Chest->GetTransform().LocalScale().x;
    EXPECT_GT(half, 0.5f) << "in cubic: slow at first";
    w.Run(0.3f);
    EXPECT_FLOAT_EQ(chest->Chest->GetTransform().LocalScale().x, 0.f);
    EXPECT_TRUE(kinds.empty());
}

// ---- the HUD slot ------------------------------------------------------------------

TEST(ChestSlot, ShowFlashesTheShineAndShowsTheIconAtItsPeak) {
    LootWorld w;
    // The slot is built by hand instead of from a template, so its icon and shine are wired here,
    // starting from the hidden icon and the transparent shine that Show has to change.
    engine::GameObject* slotObject = w.world.CreateGameObject("Slot");
    auto* slot = slotObject->AddComponent<UIChestSlot>();
    engine::GameObject* icon = w.world.CreateGameObject("ChestIcon", &slotObject->GetTransform());
    slot->ChestIcon = icon->AddComponent<engine::Image>();
    slot->Shine =
        w.world.CreateGameObject("Shine", &slotObject->GetTransform())->AddComponent<engine::Image>();
    slot->Shine->Color.a = 0.f;
    icon->SetActive(false);

    w.world.GetTime().SetTimeScale(0.f);
    slot->Show();
    // Run rounds to whole frames: 3 here, then 4, so the icon must appear in between and the shine
    // be near its peak at frame 7. Another 57 frames must fade it out.
    w.Run(0.05f);
    EXPECT_FALSE(icon->ActiveSelf());
    w.Run(0.07f);
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_GT(slot->Shine->Color.a, 0.95f);
    w.Run(0.95f);
    EXPECT_FLOAT_EQ(slot->Shine->Color.a, 0.f);

    slot->Hide();
    EXPECT_FALSE(icon->ActiveSelf());
    slot->Show();
    slot->Hide();  // finishes the flash first, then hides
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_FLOAT_EQ(slot->Shine->Color.a, 0.f);
}

// ---- the reward pieces ---------------------------------------------------------------

struct PieceCase {
    const char* Name;
    glm::vec3 Offset;  // where the rise ends, from where it began (the piece's own axes)
    float Turn;        // degrees about the vertical
    float Scale;       // 0: unchanged
};

class ChestPieceRise : public ::testing::TestWithParam<PieceCase> {};

TEST_P(ChestPieceRise, RisesTurnsAndThenBobs) {
    const PieceCase& c = GetParam();
    LootWorld w;
    w.world.GetTime().SetTimeScale(0.1f);  // the summary's slow motion: real time counts
    engine::GameObject* opened = w.world.CreateGameObject("OpenedChest");
    opened->GetTransform().SetPosition({0.f, 500.f, 9.f});
    std::string name = c.Name;
    // The name picks the template, and one that matches none of the first three gets the mana
    // ball. The checks on the copies below compare with exactly "mana", so a new kind needs its
    // own branch here.
    engine::Template source = name == "coin"    ? LootTemplates::ChestCoin(w.materials)
                              : name == "skin"  ? LootTemplates::SkinCard(w.materials)
                              : name == "skill" ? LootTemplates::SkillCard(w.materials)
                                                : LootTemplates::ChestManaBall(w.materials);
    // Instantiated directly, since Make would replace the template's own place with a world
    // position. As a child of the opened chest, the piece is measured in that chest's space and
    // its copies can be counted there.
    engine::GameObject* piece = w.container.Instantiate(source, &opened->GetTransform());
    glm::vec3 start = piece->GetTransform().LocalPosition();
    glm::quat rotation = piece->GetTransform().LocalRotation();
    // The pieces are separate classes, each with its own Launch; a lookup that finds nothing is
    // skipped.
    auto launch = [&] {
        if (auto* p = piece->GetComponent<ChestCoin3D>()) p->Launch();
        if (auto* p = piece->GetComponent<SkinCard3D>()) p->Launch();
        if (auto* p = piece->GetComponent<SkillCard3D>()) p->Launch();
        if (auto* p = piece->GetComponent<ChestMana3D>()) p->Launch();
    };
    auto bobbing = [&] {
        if (auto* p = piece->GetComponent<ChestCoin3D>()) return p->IsBobbing();
        if (auto* p = piece->GetComponent<SkinCard3D>()) return p->IsBobbing();
        if (auto* p = piece->GetComponent<SkillCard3D>()) return p->IsBobbing();
        return piece->GetComponent<ChestMana3D>()->IsBobbing();
    };
    launch();
    w.Tick();
    bool mana = name == "mana";
    if (mana) {
        // The copies hang beside the piece under the opened chest, hence one child more than
        // COPIES.
        EXPECT_EQ(opened->GetTransform().ChildCount(), 1 + ChestMana3D::COPIES);
    }

    // With the first Tick this makes 122 frames, about 2.03 s of real time but only 0.2 s on the
    // slowed game clock, so a rise on game time would fall short here.
    w.Run(2.02f);
    glm::vec3 moved = piece->GetTransform().LocalPosition() - start;
    EXPECT_NEAR(glm::distance(moved, c.Offset), 0.f, 2e-3f) << c.Name;
    // A turn of 990 degrees ends where 270 does, and 900 where 180 does. A quaternion and its
    // negative are the same rotation, so the dot product is compared without its sign.
    glm::quat expected = glm::angleAxis(glm::radians(c.Turn), glm::vec3(0.f, 1.f, 0.f)) * rotation;
    EXPECT_NEAR(std::abs(glm::dot(piece->GetTransform().LocalRotation(), expected)), 1.f, 1e-4f) << c.Name;
    if (c.Scale > 0.f) {
        EXPECT_NEAR(piece->GetTransform().LocalScale().x, c.Scale, 1e-4f);
    }
    EXPECT_EQ(bobbing(), !mana) << "the mana piece waits for its copies";

    w.Run(3.3f);  // 5.3 s: every copy has fallen and gone
    EXPECT_TRUE(bobbing());
    EXPECT_EQ(opened->GetTransform().ChildCount(), 1);
    w.Run(2.5f);
    EXPECT_GT(piece->GetTransform().LocalPosition().y - start.y, c.Offset.y + 1e-3f) << "bobbing up";
}

// The lambda supplies the test names, which gtest requires to be unique and free of spaces and
// punctuation, so Name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Pieces, ChestPieceRise,
                         ::testing::Values(PieceCase{"coin", {0.f, 0.1f, 0.11f}, 990.f, 0.f},
                                           PieceCase{"mana", {0.f, 0.1f, 0.11f}, 900.f, 0.f},
                                           // The cards stand clear of the chest's front.
                                           PieceCase{"skill", {0.f, 0.3f, 0.11f}, 900.f, 0.f},
                                           PieceCase{"skin", {0.1f, 0.4f, 0.3f}, 900.f, 0.12f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ChestPieceCards, FillTheirFacesWhenFirstActive) {
    LootWorld w;
    auto* skin = w.Make<SkinCard3D>(LootTemplates::SkinCard(w.materials));
    // The skin and the skills are set after Make but before the first frame, because that frame
    // fills the faces from them.
    skin->Skin = MagicMissileSkin("Ember");
    skin->Skin.IconImage = "ember";
    auto* skill = w.Make<SkillCard3D>(LootTemplates::SkillCard(w.materials));
    skill->Skill = SkillEnum::FireBall;
    auto* bolt = w.Make<SkillCard3D>(LootTemplates::SkillCard(w.materials));
    bolt->SkillFrame->Sprite = "template frame";
    // BoltFall must leave the frame already on the card, unlike FireBall, which sets its own. The
    // marker text shows whether it was overwritten.
    bolt->Skill = SkillEnum::BoltFall;
    w.Tick();
    EXPECT_EQ(skin->NameText->Value, "Ember");
    EXPECT_EQ(skin->SkinIcon->Sprite, "UI/Skins/Icons/ember");
    EXPECT_EQ(skill->NameText->Value, "Upgrade");
    EXPECT_EQ(skill->SkillFrame->Sprite, "UI/UpgradeStore/upgrade_card_fireball");
    EXPECT_EQ(skill->SkillIcon->Sprite, "UI/UpgradeStore/upgrade_skill_image_fireball");
    EXPECT_EQ(bolt->NameText->Value, "Upgrade");
    EXPECT_EQ(bolt->SkillFrame->Sprite, "template frame");
}

}  // namespace
}  // namespace velmora::testing

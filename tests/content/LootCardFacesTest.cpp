// The faces of the cards that rise out of opened chests: a world-space canvas
// on the side that faces the chest camera once the card has turned, reading
// left to right from there, the picture above the name.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "content/templates/LootSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "loot/SkillCard3D.h"
#include "loot/SkinCard3D.h"
#include "tests/loot/LootWorld.h"

namespace velmora::testing {
namespace {

struct Face {
    glm::vec3 BottomLeft, TopRight;
};

Face Corners(const engine::Graphic& graphic) {
    glm::vec3 c[4];
    graphic.GetRect()->GetWorldCorners(c);
    return {c[0], c[2]};
}

// The card as the summary's camera (looking along +z) sees it at rest: turned half round.
void TurnToRest(engine::Component& card, float scale) {
    card.GetTransform().SetRotation(glm::angleAxis(glm::radians(180.f), glm::vec3(0.f, 1.f, 0.f)));
    card.GetTransform().SetLocalScale(glm::vec3(scale));
}

void ExpectOnTheFront(const engine::Graphic& graphic, glm::vec3 cardSize, float scale) {
    ASSERT_NE(graphic.GetRect(), nullptr) << graphic.GetGameObject().Name();
    const engine::Canvas* canvas = graphic.GetRect()->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->IsWorldSpace());
    Face f = Corners(graphic);
    const float front = -cardSize.z * 0.5f * scale;  // the card's surface towards the camera
    EXPECT_LT(f.BottomLeft.z, front) << graphic.GetGameObject().Name() << " stands before the card";
    EXPECT_GT(f.BottomLeft.z, front * 1.5f) << graphic.GetGameObject().Name() << " but close to it";
    EXPECT_LT(f.BottomLeft.x, f.TopRight.x) << graphic.GetGameObject().Name() << " reads left to right";
    EXPECT_LT(f.BottomLeft.y, f.TopRight.y);
    EXPECT_GE(f.BottomLeft.x, -cardSize.x * 0.5f * scale - 1e-4f);
    EXPECT_LE(f.TopRight.x, cardSize.x * 0.5f * scale + 1e-4f);
    EXPECT_GE(f.BottomLeft.y, -cardSize.y * 0.5f * scale - 1e-4f);
    EXPECT_LE(f.TopRight.y, cardSize.y * 0.5f * scale + 1e-4f);
}

TEST(LootCardFaces, SkillCardsShowTheirFramePictureAndNameOnTheFrontTheCameraSees) {
    LootWorld w;
    auto* card = w.Make<SkillCard3D>(LootTemplates::SkillCard(w.materials));
    card->Skill = SkillEnum::MagicSpear;
    w.Tick();
    TurnToRest(*card, 1.f);
    const glm::vec3 size = loot_settings::SKILL_CARD_SIZE;
    for (const engine::Graphic* g : {static_cast<engine::Graphic*>(card->SkillFrame.Get()),
                                     static_cast<engine::Graphic*>(card->SkillIcon.Get()),
                                     static_cast<engine::Graphic*>(card->NameText.Get())})
        ExpectOnTheFront(*g, size, 1.f);
    Face frame = Corners(*card->SkillFrame), icon = Corners(*card->SkillIcon),
         name = Corners(*card->NameText);
    EXPECT_NEAR(frame.TopRight.x - frame.BottomLeft.x, size.x, 1e-4f) << "the frame covers the face";
    EXPECT_GT(icon.BottomLeft.y, name.TopRight.y) << "the picture above the name";
    EXPECT_EQ(card->NameText->Value, "Upgrade");
    EXPECT_EQ(card->SkillIcon->Sprite, "UI/UpgradeStore/upgrade_skill_image_ice_spear");
}

TEST(LootCardFaces, SkinCardsShowTheSkinsIconAndNameAtTheirFinalSize) {
    LootWorld w;
    auto* card = w.Make<SkinCard3D>(LootTemplates::SkinCard(w.materials));
    card->Skin = MagicMissileSkin("Ghost");
    card->Skin.IconImage = "Magic_Missile_Ghost";
    w.Tick();
    TurnToRest(*card, SkinCard3D::FINAL_SCALE);
    const glm::vec3 size = loot_settings::SKIN_CARD_SIZE;
    ExpectOnTheFront(*card->SkinIcon, size, SkinCard3D::FINAL_SCALE);
    ExpectOnTheFront(*card->NameText, size, SkinCard3D::FINAL_SCALE);
    EXPECT_GT(Corners(*card->SkinIcon).BottomLeft.y, Corners(*card->NameText).TopRight.y);
    EXPECT_EQ(card->NameText->Value, "Ghost");
    // Drawn by the camera that shows the chests, like the card itself.
    EXPECT_EQ(card->SkinIcon->GetRect()->GetCanvas()->GetGameObject().Layer(), engine::Layers::OverUI);
}

}  // namespace
}  // namespace velmora::testing

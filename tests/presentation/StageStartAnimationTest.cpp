// The title card as a player meets it: the start button pressed in the menu,
// the card played on the real scene, the ready button tapped on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ui/PresentationSprites.h"
#include "core/Hider.h"
#include "enemies/CreatureDissolver.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/presentation/PresentationScenario.h"

namespace velmora::testing {
namespace {

engine::GameObject* CreatureOf(engine::GameObject& stand) {
    auto* dissolver = stand.GetComponentInChildren<CreatureDissolver>(true);
    return dissolver ? &dissolver->GetGameObject() : nullptr;
}

bool AllOnLayer(const engine::GameObject& object, int layer) {
    if (object.Layer() != layer) return false;
    for (int i = 0; i < object.GetTransform().ChildCount(); ++i)
        if (!AllOnLayer(object.GetTransform().GetChild(i)->GetGameObject(), layer)) return false;
    return true;
}

// The sprites of the stage number's digits, left to right (those not on their way out).
std::vector<std::string> DigitSprites(engine::GameObject& holder) {
    std::vector<std::pair<float, std::string>> found;
    for (int i = 0; i < holder.GetTransform().ChildCount(); ++i) {
        engine::GameObject& digit = holder.GetTransform().GetChild(i)->GetGameObject();
        if (digit.IsDestroyRequested()) continue;
        if (auto* image = digit.GetComponent<engine::Image>())
            found.emplace_back(digit.GetTransform().LocalPosition().x, image->Sprite);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> sprites;
    for (auto& [x, sprite] : found)
        sprites.push_back(sprite);
    return sprites;
}

// A tap where the ready button shows, a little off its centre (as a finger lands).
glm::vec2 ReadyTapPoint(StageStartAnimationScript& card) {
    auto* rect = card.ReadyButton->GetGameObject().GetComponent<engine::RectTransform>();
    glm::vec3 scale = rect->GetTransform().LocalScale();
    rect->GetTransform().SetLocalScale(glm::vec3(1.f));
    glm::vec2 point = rect->ScreenRect().Center() + glm::vec2(25.f, 12.f);
    rect->GetTransform().SetLocalScale(scale);
    return point;
}

struct PreviewCase {
    int Stage;
    std::vector<float> Xs;
    std::vector<int> Digits;
};

class StageStartPreviewTest : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(StageStartPreviewTest, ShowsTheStagesEnemiesAndNumber) {
    const PreviewCase& c = GetParam();
    PresentationScenario game(c.Stage);
    game.StartStage();
    StageStartAnimationScript& card = game.Card();
    ASSERT_TRUE(card.GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(card.PrimarySequence.IsActive());

    std::vector<std::string> expected;
    for (int d : c.Digits)
        expected.push_back(PresentationSprites::Digit(d));
    EXPECT_EQ(DigitSprites(*card.StageNumberHolder), expected);

    ASSERT_EQ(card.CreaturePreviews.size(), c.Xs.size());
    for (auto& stand : card.CreaturePreviews) {
        // Raised out of view and invisible until their moment.
        EXPECT_FLOAT_EQ(stand->GetTransform().LocalPosition().y, StageStartAnimationScript::PREVIEW_RAISE);
        engine::GameObject* creature = CreatureOf(*stand);
        ASSERT_NE(creature, nullptr);
        EXPECT_FALSE(creature->ActiveSelf());
    }

    game.RunTo(card.PrimarySequence, 2.9f);
    EXPECT_TRUE(card.UI3DCamera->GetGameObject().ActiveInHierarchy());
    for (size_t i = 0; i < c.Xs.size(); ++i) {
        engine::GameObject& stand = *card.CreaturePreviews[i];
        EXPECT_NEAR(stand.GetTransform().LocalPosition().x, c.Xs[i], 1e-4f) << "preview " << i;
        EXPECT_NEAR(stand.GetTransform().LocalPosition().y, 0.f, 1e-4f) << "preview " << i;
        engine::GameObject* creature = CreatureOf(stand);
        EXPECT_TRUE(creature->ActiveInHierarchy()) << "preview " << i;
        EXPECT_TRUE(AllOnLayer(*creature, engine::Layers::OverUI)) << "preview " << i;
        EXPECT_TRUE(card.UI3DCamera->SeesLayer(creature->Layer()));
        EXPECT_FALSE(game.Controller()->MainCamera->SeesLayer(creature->Layer()));
    }
}

INSTANTIATE_TEST_SUITE_P(StageStart, StageStartPreviewTest,
                         ::testing::Values(PreviewCase{1, {-5.5f, 0.f, 5.5f}, {1}},
                                           PreviewCase{12, {-8.25f, -2.75f, 2.75f, 8.25f}, {1, 2}},
                                           PreviewCase{15, {-11.f, -5.5f, 0.f, 5.5f, 11.f}, {1, 5}}));

// Stage 16's five enemies all stand in view, with room about them, whatever the
// screen's shape, a window made narrower after the game started included.
TEST(StageStartCard, EveryPreviewStandsInViewOnEveryShape) {
    for (glm::ivec2 shape : {glm::ivec2{960, 720}, glm::ivec2{1024, 768}, glm::ivec2{1280, 720},
                             glm::ivec2{1560, 720}, glm::ivec2{844, 390}, glm::ivec2{740, 360}}) {
        SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
        PresentationScenario game(16);
        game.World().SetScreenSize(shape.x, shape.y);
        game.StartStage();
        StageStartAnimationScript& card = game.Card();
        game.RunTo(card.PrimarySequence, 2.9f);
        ASSERT_EQ(card.CreaturePreviews.size(), 5u);
        engine::Camera& camera = *card.UI3DCamera;
        for (size_t i = 0; i < card.CreaturePreviews.size(); ++i) {
            engine::Transform& stand = card.CreaturePreviews[i]->GetTransform();
            // A body's breadth either side of the stand's centre, as the holder scales it.
            const glm::vec3 side = stand.Parent()->TransformPoint({1.f, 0.f, 0.f}) -
                                   stand.Parent()->TransformPoint({0.f, 0.f, 0.f});
            const glm::vec3 left = camera.WorldToScreenPoint(stand.Position() - side);
            const glm::vec3 right = camera.WorldToScreenPoint(stand.Position() + side);
            EXPECT_GT(left.x, 0.f) << "preview " << i << " stands off the left edge";
            EXPECT_LT(right.x, static_cast<float>(shape.x))
                << "preview " << i << " stands off the right edge";
        }
    }
}

TEST(StageStartCard, PlaysOnRealTimeInItsOrder) {
    PresentationScenario game(5);
    game.StartStage();
    game.World().GetTime().SetTimeScale(0.f);  // a frozen game does not hold the card
    StageStartAnimationScript& card = game.Card();
    engine::Transform& shield = card.Shield->GetTransform();
    engine::Transform& ready = card.ReadyButton->GetTransform();

    game.RunTo(card.PrimarySequence, 0.45f);
    EXPECT_FLOAT_EQ(shield.LocalScale().x, 0.f);
    EXPECT_LT(card.PauseOverlay->Color.a, StageStartAnimationScript::OVERLAY_ALPHA);
    game.RunTo(card.PrimarySequence, 0.76f);
    EXPECT_FLOAT_EQ(shield.LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(card.PauseOverlay->Color.a, StageStartAnimationScript::OVERLAY_ALPHA);

    game.RunTo(card.PrimarySequence, 1.48f);
    for (auto& stand : card.CreaturePreviews)
        EXPECT_FALSE(CreatureOf(*stand)->ActiveSelf());
    EXPECT_FLOAT_EQ(ready.LocalScale().x, 0.f);
    // One preview materialises every 0.2 s from 1.5 s on.
    game.RunTo(card.PrimarySequence, 1.52f);
    EXPECT_TRUE(CreatureOf(*card.CreaturePreviews[0])->ActiveSelf());
    EXPECT_FALSE(CreatureOf(*card.CreaturePreviews[1])->ActiveSelf());
    game.RunTo(card.PrimarySequence, 1.72f);
    EXPECT_TRUE(CreatureOf(*card.CreaturePreviews[1])->ActiveSelf());

    game.RunTo(card.PrimarySequence, 2.26f);
    EXPECT_FLOAT_EQ(ready.LocalScale().x, 1.f);
    glm::vec3 container = card.Container->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(container.y, StageStartAnimationScript::CONTAINER_END_Y);
    EXPECT_FLOAT_EQ(card.Container->GetTransform().LocalScale().x,
                    StageStartAnimationScript::CONTAINER_END_SCALE);
    // Four previews: the last appears at 2.1 s; then the card pauses 0.5 s and waits.
    EXPECT_NEAR(card.PrimarySequence.Duration(), 2.75f, 1e-4f);
    game.RunFor(1.f);
    EXPECT_FALSE(card.PrimarySequence.IsActive());
    EXPECT_TRUE(card.GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(card.UI3DCamera->GetGameObject().ActiveInHierarchy());
}

TEST(StageStartCard, ReadyAnswersOnlyOnceTheCardOffersIt) {
    PresentationScenario game(1);
    game.StartStage();
    StageStartAnimationScript& card = game.Card();
    glm::vec2 tap = ReadyTapPoint(card);

    // Tapping where the button will be, before it is there, does nothing.
    game.RunTo(card.PrimarySequence, 1.f);
    game.World().GetInput().InjectClick(tap);
    game.Tick(2);
    EXPECT_FALSE(game.UI()->InGameUI->ActiveSelf());
    EXPECT_TRUE(game.Controller()->StartingGame);

    game.RunTo(card.PrimarySequence, 2.4f);
    game.World().GetInput().InjectClick(tap);
    game.Tick(2);
    EXPECT_TRUE(game.UI()->InGameUI->ActiveSelf());
    ASSERT_TRUE(card.PrimarySequence.IsActive());  // the dismissal

    // The previews rise away in turn, the overlay fades and then the card's screen clears.
    game.RunFor(0.3f);
    EXPECT_FLOAT_EQ(card.PauseOverlay->Color.a, 0.f);
    game.RunFor(0.5f);
    for (auto& stand : card.CreaturePreviews)
        EXPECT_FLOAT_EQ(stand->GetTransform().LocalPosition().y, StageStartAnimationScript::PREVIEW_RAISE);
    EXPECT_FALSE(card.PauseOverlay->GetGameObject().ActiveSelf());
    EXPECT_FALSE(card.UI3DCamera->GetGameObject().ActiveSelf());

    // The button went with the card: a second tap there starts nothing more.
    engine::Button* button = card.ReadyButton->GetGameObject().GetComponent<engine::Button>();
    EXPECT_FALSE(button->Interactable());
}

TEST(StageStartCard, ReadyBeforeTheEndLeavesTheLastPreviewsUnseen) {
    PresentationScenario game(15);
    game.StartStage();
    StageStartAnimationScript& card = game.Card();
    ASSERT_EQ(card.CreaturePreviews.size(), 5u);
    std::vector<engine::Handle<engine::GameObject>> stands = card.CreaturePreviews;

    // At 2.2 s the button is popping in; previews 0 to 3 are out (1.5 s + 0.2 s each), 4 is not.
    game.RunTo(card.PrimarySequence, 2.2f);
    game.Click(card.ReadyButton->GetGameObject());
    EXPECT_TRUE(game.UI()->InGameUI->ActiveSelf());
    game.RunFor(1.f);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(CreatureOf(*stands[i])->ActiveSelf()) << "preview " << i;
    EXPECT_FALSE(CreatureOf(*stands[4])->ActiveSelf());
    // The rest of the card jumped to its end before leaving.
    EXPECT_FLOAT_EQ(card.TextGlow->GetTransform().LocalScale().x, 1.f);
    EXPECT_FALSE(card.UI3DCamera->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace velmora::testing

/*
 * Slides a panel out of view and back, and checks its position and whether its buttons respond
 * along the way. Hide and Show start a one-second tween held in MovementTween, while the immediate
 * variants jump straight to the end position. Both work from OriginalPosition, the remembered
 * shown place, so the hidden place is that point plus the movement vector. Buttons go off as
 * hiding begins and come back only once showing has completed. Time is advanced by ticking the
 * world in 60ths of a second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Hider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

using namespace velmora;

namespace {

constexpr float FRAME = 1.f / 60.f;

// The expected easing curve, worked out separately from the code under test. At 0.25 it gives
// 0.0625, so a 600 unit slide has covered 37.5; at 0.75 it gives 0.9375.
float InOutCubic(float t) {
    return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
}

// A panel at (100, 200) that leaves 600 units to the left, with a button on an
// active child and one on an inactive child.
struct HiderTest : ::testing::Test {
    engine::World world;
    engine::GameObject* panel;
    Hider* hider;
    engine::Button* button;
    engine::Button* hiddenChildButton;

    HiderTest() {
        panel = world.CreateGameObject("Panel");
        panel->GetTransform().SetLocalPosition({100.f, 200.f, 0.f});
        hider = panel->AddComponent<Hider>();
        hider->HideDirection = HideDirectionEnum::Left;
        hider->MoveAmount = 600.f;
        button = world.CreateGameObject("Play", &panel->GetTransform())->AddComponent<engine::Button>();
        engine::GameObject* off = world.CreateGameObject("Off", &panel->GetTransform());
        hiddenChildButton = off->AddComponent<engine::Button>();
        off->SetActive(false);
    }
    // Rounds to the nearest whole frame, since a quotient a hair under 15 would lose a frame if
    // cut off. 0.25 s is 15 frames and 0.12 s is 7.
    void Run(float seconds) {
        for (int frames = static_cast<int>(std::lround(seconds / FRAME)); frames > 0; --frames)
            world.Tick(FRAME);
    }
    float X() const { return panel->GetTransform().LocalPosition().x; }
};

}  // namespace

TEST(HiderDirections, MovementVectorFollowsTheDirection) {
    struct Case {
        HideDirectionEnum direction;
        glm::vec2 vector;
    };
    const Case cases[] = {{HideDirectionEnum::Left, {-1, 0}},
                          {HideDirectionEnum::Right, {1, 0}},
                          {HideDirectionEnum::Up, {0, 1}},
                          {HideDirectionEnum::Down, {0, -1}},
                          {static_cast<HideDirectionEnum>(7), {0, 0}}};
    engine::World world;
    // Each panel starts at the origin, so its hidden position equals the movement vector. The
    // value 7 matches no direction and must leave the panel where it is.
    for (const Case& c : cases) {
        auto* hider = world.CreateGameObject("Panel")->AddComponent<Hider>();
        hider->HideDirection = c.direction;
        hider->MoveAmount = 50.f;
        EXPECT_EQ(hider->MovementVector(), c.vector);
        hider->HideImmediate();
        EXPECT_EQ(hider->GetTransform().LocalPosition(), glm::vec3(c.vector * 50.f, 0.f));
    }
}

// The parameter is the world's time scale; the same expectations have to hold for every value.
class HiderTimeScaleTest : public HiderTest, public ::testing::WithParamInterface<float> {};

TEST_P(HiderTimeScaleTest, HideSlidesFromWhereANeverShownPanelIsOverOneRealSecond) {
    world.GetTime().SetTimeScale(GetParam());
    hider->Hide();
    // No tick has run yet, so Hide itself must have remembered the position before moving
    // anything.
    EXPECT_EQ(hider->OriginalPosition, glm::vec3(100.f, 200.f, 0.f));
    EXPECT_FALSE(button->Interactable());  // off as the slide starts
    EXPECT_TRUE(hiddenChildButton->Interactable());

    Run(0.25f);
    EXPECT_NEAR(X(), 100.f - 600.f * InOutCubic(0.25f), 1.f);
    EXPECT_EQ(X(), std::round(X()));  // snapped to whole units
    Run(0.25f);
    EXPECT_NEAR(X(), -200.f, 1.f);
    Run(0.4f);
    // After 54 frames, or 0.9 s, the curve stands at 0.996 and the panel near -498, not yet at the
    // end.
    EXPECT_GT(X(), -500.f);
    Run(0.12f);
    EXPECT_EQ(panel->GetTransform().LocalPosition(), glm::vec3(-500.f, 200.f, 0.f));
    EXPECT_FALSE(hider->MovementTween.IsActive());
    EXPECT_FALSE(button->Interactable());
}

// Normal, slowed and stopped game time. At scale 0 a slide that ran on game time would never move.
INSTANTIATE_TEST_SUITE_P(TimeScales, HiderTimeScaleTest, ::testing::Values(1.f, 0.1f, 0.f));

TEST_F(HiderTest, ButtonsComeBackOnlyWhenTheSlideInHasFinished) {
    hider->HideImmediate();
    EXPECT_EQ(X(), -500.f);
    EXPECT_FALSE(button->Interactable());
    hider->Show();
    Run(0.5f);
    EXPECT_FALSE(button->Interactable());
    Run(0.45f);
    EXPECT_FALSE(button->Interactable());
    EXPECT_TRUE(hider->MovementTween.IsActive());
    // Brings the total from 0.95 s to 1.05 s, past the end of the slide.
    Run(0.1f);
    EXPECT_EQ(X(), 100.f);
    EXPECT_TRUE(button->Interactable());

    hider->HideImmediate();
    hider->ShowImmediate();
    EXPECT_EQ(X(), 100.f);
    EXPECT_TRUE(button->Interactable());
}

TEST_F(HiderTest, AHideInterruptingAShowRunsAFullSecondFromWhereThePanelIs) {
    hider->HideImmediate();
    hider->Show();
    Run(0.3f);
    // About -435 after 0.3 s, which leaves the hide only 65 units to cover, still in a full
    // second.
    const float from = X();
    EXPECT_NEAR(from, -500.f + 600.f * InOutCubic(0.3f), 1.f);

    hider->Hide();
    Run(0.5f);
    EXPECT_NEAR(X(), from + (-500.f - from) * 0.5f, 1.f);
    Run(0.25f);
    // A full second, not the 0.7 s that were left of the show.
    EXPECT_NEAR(X(), from + (-500.f - from) * InOutCubic(0.75f), 1.f);
    EXPECT_GT(X(), -500.f);
    Run(0.27f);
    EXPECT_EQ(X(), -500.f);
    // Gives a leftover completion of the interrupted show time to fire; it would switch the button
    // back on.
    Run(1.f);
    EXPECT_FALSE(button->Interactable());  // the show never completed
}

TEST_F(HiderTest, TheShownPositionIsRememberedOnceUnlessForced) {
    world.Tick(FRAME);  // first activation
    EXPECT_EQ(hider->OriginalPosition, glm::vec3(100.f, 200.f, 0.f));
    panel->GetTransform().SetLocalPosition({300.f, 200.f, 0.f});
    hider->RememberOriginalPosition(false);
    hider->HideImmediate();
    // Hidden from the remembered 100, not from the current 300: 100 - 600 = -500. After the forced
    // call the base is 300, which gives -300.
    EXPECT_EQ(X(), -500.f);

    panel->GetTransform().SetLocalPosition({300.f, 200.f, 0.f});
    hider->RememberOriginalPosition(true);
    hider->HideImmediate();
    EXPECT_EQ(X(), -300.f);
    hider->ShowImmediate();
    EXPECT_EQ(X(), 300.f);
}

TEST_F(HiderTest, CancellingStopsTheSlideWhereItIs) {
    hider->Hide();
    Run(0.5f);
    const float stopped = X();
    hider->CancelCurrentTween();
    EXPECT_FALSE(hider->MovementTween.IsActive());
    // A cancelled slide must neither move on nor jump to its end.
    Run(1.f);
    EXPECT_EQ(X(), stopped);

    hider->Show();
    Run(0.2f);
    world.DestroyImmediate(panel);  // a slide never outlives its panel
    // The panel is destroyed, so this only has to tick through; X() must not be called any more.
    Run(1.f);
}

// Numbers as the player reads them in the window: the title card's and the
// menu's stage number and the wave banner's number stand right after their
// word, and a 1 is drawn as a 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "core/GameScenes.h"
#include "engine/scene/Container.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "flow/UIHolder.h"
#include "presentation/StageStartAnimationScript.h"
#include "presentation/UIDissolve.h"
#include "presentation/WaveAnimationScript.h"
#include "profile/PlayerService.h"
#include "tests/app/GameWindowFixture.h"

namespace velmora {
namespace {

class NumberWindowTest : public GameWindowFixture {
protected:
    UIHolder& UI() { return *Controller().UI; }
    PlayerService& Profile() {
        return app->World()
            .GetScenes()
            .GetSceneByName(GameScenes::GAMEPLAY_SCENE)
            ->GetContainer()
            ->Resolve<PlayerService>();
    }
    void RunToMenu() {
        for (int i = 0; i < 300 && !(UI().MainMenu && UI().MainMenu->ActiveInHierarchy()); ++i)
            app->RunFrames(*backend, 1);
        ASSERT_TRUE(UI().MainMenu->ActiveInHierarchy());
        app->RunFrames(*backend, 70);  // the panels' slide-in
    }

    struct Spacing {
        int Gap;        // empty columns between the word's last stroke and the number's first
        int DigitWide;  // lit columns of the first digit
        int DigitHigh;  // the height of its rect on the screen
    };
    // Along the first digit's rows: where its strokes start and end inside its
    // rect, and where the word's last stroke left of that rect stands.
    static Spacing Measure(const Picture& picture, const engine::GameObject& word,
                           const engine::GameObject& firstDigit, const std::function<bool(glm::vec3)>& lit) {
        engine::Rect digit = firstDigit.GetComponent<engine::RectTransform>()->ScreenRect();
        engine::Rect text = word.GetComponent<engine::RectTransform>()->ScreenRect();
        const int y0 = static_cast<int>(digit.min.y), y1 = static_cast<int>(digit.max.y);
        auto litAt = [&](int x) { return picture.Count(x, y0, x + 1, y1, lit) > 0; };
        int first = -1, last = -1, wordLast = -1;
        for (int x = static_cast<int>(digit.min.x); x < static_cast<int>(digit.max.x); ++x)
            if (litAt(x)) {
                if (first < 0) first = x;
                last = x;
            }
        for (int x = static_cast<int>(digit.min.x) - 1; x >= static_cast<int>(text.min.x) && wordLast < 0;
             --x)
            if (litAt(x)) wordLast = x;
        EXPECT_GE(first, 0) << "the digit is drawn";
        EXPECT_GE(wordLast, 0) << "the word is drawn";
        return {first - wordLast - 1, last - first + 1, y1 - y0};
    }
};

// The title card's gold figures and letters on the darkened screen.
bool Gold(glm::vec3 c) {
    return c.r > 0.85f && c.g > 0.7f && c.g < 0.9f && c.b < 0.4f;
}
// The menu's light lettering over the valley.
bool Light(glm::vec3 c) {
    return c.r > 0.8f && c.g > 0.7f;
}

TEST_F(NumberWindowTest, NumbersStandAfterTheirWordAndAOneReadsAsOne) {
    RunToMenu();
    // The menu at stage 12.
    Profile().Stage = 12;
    Controller().UpdateStageNumber();  // as the menu does when it shows
    app->RunFrames(*backend, 2);
    {
        Picture picture = Shot("number-menu-12");
        engine::GameObject& label = *UI().StageHolder->FindInDescendants("StageLabel");
        Spacing s = Measure(picture, label, *UI().StageNumberHolder->Child(0), Light);
        EXPECT_GT(s.Gap, 0) << "menu: a space between the word and the number";
        EXPECT_LT(s.Gap, s.DigitHigh / 2) << "menu: the number stands by its word";
    }

    // The title card at stages 1 and 12, once it has played.
    StageStartAnimationScript& card = *UI().StageStartAnimation;
    for (int stage : {1, 12}) {
        Profile().Stage = stage;
        if (stage == 1)
            Controller().StartGame();  // the menu goes, the camera flies to the field
        else
            Controller().PlayStageStart();  // the card again, for a two-digit number
        for (int i = 0; i < 400 && card.PrimarySequence.IsActive(); ++i)
            app->RunFrames(*backend, 1);
        Picture picture = Shot("number-title-" + std::to_string(stage));
        Spacing s = Measure(picture, *card.Text, *card.StageNumberHolder->Child(0), Gold);
        EXPECT_GT(s.Gap, 0) << "stage " << stage;
        EXPECT_LT(s.Gap, s.DigitHigh / 2) << "stage " << stage << ": the number stands by its word";
        // A bare bar is a third as wide as a 1 with its flag and foot.
        EXPECT_GT(s.DigitWide * 10, s.DigitHigh * 3) << "stage " << stage << ": the 1 reads as a 1";
    }

    // The wave banner over the card, once its number is in and its sparkle has gone.
    WaveAnimationScript& banner = *UI().WaveAnimation;
    banner.PlayAnimation(3);
    app->RunFrames(*backend, 170);
    Picture picture = Shot("number-wave-3");
    Spacing s =
        Measure(picture, banner.WaveTextDissolve->GetGameObject(), *banner.NumberHolder->Child(0), Gold);
    EXPECT_GT(s.Gap, 0) << "wave banner";
    EXPECT_LT(s.Gap, s.DigitHigh / 2) << "wave banner: the number stands by its word";
}

// A 0 in the title card's "STAGE 10": a ring of segments alone is an empty box,
// so the middle of the digit, where the ring leaves nothing, must have ink.
TEST_F(NumberWindowTest, AZeroReadsAsAZeroNotAHollowBox) {
    RunToMenu();
    StageStartAnimationScript& card = *UI().StageStartAnimation;
    Profile().Stage = 10;
    Controller().StartGame();
    for (int i = 0; i < 400 && card.PrimarySequence.IsActive(); ++i)
        app->RunFrames(*backend, 1);
    Picture picture = Shot("number-title-10");
    ASSERT_GE(card.StageNumberHolder->GetTransform().ChildCount(), 2);
    engine::Rect zero = card.StageNumberHolder->Child(1)->GetComponent<engine::RectTransform>()->ScreenRect();
    engine::Rect one = card.StageNumberHolder->Child(0)->GetComponent<engine::RectTransform>()->ScreenRect();
    const glm::ivec2 middle(zero.Center());
    const int half = std::max(2, static_cast<int>(zero.Size().x * 0.08f));
    EXPECT_GT(picture.Count(static_cast<int>(zero.min.x), static_cast<int>(zero.min.y),
                            static_cast<int>(zero.max.x), static_cast<int>(zero.max.y), Gold),
              20)
        << "the 0 is drawn";
    EXPECT_GT(picture.Count(middle.x - half, middle.y - half, middle.x + half, middle.y + half, Gold), 0)
        << "the middle of the 0 is empty: it reads as a hollow box";
    EXPECT_LT(one.max.x, zero.min.x + 1.f) << "the digits stand in order";
}

}  // namespace
}  // namespace velmora

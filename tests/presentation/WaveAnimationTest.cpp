// The wave banner on the real scene: announced by the waves after the first,
// sweeping in, revealing its caption and number, and leaving, on real time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui/PresentationSprites.h"
#include "core/GameEventBus.h"
#include "core/events/WaveCommencedEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "presentation/UIDissolve.h"
#include "tests/presentation/PresentationScenario.h"

namespace velmora::testing {
namespace {

// The banner's digits still in the scene, with whether their images show.
struct Digit {
    std::string Sprite;
    // Taken from the image's enabled flag, not from the object's active state: the digits exist
    // from the start and are revealed later.
    bool Shown;
};
// Returns a copy of the state at the moment of the call, so it must be called again after more
// frames. Digits come in child order, which the tests read as left to right.
std::vector<Digit> Digits(WaveAnimationScript& banner) {
    std::vector<Digit> digits;
    engine::Transform& holder = banner.NumberHolder->GetTransform();
    for (int i = 0; i < holder.ChildCount(); ++i) {
        engine::GameObject& digit = holder.GetChild(i)->GetGameObject();
        if (digit.IsDestroyRequested()) continue;
        // The result is used unchecked, so each digit left under the holder must carry an Image.
        auto* image = digit.GetComponent<engine::Image>();
        digits.push_back({image->Sprite, image->Enabled()});
    }
    return digits;
}

// Zero is the resting place; the banner travels from -XDisplacement through 0 to +XDisplacement.
float BannerX(WaveAnimationScript& banner) {
    return banner.MainHolder->AnchoredPosition().x;
}

TEST(WaveBanner, AnnouncesTheWavesAfterTheFirst) {
    PresentationScenario game(1);
    game.StartStage();
    game.PressReady();
    GameEventBus& bus = game.Service<GameEventBus>();
    WaveAnimationScript& banner = game.Banner();

    // The two events in this test differ only in their first argument, so that value alone decides
    // whether the banner appears.
    bus.Trigger(WaveCommencedEvent(1, 2, 1));
    game.Tick();
    EXPECT_FALSE(banner.GetGameObject().ActiveSelf());

    bus.Trigger(WaveCommencedEvent(2, 2, 1));
    game.Tick();
    EXPECT_TRUE(banner.GetGameObject().ActiveSelf());
    EXPECT_TRUE(banner.CurrentSequence().IsActive());
    // Asserted because the next line indexes the first digit.
    ASSERT_EQ(Digits(banner).size(), 1u);
    EXPECT_EQ(Digits(banner)[0].Sprite, PresentationSprites::Digit(2));
}

TEST(WaveBanner, SweepsInRevealsAndLeavesOnRealTime) {
    PresentationScenario game(1);
    game.RunToMenu();
    game.World().GetTime().SetTimeScale(0.f);
    WaveAnimationScript& banner = game.Banner();
    UIDissolve& caption = *banner.WaveTextDissolve;

    banner.PlayAnimation(12);
    // Checked before any frame runs: the call itself must place the banner off screen to the left,
    // or it would flash at its old position.
    EXPECT_FLOAT_EQ(BannerX(banner), -banner.XDisplacement);
    // A dissolve amount of 1 is fully hidden and 0 fully shown.
    EXPECT_FLOAT_EQ(caption.DissolveAmount(), 1.f);
    std::vector<Digit> digits = Digits(banner);
    ASSERT_EQ(digits.size(), 2u);
    EXPECT_EQ(digits[0].Sprite, PresentationSprites::Digit(1));
    EXPECT_EQ(digits[1].Sprite, PresentationSprites::Digit(2));
    EXPECT_FALSE(digits[0].Shown || digits[1].Shown);

    const engine::Tween& run = banner.CurrentSequence();
    // The banner still rests at 2.98 s and then leaves, so the sweep out fits into roughly the
    // last half second of the 3.5.
    EXPECT_NEAR(run.Duration(), 3.5f, 1e-4f);
    game.RunTo(run, 0.25f);
    float x = BannerX(banner);
    EXPECT_GT(x, -banner.XDisplacement);
    EXPECT_LT(x, 0.f);
    EXPECT_FLOAT_EQ(x, std::round(x));  // whole units while it slides
    // At 1 s the slide is over and the caption is partly revealed, while the number stays hidden
    // until about 1.5 s.
    game.RunTo(run, 1.f);
    EXPECT_FLOAT_EQ(BannerX(banner), 0.f);
    EXPECT_GT(caption.DissolveAmount(), 0.f);
    EXPECT_LT(caption.DissolveAmount(), 1.f);
    EXPECT_FALSE(Digits(banner)[0].Shown);

    game.RunTo(run, 1.52f);
    EXPECT_FLOAT_EQ(caption.DissolveAmount(), 0.f);
    for (const Digit& d : Digits(banner))
        EXPECT_TRUE(d.Shown);
    game.RunTo(run, 2.98f);
    EXPECT_FLOAT_EQ(BannerX(banner), 0.f);
    // 2.98 s plus at least 0.6 s passes the 3.5 s end, so the sequence is finished when it is
    // checked.
    game.RunFor(0.6f);
    EXPECT_FALSE(run.IsActive());
    EXPECT_FLOAT_EQ(BannerX(banner), banner.XDisplacement);  // waits off screen to the right
}

TEST(WaveBanner, ANewBannerFinishesTheOneStillRunning) {
    PresentationScenario game(1);
    game.RunToMenu();
    WaveAnimationScript& banner = game.Banner();
    banner.PlayAnimation(2);
    // A copy, so that it still names the first run after the second PlayAnimation puts another in
    // its place.
    engine::Tween first = banner.CurrentSequence();
    game.RunTo(first, 1.f);

    // The first run is cut 1 s in, with the banner at rest and the caption half revealed. Both
    // must be back at their starting values before the next frame.
    banner.PlayAnimation(3);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FLOAT_EQ(BannerX(banner), -banner.XDisplacement);
    EXPECT_FLOAT_EQ(banner.WaveTextDissolve->DissolveAmount(), 1.f);
    game.Tick();  // the old digits go at the end of the frame
    std::vector<Digit> digits = Digits(banner);
    ASSERT_EQ(digits.size(), 1u);
    EXPECT_EQ(digits[0].Sprite, PresentationSprites::Digit(3));
    EXPECT_FALSE(digits[0].Shown);
}

}  // namespace
}  // namespace velmora::testing

// The summary's figures read whole after the video doubled them: the x2 badge
// beside the gold and the mana figure stands clear of every digit, from one
// digit to five, and no figure runs into its row's caption.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ads/HouseVideoAdNetwork.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/flow/OutcomeScenario.h"
#include "tests/support/FontMeasure.h"

namespace velmora::testing {
namespace {

struct Screen {
    const char* name;
    int width, height;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

// The ink of a one-line text as it lies on the screen: its run, aligned in its rect.
engine::Rect TextOnScreen(const engine::Text& text, const FontMeasure& font) {
    const engine::RectTransform& rect = *text.GetRect();
    const engine::Rect box = rect.ScreenRect();
    const float scale = box.Size().x / rect.LocalRect().Size().x;
    const float width = font.Width(text, text.Value) * scale;
    engine::Rect ink = box;
    if (text.Align == engine::TextAlignEnum::Right)
        ink.min.x = box.max.x - width;
    else if (text.Align == engine::TextAlignEnum::Left)
        ink.max.x = box.min.x + width;
    else
        ink = {{box.Center().x - width * 0.5f, box.min.y}, {box.Center().x + width * 0.5f, box.max.y}};
    return ink;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class SummaryLayout : public ::testing::TestWithParam<Screen> {};

TEST_P(SummaryLayout, TheDoublingBadgesLeaveEveryDigitOfTheFiguresInView) {
    const Screen screen = GetParam();
    OutcomeScenario game([](engine::KeyValueStore& store) { store.SetString("AdsConsent", "true"); },
                         GameAppSettings{.ScreenWidth = screen.width, .ScreenHeight = screen.height});
    game.StartStage();
    game.WinStage(60 * 240, /*dropManaBalls=*/false);
    ASSERT_TRUE(game.RunToSummary());
    ASSERT_GT(game.Controller()->GoldGainedInStage, 0);
    game.Click(*game.Summary().AdButton);
    auto& network = game.Service<HouseVideoAdNetwork>();
    ASSERT_TRUE(game.RunUntil([&] { return !network.IsPlaying(); }, 60 * 10));
    GameOverSummaryScript& summary = game.Summary();
    ASSERT_TRUE(game.RunUntil([&] { return summary.RewardMultiplierIconGold->ActiveInHierarchy(); }));
    game.Tick(120);  // the panel's punch settles and the figures have counted up

    const FontMeasure font;
    const struct {
        const char* row;
        engine::Handle<engine::GameObject> badge;
        engine::Handle<engine::Text> figure;
    } rows[] = {{"gold", summary.RewardMultiplierIconGold, summary.GoldGainedText},
                {"mana", summary.RewardMultiplierIconMana, summary.ManaGainedText}};
    for (const auto& row : rows) {
        ASSERT_TRUE(row.badge->ActiveInHierarchy()) << row.row;
        const engine::Rect badge = row.badge->GetComponent<engine::RectTransform>()->ScreenRect();
        for (const char* figure : {"7", "14", "140", "1400", "99999"}) {
            SCOPED_TRACE(std::string(row.row) + " " + figure);
            row.figure->Value = figure;
            const engine::Rect digits = TextOnScreen(*row.figure, font);
            EXPECT_FALSE(Overlap(badge, digits)) << "the badge spans x " << badge.min.x << ".." << badge.max.x
                                                 << ", the digits " << digits.min.x << ".." << digits.max.x;
            // The caption on the row's left keeps clear of the figure too.
            auto* caption = row.figure->GetGameObject()
                                .GetTransform()
                                .Parent()
                                ->GetGameObject()
                                .FindInDescendants("Label")
                                ->GetComponent<engine::Text>();
            ASSERT_NE(caption, nullptr);
            EXPECT_FALSE(Overlap(TextOnScreen(*caption, font), digits)) << "the caption " << caption->Value;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SummaryLayout,
                         ::testing::Values(Screen{"phone_844x390_at2", 1688, 780},
                                           Screen{"tablet_1024x768_at2", 2048, 1536},
                                           Screen{"window_1280x720", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing

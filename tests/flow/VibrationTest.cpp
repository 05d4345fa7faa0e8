// The light buzzes of a phone in the real game: one when the crystal takes a
// blow, one when a chest of the summary opens, none while the sounds are off.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Platform.h"
#include "flow/AudioController.h"
#include "tests/flow/OutcomeScenario.h"

namespace velmora::testing {
namespace {

TEST(Vibration, TheCrystalsBlowAndAnOpenedChestBuzzOnceEachUnlessTheSoundsAreOff) {
    constexpr int HIT = AudioController::CRYSTAL_HIT_VIBRATION;
    constexpr int CHEST = AudioController::CHEST_OPEN_VIBRATION;
    for (bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
        OutcomeScenario game([soundsOn](engine::KeyValueStore& store) {
            if (!soundsOn) store.SetInt(AudioController::SOUNDS_KEY, 0);
        });
        game.StartStage();
        const std::vector<int>& buzzes = game.World().GetPlatform().Vibrations();
        EXPECT_TRUE(buzzes.empty()) << "nothing buzzes before a blow";
        game.Profile().TakeDamage(5.f);
        game.Tick();
        const std::vector<int> afterHit = soundsOn ? std::vector<int>{HIT} : std::vector<int>{};
        EXPECT_EQ(buzzes, afterHit);

        game.WinStage();
        ASSERT_TRUE(game.RunToSummary());
        ASSERT_FALSE(game.Profile().ChestsGained.empty());
        GameOverSummaryScript& summary = game.Summary();
        game.Click(summary.ClaimButton->GetGameObject());
        ASSERT_TRUE(game.RunUntil([&] { return summary.CanClickChests(); }, 60 * 10));
        EXPECT_EQ(buzzes.size(), soundsOn ? 1u : 0u) << "the victory and the claim do not buzz";
        game.TapChest(*game.Profile().ChestsGained[0]);
        game.Tick(60 * 3);  // to the front, then the opening
        const std::vector<int> afterChest = soundsOn ? std::vector<int>{HIT, CHEST} : std::vector<int>{};
        EXPECT_EQ(buzzes, afterChest);
    }
}

}  // namespace
}  // namespace velmora::testing

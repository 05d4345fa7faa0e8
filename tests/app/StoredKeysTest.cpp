// The browser's save as the game opens it: the same store and the same check
// of each value's kind the page runs, over a text in memory in place of the
// browser's localStorage.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/AdsController.h"
#include "app/StoredKeys.h"
#include "engine/storage/SnapshotStore.h"
#include "engine/util/Log.h"
#include "flow/AudioController.h"
#include "profile/PlayerService.h"
#include "profile/SkinStore.h"
#include "tests/flow/OutcomeScenario.h"

namespace velmora::testing {
namespace {

struct Page {
    std::optional<std::string> saved;
    std::string asideName, aside;
};

class PageSlot final : public engine::SnapshotSlot {
public:
    explicit PageSlot(Page& page) : page(page) {}
    std::string Name() const override { return "localStorage \"velmora.profile\""; }
    std::optional<std::string> Load() override { return page.saved; }
    bool Save(const std::string& text) override {
        page.saved = text;
        return true;
    }
    std::string KeepAside(const std::string& text) override {
        page.asideName = "velmora.profile.unreadable.1";
        page.aside = text;
        return page.asideName;
    }

private:
    Page& page;
};

std::unique_ptr<OutcomeScenario> BootOver(Page& page) {
    auto game = std::make_unique<OutcomeScenario>(
        GameAppSettings{},
        std::make_unique<engine::SnapshotStore>(std::make_unique<PageSlot>(page), StoredKindOf));
    EXPECT_TRUE(game->booted);
    return game;
}

TEST(StoredKeys, AWrongKindInTheBrowsersSaveIsSetAsideAndTheGameStartsFromDefaults) {
    Page page;
    page.saved = R"({"Gold":"lots","Stage":-3})";
    engine::LogCapture log;
    auto game = BootOver(page);
    game->RunToMenu();
    ASSERT_TRUE(game->MenuShown());
    EXPECT_TRUE(log.Contains(
        "Profile store localStorage \"velmora.profile\" holds values of the wrong type (Gold); kept it as "
        "velmora.profile.unreadable.1 and started without them"));
    EXPECT_EQ(page.aside, R"({"Gold":"lots","Stage":-3})");
    EXPECT_EQ(game->Profile().Gold, 0);
    EXPECT_EQ(game->Profile().Stage, 1) << "a stage below 1 plays as the first";
    EXPECT_FALSE(game->Store().HasKey("Gold")) << "the bad value is out of the save";
    EXPECT_EQ(game->Store().GetInt("Stage"), -3) << "a number, of the right kind, stays as it was";
}

// Whatever the game writes, its kind is the one the check expects: a key left
// out of the table, or written with the other kind, would be set aside at the
// next opening of the page.
TEST(StoredKeys, EveryKeyTheGameWritesIsKnownWithTheKindItIsWrittenAs) {
    Page page;
    {
        auto game = BootOver(page);
        game->StartStage();
        game->WinStage();
        PlayerService& profile = game->Profile();
        profile.ReceiveGold(100000);
        profile.SaveGold();
        profile.UpgradeMaxHp();
        for (int s = 0; s < SKILL_COUNT; ++s) {
            profile.UpgradeSkill(static_cast<SkillEnum>(s));
            profile.AddSpellCardFragments(static_cast<SkillEnum>(s), 100);
            profile.CombineSpellCardFragments(static_cast<SkillEnum>(s));
        }
        profile.CombineCrystalCardFragments();
        for (MagicMissileSkinsEnum skin : game->Service<SkinStore>().GetAllSkins()) {
            profile.AddSkinCardFragment(skin, 100);
            profile.CombineSkinCardFragments(skin);
        }
        profile.SetMagicMissileSkin(MagicMissileSkinsEnum::Spaz);
        GameController& flow = *game->Controller();
        for (int share = 0; share < GameController::SHARES_TO_UNLOCK_NIGHT; ++share)
            flow.ShareGame(false);
        flow.AdController->ChangeUserAdTargetingConsent("true");
        flow.AudioController->ToggleSound();
        flow.AudioController->ToggleMusic();
        flow.ChangeScene();  // the night, now unlocked: stored, then the game loads again
        game->Tick(3);
    }
    auto written = engine::SnapshotStore::Decode(*page.saved);
    ASSERT_TRUE(written);
    EXPECT_GT(written->size(), 20u);
    for (const auto& [key, value] : *written) {
        std::optional<engine::StoreKind> kind = StoredKindOf(key);
        ASSERT_TRUE(kind) << key << " is not in the table";
        EXPECT_EQ(*kind, engine::KindOf(value)) << key;
    }
    engine::LogCapture log;
    BootOver(page)->RunToMenu();
    EXPECT_TRUE(page.aside.empty()) << "the game's own save is never set aside";
}

}  // namespace
}  // namespace velmora::testing

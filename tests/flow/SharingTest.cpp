// Sharing, the night unlock, the consent switch, the contact links and the
// options panel, driven through the real main menu by injected clicks.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/Hider.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/AdsTargetingConsentPopup.h"
#include "flow/ContactMenuController.h"
#include "flow/GameController.h"
#include "flow/ShareGamePopup.h"
#include "flow/UIHolder.h"
#include "tests/flow/MenuScenario.h"

namespace velmora::testing {
namespace {

// The local position must equal the stored one exactly, so a hider still sliding counts as not
// shown; that is why the tests run SLIDE_FRAMES before they ask. A hider whose OriginalPosition is
// unset counts as not shown too.
bool Shown(const Hider& hider) {
    return hider.OriginalPosition && hider.GetTransform().LocalPosition() == *hider.OriginalPosition;
}

// Asks whether the whole list agrees, so passing false is not the negation of passing true: with
// two hiders of three shown, both calls return false.
bool AllShown(const std::vector<Hider*>& hiders, bool shown) {
    for (const Hider* hider : hiders)
        if (Shown(*hider) != shown) return false;
    // An empty list fails either question, so a lookup that finds no hiders fails the test instead
    // of passing it unnoticed.
    return !hiders.empty();
}

std::vector<Hider*> MenuHiders(MenuScenario& game) {
    return game.UI()->MainMenu->GetComponentsInChildren<Hider>(true);
}

// Starts with no share stored, so the popup asks for 5; one share leaves 5 - 1 = 4 and must not
// unlock anything yet.
TEST(Sharing, TheLockedEnvironmentButtonCountsDownTheSharesAndBackReturnsToTheMenu) {
    MenuScenario game;
    game.RunToIdleMenu();
    game.ClickNamed("ChangeSceneButton");
    ShareGamePopup& popup = *game.UI()->ShareGamePopup;
    ASSERT_TRUE(popup.GetGameObject().ActiveSelf());
    EXPECT_EQ(popup.Description->Value, "To unlock NIGHT MODE feature you need to share game 5 more times.");
    // Read before the slide frames run, because the icon moves during them and this is the height
    // its bob is measured from.
    const float iconY = popup.MageIcon->AnchoredPosition().y;
    game.Tick(SLIDE_FRAMES);
    EXPECT_LT(popup.MageIcon->AnchoredPosition().y, iconY - 20.f) << "the mage icon bobs down first";
    // This one list is checked three times: after opening, after the share and after Back.
    std::vector<Hider*> popupHiders = popup.GetGameObject().GetComponentsInChildren<Hider>(true);
    EXPECT_TRUE(AllShown(popupHiders, true));
    // Menu and popup take turns: opening the one slides the other away, and Back reverses it.
    EXPECT_TRUE(AllShown(MenuHiders(game), false));

    game.Click(popup.ShareButton->GetGameObject());
    const engine::Platform& platform = game.World().GetPlatform();
    // An ASSERT, because the lines below index the first share and must not run on an empty list.
    ASSERT_EQ(platform.Shares().size(), 1u);
    EXPECT_NE(platform.Shares()[0].find("Velmora"), std::string::npos);
    EXPECT_NE(platform.Shares()[0].find(game.Controller()->ShareMessage()), std::string::npos);
    // rfind with position 0 can match only at the very start, so a result of 0 means the message
    // begins with this text.
    EXPECT_EQ(game.Controller()->ShareMessage().rfind("Check out this awesome game!\nhttps://", 0), 0u);
    EXPECT_EQ(game.Store().GetInt("GameShared"), 1);
    EXPECT_EQ(popup.Description->Value, "To unlock NIGHT MODE feature you need to share game 4 more times.");
    EXPECT_TRUE(AllShown(popupHiders, true)) << "the popup stays where it is after a share";
    // One share of five leaves the scene choice unwritten: the key is absent, not merely set to
    // the day scene.
    EXPECT_FALSE(game.Store().HasKey("SelectedScene"));

    game.Click(popup.BackButton->GetGameObject());
    game.Tick(SLIDE_FRAMES);
    EXPECT_TRUE(AllShown(popupHiders, false));
    EXPECT_TRUE(AllShown(MenuHiders(game), true));
}

TEST(Sharing, TheFifthShareSwitchesToTheNightAtOnce) {
    // The count is seeded through the store: 5 - 4 leaves one share, which also brings out the
    // singular "time" in the text below.
    MenuScenario game([](engine::KeyValueStore& store) { store.SetInt("GameShared", 4); });
    game.RunToIdleMenu();
    game.ClickNamed("ChangeSceneButton");
    ShareGamePopup& popup = *game.UI()->ShareGamePopup;
    EXPECT_EQ(popup.Description->Value, "To unlock NIGHT MODE feature you need to share game 1 more time.");
    game.Tick(SLIDE_FRAMES);
    game.Click(popup.ShareButton->GetGameObject());
    EXPECT_EQ(game.Store().GetInt("GameShared"), 5);
    EXPECT_EQ(game.Store().GetInt("SelectedScene"), 2);
    // The choice is in the store straight after the click, but the active scene is checked only
    // once the game has run to its menu again. The popup reference is not used past this point.
    game.RunToIdleMenu();
    EXPECT_EQ(game.Controller()->CurrentEnviroScene(), 2);
    EXPECT_EQ(game.World().GetScenes().GetActiveScene()->BuildIndex(), 2);

    // Unlocked: the button itself switches back, no popup.
    game.ClickNamed("ChangeSceneButton");
    EXPECT_EQ(game.Store().GetInt("SelectedScene"), 1);
    game.RunToMenu();
    EXPECT_EQ(game.World().GetScenes().GetActiveScene()->BuildIndex(), 1);
}

TEST(OptionsPanel, OpensFromTheMenuOpensEachLinkAndCloses) {
    MenuScenario game;
    game.RunToIdleMenu();
    game.ClickNamed("OptionsButton");
    ContactMenuController& options = *game.Controller()->ContactMenuController;
    ASSERT_TRUE(options.GetGameObject().ActiveSelf());
    game.Tick(SLIDE_FRAMES);
    std::vector<Hider*> panel = options.GetGameObject().GetComponentsInChildren<Hider>(true);
    EXPECT_TRUE(AllShown(panel, true));
    EXPECT_TRUE(AllShown(MenuHiders(game), false));
    EXPECT_NEAR(game.UI()->PauseOverlay->Color.a, 0.5f, 1e-4f);

    // The click order matters: the list of opened addresses is compared whole and in order, so a
    // link that opened twice or not at all fails as well.
    for (const char* link : {"TermsOfServiceButton", "WebsiteButton", "StudioButton", "SupportButton"})
        game.ClickNamed(link);
    // The expected addresses are built from the controller's own fields, so the test fixes the
    // paths after the site and not the site itself.
    const std::string site = options.GameSiteUrl;
    EXPECT_EQ(game.World().GetPlatform().OpenedUrls(),
              (std::vector<std::string>{site + "/terms-of-service", site, options.StudioSiteUrl,
                                        site + "/support"}));
    for (const std::string& url : game.World().GetPlatform().OpenedUrls())
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;

    game.ClickNamed("CloseOptionsButton");
    game.Tick(SLIDE_FRAMES);
    EXPECT_TRUE(AllShown(panel, false));
    EXPECT_TRUE(AllShown(MenuHiders(game), true));
    EXPECT_FALSE(game.UI()->PauseOverlay->GetGameObject().ActiveSelf());
}

// A finger's tap at the centre of `object`: down on one frame, up on the next.
void Tap(MenuScenario& game, const engine::GameObject& object) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    // A failed ASSERT here returns from this helper only; the calling test goes on and fails on
    // its share count, since no touch was sent.
    ASSERT_NE(rect, nullptr) << object.Name();
    const glm::vec2 at = rect->ScreenRect().Center();
    // Press and release carry the same 3 and the same point, with a tick between them so that they
    // fall on different frames.
    game.World().GetInput().InjectTouch(3, engine::TouchPhase::Began, at);
    game.Tick();
    game.World().GetInput().InjectTouch(3, engine::TouchPhase::Ended, at);
    game.Tick(2);
}

// A device whose share ends as `result` says.
class SharingPlatform final : public engine::Platform {
public:
    // Inside the parentheses the name means the parameter, outside them the member, so this copies
    // the argument into the field.
    explicit SharingPlatform(engine::ShareResult result) : result(result) {}

protected:
    // Ignores both strings and returns the fixed result, so a test picks the outcome without a
    // real share sheet.
    engine::ShareResult ShowShareSheet(const std::string&, const std::string&) override { return result; }

private:
    engine::ShareResult result;
};

struct ShareNoticeCase {
    engine::ShareResult Result;
    const char* Notice;
    // Chooses between Tap and a click; the expected notice does not depend on it, as the two
    // Copied cases show.
    bool ByTouch;
};

class ShareNotice : public ::testing::TestWithParam<ShareNoticeCase> {};

TEST_P(ShareNotice, EachShareSaysWhatBecameOfIt) {
    const ShareNoticeCase& c = GetParam();
    MenuScenario game;
    // The platform is replaced before the game runs to the menu, so it is in place well before the
    // share button is pressed.
    game.World().SetPlatform(std::make_unique<SharingPlatform>(c.Result));
    game.RunToIdleMenu();
    game.ClickNamed("ChangeSceneButton");
    ShareGamePopup& popup = *game.UI()->ShareGamePopup;
    ASSERT_TRUE(popup.Notice);
    EXPECT_EQ(popup.Notice->Value, "") << "nothing is said before a share";
    game.Tick(SLIDE_FRAMES);
    if (c.ByTouch)
        Tap(game, popup.ShareButton->GetGameObject());
    else
        game.Click(popup.ShareButton->GetGameObject());
    // The share is counted in all the cases, Unavailable included; only the notice tells them
    // apart.
    ASSERT_EQ(game.Store().GetInt("GameShared"), 1);
    EXPECT_EQ(popup.Notice->Value, c.Notice);
    // The right text is not enough: the notice and its parents must be active for the player to
    // see it.
    EXPECT_TRUE(popup.Notice->GetGameObject().ActiveInHierarchy());

    // Back and in again: the word was about the last share.
    game.Click(popup.BackButton->GetGameObject());
    game.Tick(SLIDE_FRAMES);
    game.ClickNamed("ChangeSceneButton");
    // Checked before the slide frames run, so the old notice must be cleared by the opening
    // itself.
    EXPECT_EQ(popup.Notice->Value, "");
}

INSTANTIATE_TEST_SUITE_P(
    Results, ShareNotice,
    ::testing::Values(ShareNoticeCase{engine::ShareResult::Copied, "Copied: paste it where you like", false},
                      ShareNoticeCase{engine::ShareResult::Copied, "Copied: paste it where you like", true},
                      ShareNoticeCase{engine::ShareResult::SheetShown, "Choose where to share it", true},
                      ShareNoticeCase{engine::ShareResult::Unavailable, "Nothing to share with here",
                                      false}));

TEST(OptionsPanel, EveryLinkSaysWhereItGoes) {
    MenuScenario game;
    game.RunToIdleMenu();
    game.ClickNamed("OptionsButton");
    game.Tick(SLIDE_FRAMES);
    ContactMenuController& options = *game.Controller()->ContactMenuController;
    // Each link's label names the page it opens: whose site, and which page of it.
    const std::pair<const char*, std::vector<std::string>> links[] = {
        {"TermsOfServiceButton", {"Terms of Service"}},
        {"WebsiteButton", {"Velmora", "website"}},
        {"StudioButton", {"Tolvane", "website"}},
        {"SupportButton", {"Support"}},
    };
    for (const auto& [name, words] : links) {
        // Searched under the options panel only, so a button of the same name elsewhere in the
        // menu cannot satisfy the test.
        engine::GameObject* button = options.GetGameObject().FindInDescendants(name);
        ASSERT_NE(button, nullptr) << name;
        auto* label = button->GetComponentInChildren<engine::Text>();
        ASSERT_NE(label, nullptr) << name;
        // Words are looked for one by one, which leaves their order and the text between them
        // free.
        for (const std::string& word : words)
            EXPECT_NE(label->Value.find(word), std::string::npos)
                << name << " reads \"" << label->Value << "\"";
    }
}

struct ConsentAnswerCase {
    const char* stored;  // nullptr: never answered
    bool popupShows;
    // Read only when popupShows is true; in the other cases its value has no effect.
    bool accept;  // the answer, when the popup shows
    const char* expected;
    float knobX;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. It prints "absent, accept" for the first case and just "true" for a case without a
// popup.
void PrintTo(const ConsentAnswerCase& c, std::ostream* os) {
    *os << (c.stored ? c.stored : "absent") << (c.popupShows ? (c.accept ? ", accept" : ", decline") : "");
}

class ConsentSwitchFromOptions : public ::testing::TestWithParam<ConsentAnswerCase> {};

TEST_P(ConsentSwitchFromOptions, AsksBeforeTurningOnAndTurnsOffAtOnce) {
    const ConsentAnswerCase c = GetParam();
    MenuScenario game([&](engine::KeyValueStore& store) {
        // With nullptr the key is never written, which keeps "never answered" apart from a stored
        // "false".
        if (c.stored) store.SetString("AdsConsent", c.stored);
    });
    game.RunToIdleMenu();
    game.ClickNamed("OptionsButton");
    game.Tick(SLIDE_FRAMES);
    game.ClickNamed("AdsConsentSwitch");
    AdsTargetingConsentPopup& popup = *game.UI()->AdsTargetingConsentPopup;
    // Checked in both directions: the popup must open when consent would be turned on, and must
    // stay closed when it is turned off.
    ASSERT_EQ(popup.GetGameObject().ActiveSelf(), c.popupShows);
    std::vector<Hider*> panel =
        game.Controller()->ContactMenuController->GetGameObject().GetComponentsInChildren<Hider>(true);
    if (c.popupShows) {
        game.Tick(SLIDE_FRAMES);
        EXPECT_TRUE(Shown(*popup.Hider));
        // The popup takes the panel's place while it asks; the check after the answer expects the
        // panel back.
        EXPECT_TRUE(AllShown(panel, false));
        game.Click((c.accept ? popup.AcceptButton : popup.DeclineButton)->GetGameObject());
    }
    // Runs in both branches: after an answer the popup leaves and the panel returns, and without a
    // popup the knob gets time to reach its end.
    game.Tick(SLIDE_FRAMES);
    EXPECT_EQ(game.Store().GetString("AdsConsent"), c.expected);
    // Compared exactly, so the knob must have come to rest: 50 for on, -50 for off.
    EXPECT_EQ(game.UI()->MainMenuAdsToggle->AnchoredPosition().x, c.knobX);
    EXPECT_FALSE(Shown(*popup.Hider));
    EXPECT_TRUE(AllShown(panel, true));
}

// In the first case nothing is stored, so the popup asks, Accept stores "true" and the knob ends
// at 50. A stored "false" is asked about again, while a stored "true" turns to "false" without a
// question.
INSTANTIATE_TEST_SUITE_P(Cases, ConsentSwitchFromOptions,
                         ::testing::Values(ConsentAnswerCase{nullptr, true, true, "true", 50.f},
                                           ConsentAnswerCase{nullptr, true, false, "false", -50.f},
                                           ConsentAnswerCase{"false", true, true, "true", 50.f},
                                           ConsentAnswerCase{"true", false, false, "false", -50.f},
                                           // Neither answer: on for the switch, which turns it off.
                                           ConsentAnswerCase{"perhaps", false, false, "false", -50.f}));

}  // namespace
}  // namespace velmora::testing

// The skin menu in the booted game: opened from the main menu's Skins button,
// one card per catalogue skin, selecting, claiming and the progress of a set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdMobController.h"
#include "content/scenes/SkinMenuBuilder.h"
#include "core/ObjectPool.h"
#include "core/PoolTypeEnum.h"
#include "engine/input/InputState.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameController.h"
#include "menus/SkinCard.h"
#include "menus/SkinMenuController.h"
#include "profile/PlayerService.h"
#include "profile/ProfileKeys.h"
#include "profile/SkinStore.h"
#include "spells/DecorativeProjectile.h"
#include "tests/flow/MenuScenario.h"

namespace velmora {
namespace {

using testing::MenuScenario;
using Skin = MagicMissileSkinsEnum;

// Frames of the one-second opening (and closing) of the parchment, and a margin.
constexpr int SCROLL_FRAMES = 70;
// Frames of the whole claim celebration (4.2 s), and a margin.
constexpr int CLAIM_FRAMES = 270;

class SkinMenuTest : public ::testing::Test {
protected:
    // Boots with a profile holding `prepare`'s keys and opens the skin menu by its button.
    void Open(const std::function<void(engine::KeyValueStore&)>& prepare = {}) {
        game = std::make_unique<MenuScenario>(prepare);
        game->RunToIdleMenu();
        game->ClickNamed("SkinButton");
        game->Tick(SCROLL_FRAMES);
        ASSERT_NE(Menu(), nullptr);
        ASSERT_TRUE(Menu()->GetGameObject().ActiveInHierarchy());
    }
    SkinMenuController* Menu() { return game->Controller()->SkinMenuController.Get(); }
    SkinCard& Card(Skin skin) {
        SkinCard* card = Menu()->CardFor(skin);
        EXPECT_NE(card, nullptr);
        return *card;
    }
    std::string Label(Skin skin) { return Card(skin).SelectButtonText->Value; }
    bool ButtonShown(Skin skin) { return Card(skin).SelectButton->GetGameObject().ActiveSelf(); }
    bool BarShown(Skin skin) { return Card(skin).UnlockProgressBarHolder->ActiveSelf(); }
    PlayerService& Profile() { return game->Service<PlayerService>(); }
    void ClickSelect(Skin skin) { game->Click(Card(skin).SelectButton->GetGameObject()); }

    std::unique_ptr<MenuScenario> game;
};

TEST_F(SkinMenuTest, OpensFromTheMainMenuWithOneCardPerSkinAndClosesAgain) {
    Open();
    const SkinStore& store = game->Service<SkinStore>();
    std::vector<Skin> listed;
    for (const auto& [skin, card] : Menu()->MagicMissileSkinCards) {
        listed.push_back(skin);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->Description->Value, store.GetSkin(skin).DisplayName);
    }
    EXPECT_EQ(listed, store.GetAllSkins());
    EXPECT_EQ(Menu()->CardHolder->GetTransform().ChildCount(), 22);
    // Icons by the skin's icon name; the starting skin has none and keeps the template's.
    EXPECT_EQ(Card(Skin::Spaz).Icon->Sprite, "UI/Skins/Icons/Magic_Missile_Spaz");
    EXPECT_EQ(Card(Skin::ArcaneMega).Icon->Sprite, SkinMenuBuilder::DefaultIcon());

    // Unrolled: full width, in place, upright; the main menu has slid away.
    engine::RectTransform* parchment = Menu()->Parchment.Get();
    EXPECT_FLOAT_EQ(parchment->SizeDelta.x, Menu()->OpenWidth);
    EXPECT_EQ(parchment->GetTransform().LocalPosition(), glm::vec3(0.f));
    EXPECT_NEAR(Menu()->Backdrop->Color.a, 0.75f, 1e-4f);
    engine::GameObject* skinButton = game->UI()->MainMenu->FindInDescendants("SkinButton");
    ASSERT_NE(skinButton, nullptr);

    // The close button comes in with the menu; a click rolls it up and puts it away.
    game->Tick(testing::SLIDE_FRAMES);
    game->Click(Menu()->CloseButton->GetGameObject());
    game->Tick(SCROLL_FRAMES);
    EXPECT_FALSE(Menu()->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(parchment->SizeDelta.x, Menu()->ClosedWidth);
    EXPECT_NEAR(parchment->GetTransform().LocalPosition().y, SkinMenuController::OFF_SCREEN_Y, 1e-3f);
    // ...and the main menu slides back: its Skins button opens the menu again.
    game->Tick(testing::SLIDE_FRAMES);
    game->Click(*skinButton);
    EXPECT_TRUE(Menu()->GetGameObject().ActiveSelf());

    // Reopened while it rolls up, it finishes closing at once and opens again.
    game->Controller()->HideSkinMenu();
    game->Tick(10);
    game->Controller()->ShowSkinMenu();
    game->Tick(SCROLL_FRAMES);
    EXPECT_TRUE(Menu()->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(parchment->SizeDelta.x, Menu()->OpenWidth);
}

TEST_F(SkinMenuTest, SelectingAnUnlockedSkinStoresItAndRebuildsTheMissiles) {
    Open([](engine::KeyValueStore& store) { store.SetInt(profile_keys::SkinUnlocks(Skin::Spaz), 1); });
    EXPECT_EQ(Label(Skin::ArcaneMega), SkinCard::SELECTED_TEXT);
    EXPECT_EQ(Card(Skin::ArcaneMega).SelectButton->Material, engine::UIMaterialEnum::Disabled);
    EXPECT_EQ(Label(Skin::Spaz), SkinCard::SELECT_TEXT);
    ObjectPool& pool = game->Service<ObjectPool>();
    ASSERT_FALSE(pool.GetAll(PoolTypeEnum::Projectile_MagicMissile).empty());

    ClickSelect(Skin::Spaz);

    EXPECT_EQ(Profile().MagicMissileSkinSelected, Skin::Spaz);
    EXPECT_EQ(game->Store().GetInt(profile_keys::MAGIC_MISSILE_SKIN, -1), static_cast<int>(Skin::Spaz));
    EXPECT_TRUE(pool.GetAll(PoolTypeEnum::Projectile_MagicMissile).empty());  // rebuilt with the new skin
    int selected = 0;
    for (const auto& entry : Menu()->MagicMissileSkinCards)
        selected += entry.second->SelectButtonText->Value == SkinCard::SELECTED_TEXT ? 1 : 0;
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(Label(Skin::Spaz), SkinCard::SELECTED_TEXT);
    EXPECT_EQ(Label(Skin::ArcaneMega), SkinCard::SELECT_TEXT);
}

TEST_F(SkinMenuTest, AnIncompleteSetShowsItsProgressAndCannotBeSelected) {
    Open([](engine::KeyValueStore& store) {
        store.SetInt(profile_keys::SkinCards(Skin::SpaceSparkle), 3);  // of 5
        store.SetInt(profile_keys::SkinCards(Skin::Dazzle), 1);        // of 2
    });
    SkinCard& card = Card(Skin::SpaceSparkle);
    EXPECT_TRUE(BarShown(Skin::SpaceSparkle));
    EXPECT_FALSE(ButtonShown(Skin::SpaceSparkle));
    EXPECT_FALSE(card.SelectButtonGlow->GetGameObject().ActiveSelf());
    EXPECT_EQ(card.UnlockProgressBarText->Value, "3 / 5");
    EXPECT_FLOAT_EQ(card.UnlockProgressBar->FillAmount, 0.6f);
    EXPECT_EQ(card.Icon->Material, engine::UIMaterialEnum::Disabled);
    EXPECT_FALSE(card.Icon->Shine);
    EXPECT_EQ(Card(Skin::ShadowMega).UnlockProgressBarText->Value, "0 / 20");

    // Neither a tap where its hidden button would be nor a direct call selects or claims it.
    game->Click(card.SelectButton->GetGameObject());
    card.Select();
    game->Tick(CLAIM_FRAMES);
    EXPECT_EQ(Profile().MagicMissileSkinSelected, Skin::ArcaneMega);
    EXPECT_FALSE(Profile().GetSkinCardUnlock(Skin::SpaceSparkle));
    EXPECT_EQ(Profile().GetSkinCardFragments(Skin::SpaceSparkle), 3);
    EXPECT_FALSE(Menu()->ClaimCard->ActiveSelf());
    EXPECT_TRUE(card.GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
}

TEST_F(SkinMenuTest, ClaimingACompleteSetUnlocksItAndCelebrates) {
    Open([](engine::KeyValueStore& store) { store.SetInt(profile_keys::SkinCards(Skin::Dazzle), 2); });
    SkinCard& card = Card(Skin::Dazzle);
    EXPECT_EQ(Label(Skin::Dazzle), SkinCard::CLAIM_TEXT);
    EXPECT_TRUE(card.SelectButtonGlow->GetGameObject().ActiveSelf());
    EXPECT_FALSE(BarShown(Skin::Dazzle));

    ClickSelect(Skin::Dazzle);
    // Stored at once, before the celebration; unlocked but not selected.
    EXPECT_TRUE(Profile().GetSkinCardUnlock(Skin::Dazzle));
    EXPECT_EQ(game->Store().GetInt(profile_keys::SkinUnlocks(Skin::Dazzle), 0), 1);
    EXPECT_EQ(game->Store().GetInt(profile_keys::SkinCards(Skin::Dazzle), -1), 0);
    EXPECT_EQ(Profile().MagicMissileSkinSelected, Skin::ArcaneMega);
    // The claim card stands in for the card, dressed as it.
    SkinMenuController* menu = Menu();
    EXPECT_TRUE(menu->ClaimCard->ActiveSelf());
    EXPECT_EQ(menu->ClaimCardDescriptionText->Value, "Dazzle");
    EXPECT_EQ(menu->ClaimCardIcon->Sprite, card.Icon->Sprite);
    EXPECT_FALSE(card.GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(card.GetTransform().GetChild(1)->GetGameObject().ActiveSelf());

    // Midway the card stands forward and sparks fly into it.
    game->Tick(90);  // 1.5 s
    EXPECT_NEAR(menu->ClaimCard->GetTransform().LocalScale().x, SkinMenuController::CLAIM_CARD_SCALE, 1e-3f);
    int flying = 0;
    for (DecorativeProjectile* spark :
         menu->ClaimProjectileEffectHolder->GetComponentsInChildren<DecorativeProjectile>(true))
        flying += spark->GetGameObject().ActiveSelf() ? 1 : 0;
    EXPECT_GT(flying, 0);

    game->Tick(CLAIM_FRAMES);
    EXPECT_FALSE(menu->ClaimCard->ActiveSelf());
    EXPECT_FALSE(menu->ClaimShadow->GetGameObject().ActiveSelf());
    EXPECT_TRUE(card.GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(card.Icon->Shine);
    EXPECT_EQ(card.Icon->Material, engine::UIMaterialEnum::Normal);  // no longer greyed as locked
    EXPECT_EQ(card.Frame->Material, engine::UIMaterialEnum::Normal);
    EXPECT_EQ(Label(Skin::Dazzle), SkinCard::SELECT_TEXT);
    EXPECT_TRUE(ButtonShown(Skin::Dazzle));

    // Now it can be selected like any unlocked skin.
    ClickSelect(Skin::Dazzle);
    EXPECT_EQ(Profile().MagicMissileSkinSelected, Skin::Dazzle);
}

TEST_F(SkinMenuTest, ClosingDuringAClaimFinishesItAtOnce) {
    Open([](engine::KeyValueStore& store) { store.SetInt(profile_keys::SkinCards(Skin::Spaz), 1); });
    game->Tick(testing::SLIDE_FRAMES);
    ClickSelect(Skin::Spaz);
    game->Tick(30);
    ASSERT_TRUE(Menu()->ClaimCard->ActiveSelf());

    game->Controller()->HideSkinMenu();
    // The claim's end ran: claim card away, the card back in its unlocked look.
    EXPECT_FALSE(Menu()->ClaimCard->ActiveSelf());
    SkinCard& card = Card(Skin::Spaz);
    EXPECT_TRUE(card.GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
    EXPECT_EQ(Label(Skin::Spaz), SkinCard::SELECT_TEXT);
    game->Tick(SCROLL_FRAMES);
    EXPECT_FALSE(Menu()->GetGameObject().ActiveSelf());
}

// A banner of the ad network, as a device would show it: it only counts what it is told.
class CountingBanner : public BannerView {
public:
    void Show() override { ++shown; }
    void Hide() override { ++hidden; }
    int shown = 0, hidden = 0;
};

// The banner network's state is shared by every AdMobController; each test leaves it as it found it.
struct BannerOnScreen {
    BannerOnScreen() {
        AdMobController::Banner = banner;
        AdMobController::BannerAdLoaded = true;
    }
    ~BannerOnScreen() {
        AdMobController::Banner.reset();
        AdMobController::BannerAdLoaded = false;
        AdMobController::ShowingBanner = false;
    }
    std::shared_ptr<CountingBanner> banner = std::make_shared<CountingBanner>();
};

TEST_F(SkinMenuTest, ClosingHidesTheBannerOnceTheParchmentHasRolledAway) {
    BannerOnScreen ads;
    Open();
    game->Controller()->AdMobController->ShowBanner();
    ASSERT_EQ(ads.banner->shown, 1);
    game->Tick(testing::SLIDE_FRAMES);

    game->Click(Menu()->CloseButton->GetGameObject());
    game->Tick(20);
    EXPECT_EQ(ads.banner->hidden, 0) << "the banner stays while the parchment rolls up";
    EXPECT_TRUE(AdMobController::ShowingBanner);
    game->Tick(SCROLL_FRAMES);
    EXPECT_FALSE(Menu()->GetGameObject().ActiveSelf());
    EXPECT_EQ(ads.banner->hidden, 1);
    EXPECT_FALSE(AdMobController::ShowingBanner);
}

// A tap on a locked card (its name, its icon, its count bar) says how many cards
// it still needs; by a finger and by the mouse. Unlocked and complete cards
// say nothing; opening the menu again starts without a word.
TEST_F(SkinMenuTest, ALockedCardTappedSaysHowManyCardsItStillNeeds) {
    Open([](engine::KeyValueStore& store) { store.SetInt(profile_keys::SkinCards(Skin::Dazzle), 1); });
    ASSERT_TRUE(Menu()->HintText);
    EXPECT_EQ(Menu()->HintText->Value, "");
    auto tapOn = [this](const engine::GameObject& object, bool byTouch) {
        const glm::vec2 at = object.GetComponent<engine::RectTransform>()->ScreenRect().Center();
        if (byTouch) {
            game->World().GetInput().InjectTouch(6, engine::TouchPhase::Began, at);
            game->Tick();
            game->World().GetInput().InjectTouch(6, engine::TouchPhase::Ended, at);
            game->Tick(2);
        } else {
            game->World().GetInput().InjectClick(at);
            game->Tick(2);
        }
    };
    const SkinStore& store = game->Service<SkinStore>();
    const int dazzleNeeds = store.GetSkin(Skin::Dazzle).CardsRequired - 1;
    tapOn(Card(Skin::Spaz).Icon->GetGameObject(), true);
    EXPECT_EQ(Menu()->HintText->Value, "Collect 1 more card to unlock Spaz");
    tapOn(*Card(Skin::Dazzle).UnlockProgressBarHolder, false);
    EXPECT_EQ(Menu()->HintText->Value, "Collect " + std::to_string(dazzleNeeds) +
                                           (dazzleNeeds == 1 ? " more card" : " more cards") +
                                           " to unlock Dazzle");
    tapOn(Card(Skin::Ghost).Description->GetGameObject(), true);
    EXPECT_EQ(Menu()->HintText->Value, "Collect " + std::to_string(store.GetSkin(Skin::Ghost).CardsRequired) +
                                           " more cards to unlock Ghost");

    Menu()->HintText->Value = "";
    tapOn(Card(Skin::ArcaneMega).Icon->GetGameObject(), true);
    EXPECT_EQ(Menu()->HintText->Value, "") << "an unlocked skin needs nothing";

    tapOn(Card(Skin::Spaz).Icon->GetGameObject(), false);
    ASSERT_NE(Menu()->HintText->Value, "");
    game->ClickNamed("CloseButton");
    game->Tick(SCROLL_FRAMES);
    game->ClickNamed("SkinButton");
    game->Tick(SCROLL_FRAMES);
    EXPECT_EQ(Menu()->HintText->Value, "");
}

}  // namespace
}  // namespace velmora

// The bot between stages: the skin and upgrade menus, and the summary's video.
#include <array>
#include <cstdio>
#include <iterator>
#include <string>

#include "ads/HouseVideoAdNetwork.h"
#include "app/Autoplay.h"
#include "core/Hider.h"
#include "core/SpellTable.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"
#include "flow/AdsTargetingConsentPopup.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "loot/GameOverSummaryScript.h"
#include "menus/SkinCard.h"
#include "menus/SkinMenuController.h"
#include "menus/SpellCard.h"
#include "menus/UpgradeMenuController.h"
#include "profile/PlayerService.h"
#include "profile/SkinStore.h"

namespace velmora {

namespace {

// A menu that shows no control for the next choice this long (frames) is left.
constexpr int BROWSE_TIMEOUT_FRAMES = 600;
// A tapped purchase that the profile does not show after this long did not go through.
constexpr int PENDING_TIMEOUT_FRAMES = 180;
// Misses add up over the whole shop visit, because a purchase that goes through does not set
// missedTaps back to zero. The first two misses let the same choice be made again, and the third
// closes the menu.
constexpr int MISSED_TAPS_TO_LEAVE = 3;
// The summary waits this long for the video's answer before it claims anyway.
constexpr int VIDEO_TIMEOUT_FRAMES = 1200;
// Spell and crystal fragments share this threshold. The log texts in BrowseUpgrades spell out
// "100" themselves, so they need changing together with it.
constexpr int FRAGMENTS_TO_COMBINE = 100;

// Null in gives null out, so lookups can be chained without a check at each step. The callers hand
// the result straight to PressPoint or TapWhenReady, which therefore have to accept null.
engine::Button* ButtonOn(engine::GameObject* object) {
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

// This overload takes handles to components and looks for the button on the component's own game
// object; an empty handle gives null. Handles to game objects go through Get() to the pointer
// version instead.
template <class T>
engine::Button* ButtonOn(const engine::Handle<T>& part) {
    return part ? ButtonOn(&part->GetGameObject()) : nullptr;
}

// The button is searched for by object name on each call, so renaming the object in the scene
// makes this return null and the menu step that needs it cannot go on.
engine::Button* ButtonNamed(engine::GameObject* root, const char* name) {
    return root ? ButtonOn(root->FindInDescendants(name)) : nullptr;
}

// Services come from the container of the scene that the game controller lives in. The result is
// null without a scene or a container, and each caller has its own answer to that: ClaimableSkin
// reports no skin, and WatchVideo takes it that no video is playing.
template <class T>
T* Resolve(GameController& flow) {
    engine::Scene* scene = flow.GetGameObject().GetScene();
    engine::Container* container = scene ? scene->GetContainer() : nullptr;
    return container ? container->TryResolve<T>() : nullptr;
}

}  // namespace

void Autoplay::Say(const std::string& choice) {
    engine::Log::Info("autoplay: " + choice);
}

void Autoplay::SayInPlay() const {
    std::array<double, SKILL_COUNT> ratios = inPlay.Ratios();
    std::string said = "in play, dealt per second (against the table's promise):";
    for (int s = 0; s < SKILL_COUNT; ++s) {
        auto skill = static_cast<SkillEnum>(s);
        char text[96];
        // The first entry gets no comma, the later ones start with one. snprintf cuts an entry off
        // at 95 characters rather than writing past the buffer.
        std::snprintf(text, sizeof text, "%s %s %.1f (%.2f)", s ? "," : "", Spell(skill).BalanceKey,
                      inPlay.DealtPerSecond(skill), ratios[static_cast<size_t>(s)]);
        said += text;
    }
    Say(said);
}

// Without a profile only the last stage's outcome is filled in, and everything else, the in-play
// ratios included, keeps the defaults of ShopView.
ShopView Autoplay::View() const {
    ShopView view;
    view.LastHealthLeft = lastHealthLeft;
    view.LastStageLost = lastLost;
    PlayerService* profile = Profile();
    if (!profile) return view;
    view.Gold = profile->Gold;
    for (int s = 0; s < SKILL_COUNT; ++s) {
        auto skill = static_cast<SkillEnum>(s);
        view.SpellLevels[static_cast<size_t>(s)] = profile->GetSkillDamageLevel(skill);
        view.SpellBonuses[static_cast<size_t>(s)] = profile->GetSpellBonusUnlock(skill);
    }
    view.MaxHpLevel = profile->MaxHpLevel;
    view.InPlay = inPlay.Ratios();
    return view;
}

// The values a purchase or a combine is expected to move, in a fixed order, so that BrowseUpgrades
// can compare a copy from the time of the tap with the present one. Fragment counts are not part
// of it. A new kind of free upgrade has to add its own value here, or its tap would be taken for a
// miss.
std::vector<int> Autoplay::Signature() const {
    std::vector<int> signature;
    PlayerService* profile = Profile();
    if (!profile) return signature;
    ShopView view = View();
    signature.push_back(view.Gold);
    signature.insert(signature.end(), view.SpellLevels.begin(), view.SpellLevels.end());
    signature.insert(signature.end(), view.SpellBonuses.begin(), view.SpellBonuses.end());
    signature.push_back(view.MaxHpLevel);
    signature.push_back(profile->CrystalBonusUnlocks);
    return signature;
}

// Takes the first skin in the store's order that is still locked and has enough fragments: with 10
// cards required, 10 fragments qualify and 9 do not. Shop asks once per visit, so a second
// complete set waits for the next visit.
std::optional<MagicMissileSkinsEnum> Autoplay::ClaimableSkin() const {
    GameController* flow = controller.Get();
    PlayerService* profile = Profile();
    SkinStore* store = flow ? Resolve<SkinStore>(*flow) : nullptr;
    if (!profile || !store) return std::nullopt;
    for (MagicMissileSkinsEnum skin : store->GetAllSkins())
        if (!profile->GetSkinCardUnlock(skin) &&
            profile->GetSkinCardFragments(skin) >= store->GetSkin(skin).CardsRequired)
            return skin;
    return std::nullopt;
}

// One step of the shop visit per call. True means the visit is still going on, false that it is
// over. The steps run in the order of the cases, and the three skin steps are skipped when no set
// is complete. It expects one call a frame, since pageFrames counts calls as frames.
bool Autoplay::Shop(GameController& flow, UIHolder& ui) {
    switch (shop) {
        case ShopEnum::Begin:
            // The menu is up (and the profile read) once its start button can be pressed.
            if (!PressPoint(ButtonNamed(ui.MainMenu.Get(), "StartButton"))) return true;
            savingSaid = false;
            missedTaps = 0;
            // A tap left over from an earlier visit would be compared with today's profile and
            // could be booked as a purchase.
            pending.reset();
            pageFrames = 0;
            claimedSkin = ClaimableSkin();
            shop = claimedSkin ? ShopEnum::OpenSkins : ShopEnum::OpenUpgrades;
            SayInPlay();
            return true;
        case ShopEnum::OpenSkins:
            // The state moves on only once the tap has been given; until then the next call tries
            // again.
            if (TapWhenReady(ButtonNamed(ui.MainMenu.Get(), "SkinButton"))) {
                Say("open Skins");
                shop = ShopEnum::InSkins;
                pageFrames = 0;
            }
            return true;
        case ShopEnum::InSkins: {
            SkinMenuController* menu = flow.SkinMenuController.Get();
            if (!menu || !BrowseSkins(*menu)) shop = ShopEnum::CloseSkins;
            return true;
        }
        case ShopEnum::CloseSkins: {
            SkinMenuController* menu = flow.SkinMenuController.Get();
            // The menu's own state decides, not the tap: the close button may be tapped again
            // until IsOpen turns false. A missing or already closed menu leads straight on to the
            // upgrades.
            if (!menu || !menu->IsOpen()) {
                shop = ShopEnum::OpenUpgrades;
                return true;
            }
            if (TapWhenReady(ButtonOn(menu->CloseButton))) Say("close Skins");
            return true;
        }
        case ShopEnum::OpenUpgrades:
            if (TapWhenReady(ButtonNamed(ui.MainMenu.Get(), "UpgradeButton"))) {
                Say("open Upgrades with " + std::to_string(View().Gold) + " gold");
                shop = ShopEnum::InUpgrades;
                pageFrames = 0;
            }
            return true;
        case ShopEnum::InUpgrades: {
            UpgradeMenuController* menu = flow.UpgradeMenuController.Get();
            if (!menu || !BrowseUpgrades(*menu)) shop = ShopEnum::CloseUpgrades;
            return true;
        }
        case ShopEnum::CloseUpgrades: {
            UpgradeMenuController* menu = flow.UpgradeMenuController.Get();
            engine::Button* close = menu ? ButtonOn(menu->CloseButton) : nullptr;
            // Closed once the main menu's start button can be pressed again.
            if (PressPoint(ButtonNamed(ui.MainMenu.Get(), "StartButton"))) {
                shop = ShopEnum::Done;
                // The prices the next stage's gold is weighed against.
                pricesBefore = policy.NextPrices(View());
                return false;
            }
            if (TapWhenReady(close)) Say("close Upgrades");
            return true;
        }
        // Later calls keep answering false until shop is set back to Begin, which this method does
        // not do itself.
        case ShopEnum::Done:
            return false;
    }
    return false;
}

// True keeps the menu open, false leaves it. The same button serves twice, first to claim the set
// and then to select the skin, so the method goes on tapping until the profile shows the skin as
// selected.
bool Autoplay::BrowseSkins(SkinMenuController& menu) {
    PlayerService* profile = Profile();
    if (!profile || !claimedSkin) return false;
    MagicMissileSkinsEnum skin = *claimedSkin;
    // The menu makes its cards the first time it opens.
    SkinCard* card = menu.CardFor(skin);
    if (!card) {
        if (++pageFrames <= BROWSE_TIMEOUT_FRAMES) return true;
        Say("leave Skins: no card for skin " + std::to_string(static_cast<int>(skin)));
        claimedSkin.reset();
        return false;
    }
    // Checked before the timeout, so a selection that shows up on the last frame still counts as
    // done.
    if (profile->MagicMissileSkinSelected == skin) {
        claimedSkin.reset();
        return false;
    }
    // The wait for the card and the wait for the button share one count: 200 frames spent on the
    // card leave 400 for the button. Each tap given starts the count again.
    if (++pageFrames > BROWSE_TIMEOUT_FRAMES) {
        Say("leave Skins: the card of skin " + std::to_string(static_cast<int>(skin)) + " takes no tap");
        claimedSkin.reset();
        return false;
    }
    // Read before the tap, so the log line names the state in which the tap was made.
    bool unlocked = profile->GetSkinCardUnlock(skin);
    engine::Text* name = card->Description.Get();
    std::string shown = name ? name->Value : std::to_string(static_cast<int>(skin));
    if (TapWhenReady(ButtonOn(card->SelectButton))) {
        Say(unlocked ? "select the skin " + shown : "claim the complete set of the skin " + shown);
        pageFrames = 0;
    }
    return true;
}

// True means the page is not ready and the caller has to wait for another call. False means the
// card can be used now, either because its page is showing or because it belongs to no tab.
bool Autoplay::TurnToPage(UpgradeMenuController& menu, engine::GameObject& card) {
    int page = -1;
    // The card's page is the tab whose transform lies above it in the hierarchy; page stays at -1
    // when no tab does.
    for (size_t t = 0; t < menu.Tabs.size(); ++t)
        if (engine::GameObject* tab = menu.Tabs[t].Get())
            if (card.GetTransform().IsChildOf(tab->GetTransform())) page = static_cast<int>(t);
    if (page < 0) return false;  // on every page
    engine::GameObject* tab = menu.Tabs[static_cast<size_t>(page)].Get();
    // The tab index alone is not enough: the page must also be active and the scroll finished
    // before a button on it is tapped.
    if (static_cast<int>(menu.Tab) == page && tab && tab->ActiveInHierarchy() &&
        !menu.ScrollSequence.IsActive())
        return false;
    if (menu.ScrollSequence.IsActive()) return true;
    // The menu opens on the page it was left on, and its arrows stop at the ends.
    bool right = page > static_cast<int>(menu.Tab);
    // With the menu on page 0 and the card on page 2 this taps the right arrow, and the direction
    // is worked out again on each call.
    if (TapWhenReady(ButtonOn(right ? menu.RightButton.Get() : menu.LeftButton.Get())))
        Say(std::string("turn the page ") + (right ? "right" : "left"));
    return true;
}

// Settles the last tap first, then makes the free combines, then buys. Only one tap is open at a
// time, so the policy sees the profile with the last purchase already in it and does not plan the
// same gold twice. False tells Shop to close the menu.
bool Autoplay::BrowseUpgrades(UpgradeMenuController& menu) {
    PlayerService* profile = Profile();
    if (!profile) return false;
    if (pending) {
        if (Signature() != pending->Before) {
            if (pending->Buy) {
                // Booked only now that the profile has changed, so a missed tap adds nothing to
                // the list or to the gold spent.
                bought.push_back(pending->Buy->ShortName());
                goldSpent += pending->Buy->Cost;
                Say("buy " + pending->Buy->Name() + " for " + std::to_string(pending->Buy->Cost) + " gold (" +
                    std::to_string(profile->Gold) + " left)");
            } else {
                Say(pending->What);
            }
            pending.reset();
            pageFrames = 0;
            return true;
        }
        if (++pageFrames > PENDING_TIMEOUT_FRAMES) {
            // Tap again, as a person would, a few times before giving up.
            Say("the tap to " + pending->What + " did not go through");
            pending.reset();
            pageFrames = 0;
            if (++missedTaps >= MISSED_TAPS_TO_LEAVE) {
                Say("leave Upgrades: the menu takes no taps");
                return false;
            }
        }
        return true;
    }
    // Counted before the animation check below, so a sequence that never ends cannot hold the bot
    // in the menu.
    if (++pageFrames > BROWSE_TIMEOUT_FRAMES) {
        Say("leave Upgrades: no control for the next choice");
        return false;
    }
    // A person waits for the menu's celebration to end before the next tap.
    if (menu.CombineSequence.IsActive() || menu.ScrollSequence.IsActive()) return true;

    // Fragments first: a combined bonus is free.
    for (int s = 0; s < SKILL_COUNT; ++s) {
        auto skill = static_cast<SkillEnum>(s);
        SpellCard* card = static_cast<size_t>(s) < menu.SpellCards.size()
                              ? menu.SpellCards[static_cast<size_t>(s)].Get()
                              : nullptr;
        // Needs a full set and no bonus yet: 120 fragments with a bonus already unlocked are
        // passed over.
        if (!card || profile->GetSpellFragments(skill) < FRAGMENTS_TO_COMBINE ||
            profile->GetSpellBonusUnlock(skill) > 0)
            continue;
        if (TurnToPage(menu, card->GetGameObject())) return true;
        if (TapWhenReady(card->CombineButton.Get()))
            pending = PendingTap{"combine 100 " + std::string(SpellName(skill)) + " fragments into a bonus",
                                 std::nullopt, Signature()};
        // Returns even when the button was not ready, so a possible combine holds back the
        // purchases until it is made or the wait runs out.
        return true;
    }
    if (profile->CrystalCardFragments >= FRAGMENTS_TO_COMBINE && profile->CrystalBonusUnlocks == 0) {
        if (TapWhenReady(ButtonOn(menu.CrystalCombineButton.Get())))
            pending = PendingTap{"combine 100 crystal fragments into a bonus", std::nullopt, Signature()};
        return true;
    }

    PurchasePolicy::Choice choice = policy.Next(View());
    if (choice.Buy) {
        const Purchase& buy = *choice.Buy;
        engine::Button* button = nullptr;
        if (buy.MaxHealth) {
            button = ButtonOn(menu.HealthUpgradeButton);
        } else {
            auto index = static_cast<size_t>(buy.Skill);
            SpellCard* card = index < menu.SpellCards.size() ? menu.SpellCards[index].Get() : nullptr;
            // The policy would pick the same purchase again on the next call, so a missing card
            // ends the visit instead of repeating the attempt.
            if (!card) return false;
            if (TurnToPage(menu, card->GetGameObject())) return true;
            button = ButtonOn(card->UpgradeButton);
        }
        // The signature is taken after the tap, which relies on the tap changing the profile only
        // in a later frame. pending keeps its own copy of the purchase, because choice ends with
        // this call.
        if (TapWhenReady(button)) pending = PendingTap{"buy " + buy.Name(), buy, Signature()};
        return true;
    }
    // With nothing to buy the visit ends either way; SaveFor only adds the log line that names the
    // goal.
    if (choice.SaveFor && !savingSaid) {
        Say("save for " + choice.SaveFor->Name() + " (" + std::to_string(choice.SaveFor->Cost) + " gold, " +
            std::to_string(profile->Gold) + " held)");
        savingSaid = true;
    }
    return false;
}

// True asks the caller to wait, false lets the summary go on. When the button is not offered,
// videoSettled stays unset, so a later call can still ask for the video; once settled, the answer
// stays false.
bool Autoplay::WatchVideo(UIHolder& ui) {
    GameController* flow = controller.Get();
    GameOverSummaryScript* summary = ui.GameOverSummaryScript.Get();
    PlayerService* profile = Profile();
    if (!flow || !summary || !profile || videoSettled) return false;
    HouseVideoAdNetwork* network = Resolve<HouseVideoAdNetwork>(*flow);
    // This comes before the count below, so the frames in which a video plays do not use up
    // VIDEO_TIMEOUT_FRAMES.
    if (network && network->IsPlaying()) {
        Progress();  // a video plays to its end by itself
        return true;
    }
    AdsTargetingConsentPopup* popup = ui.AdsTargetingConsentPopup.Get();
    // Handled before the ad button, and also after it was tapped, since the popup may stand
    // between the tap and the video.
    if (popup && popup->GetGameObject().ActiveInHierarchy() && PressPoint(popup->AcceptButton.Get())) {
        if (TapWhenReady(popup->AcceptButton.Get())) Say("accept ad targeting to watch the video");
        return true;
    }
    engine::GameObject* adButton = summary->AdButton.Get();
    if (!videoAsked) {
        if (!PressPoint(ButtonOn(adButton))) return false;  // not offered
        if (TapWhenReady(ButtonOn(adButton))) {
            videoAsked = true;
            videoFrames = 0;
            // Both figures are noted as the tap goes out, as the base for telling later whether
            // the video paid.
            goldBeforeVideo = profile->Gold;
            stageGoldBeforeVideo = flow->GoldGainedInStage;
            Say("watch the video that doubles the stage's gold");
        }
        return true;
    }
    // The answer: the doubled figures replace the button, or the gold comes in.
    int stageGold = stageGoldBeforeVideo;
    // With 500 gold before and 120 from the stage, the video has paid once the profile holds 620,
    // and the log reports 240. Without the check for stageGold above 0, a stage that earned
    // nothing would count as paid at once, as 500 is already 500.
    bool paid = stageGold > 0 && profile->Gold >= goldBeforeVideo + stageGold;
    bool answered = paid || !adButton || !adButton->ActiveInHierarchy();
    // The count rises only while there is no answer: 1199 such frames wait, and the next one gives
    // up.
    if (!answered && ++videoFrames < VIDEO_TIMEOUT_FRAMES) return true;
    videoSettled = true;
    Say(paid ? "the video doubled the stage's gold to " + std::to_string(2 * stageGold)
             : std::string("the video did not pay"));
    return false;
}

}  // namespace velmora

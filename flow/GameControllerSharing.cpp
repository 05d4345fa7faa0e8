// GameController: sharing and the night environment, the ad-targeting consent,
// and the summary's rewarded video.
//
//   ShareGame / ChangeScene(shared)   five shares unlock the night; until then the
//                                     environment button shows the share popup
//   ShowAdsTargetingConsentPopup      the options panel's consent switch
//   WatchGameOverAd / SeenGameOverAd  the video that doubles the stage gold
//
// The popups and panels slide on real time; the consent knob moves on game time.
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "core/Hider.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/AdsTargetingConsentPopup.h"
#include "flow/AudioController.h"
#include "flow/ContactMenuController.h"
#include "flow/GameController.h"
#include "flow/ShareGamePopup.h"
#include "flow/UIHolder.h"
#include "loot/GameOverSummaryScript.h"
#include "presentation/VictoryAnimationScript.h"
#include "profile/PlayerService.h"

namespace velmora {

namespace {

constexpr float KNOB_SECONDS = 0.2f;
// The summary's slow motion, which the video interrupts.
constexpr float SUMMARY_TIME_SCALE = 0.1f;

// A null root gives an empty list, which lets callers pass a panel that may be absent without
// testing it first.
std::vector<Hider*> HidersIn(engine::GameObject* root) {
    return root ? root->GetComponentsInChildren<Hider>(true) : std::vector<Hider*>{};
}

// Replaces every listener of `button` with `action`.
void Rebind(const engine::Handle<engine::Button>& button, std::function<void()> action) {
    if (engine::Button* b = button.Get()) {
        // The popups are bound anew each time they open. Without this clearing, the actions of
        // earlier openings would pile up and one click would run them all.
        b->OnClick.RemoveAllListeners();
        b->OnClick.AddListener(std::move(action));
    }
}

// Expects a count below the threshold, which ChangeScene has already made sure of. With a
// threshold of five, 2 shares give "3 more times." and 4 shares give "1 more time."
std::string SharesMissingText(int shares) {
    const int missing = GameController::SHARES_TO_UNLOCK_NIGHT - shares;
    return "To unlock NIGHT MODE feature you need to share game " + std::to_string(missing) +
           (missing == 1 ? " more time." : " more times.");
}

// What the player is told a share did: a clipboard copy is otherwise silent.
const char* ShareNotice(engine::ShareResult result) {
    switch (result) {
        case engine::ShareResult::SheetShown:
            return "Choose where to share it";
        case engine::ShareResult::Copied:
            return "Copied: paste it where you like";
        case engine::ShareResult::Unavailable:
            break;
    }
    // Reached for Unavailable, and also for a result that has no case above.
    return "Nothing to share with here";
}

}  // namespace

// ---- sharing and the night environment -------------------------------------------

std::string GameController::ShareMessage() const {
    // Starting from a std::string makes every + a string concatenation. The text and the two store
    // links each begin on their own line.
    return std::string(SHARE_TEXT) + "\n" + AndroidStoreLink + "\n" + IosStoreLink;
}

// Shares the message, reports the result in the popup if there is one, and counts the share in the
// store. With swapScene it then goes on to ChangeScene, which either switches the environment or
// refreshes the popup's countdown.
void GameController::ShareGame(bool swapScene) {
    engine::ShareResult result = GetWorld().GetPlatform().Share(SHARE_SUBJECT, ShareMessage());
    if (UIHolder* ui = UI.Get())
        if (ShareGamePopup* popup = ui->ShareGamePopup.Get())
            if (engine::Text* notice = popup->Notice.Get()) notice->Value = ShareNotice(result);
    auto& store = _container->Resolve<engine::KeyValueStore>();
    // A missing key reads as 0, so the first share stores 1.
    store.SetInt(GAME_SHARED_KEY, store.GetInt(GAME_SHARED_KEY, 0) + 1);
    // Has to follow the count: with 4 shares stored, the fifth is written first, so ChangeScene
    // reads 5 and switches at once instead of asking for one more.
    if (swapScene) ChangeScene(true);
}

// Gate in front of the real switch, the overload without arguments. Once enough shares are stored
// it passes straight through; otherwise it opens or refreshes the share popup. `shared` tells that
// the call comes right after a share, when the popup is normally already on screen.
void GameController::ChangeScene(bool shared) {
    auto& store = _container->Resolve<engine::KeyValueStore>();
    if (store.HasKey(GAME_SHARED_KEY) && store.GetInt(GAME_SHARED_KEY) >= SHARES_TO_UNLOCK_NIGHT) {
        ChangeScene();
        return;
    }
    UIHolder* ui = UI.Get();
    ShareGamePopup* popup = ui ? ui->ShareGamePopup.Get() : nullptr;
    if (!popup) return;
    int shares = store.GetInt(GAME_SHARED_KEY, 0);

    popup->GetGameObject().SetActive(true);
    // Only a fresh opening slides the popup in and empties the notice. After a share the notice
    // has just been written by ShareGame and must stay readable.
    if (!shared) {
        SlideIn(HidersIn(&popup->GetGameObject()));
        if (engine::Text* notice = popup->Notice.Get()) notice->Value.clear();
    }
    SlideOut(HidersIn(ui->MainMenu.Get()));
    // Rewritten on every pass, so the number of missing shares goes down while the popup stays
    // open.
    if (engine::Text* description = popup->Description.Get()) description->Value = SharesMissingText(shares);

    // The listeners stay on the buttons after this method returns, so they hold handles and test
    // them at the click instead of keeping raw pointers.
    engine::Handle<GameController> self(this);
    engine::Handle<ShareGamePopup> popupRef(popup);
    Rebind(popup->ShareButton, [self] {
        if (!self) return;
        if (velmora::AudioController* audio = self->AudioController.Get())
            audio->PlayUISound(UIClipsEnum::Click, 1.f, 0.f);
        // Comes back into ChangeScene(true) through ShareGame, closing the loop: share, count,
        // then switch or show the new remainder.
        self->ShareGame(true);
    });
    Rebind(popup->BackButton, [self, popupRef] {
        if (!self) return;
        if (velmora::AudioController* audio = self->AudioController.Get())
            audio->PlayUISound(UIClipsEnum::Click, 1.f, 0.f);
        // Undoes the opening: the popup leaves and the main menu, slid out above, returns.
        if (popupRef) SlideOut(HidersIn(&popupRef->GetGameObject()));
        if (UIHolder* holder = self->UI.Get()) SlideBack(HidersIn(holder->MainMenu.Get()));
    });
}

// ---- ad-targeting consent -----------------------------------------------------------

void GameController::MoveConsentKnob(bool consent) {
    // Slides the knob from wherever it is now to +CONSENT_KNOB_X for consent or to the mirrored
    // -CONSENT_KNOB_X without it. It changes only the display; the stored answer is StoreConsent's
    // job.
    UIHolder* ui = UI.Get();
    engine::RectTransform* knob = ui ? ui->MainMenuAdsToggle.Get() : nullptr;
    if (!knob) return;
    // A quick second toggle may find the last slide still running. Two tweens writing the same x
    // would fight, so the old one ends first and the new one starts from the current position.
    if (consentKnobTween.IsActive()) consentKnobTween.Kill();
    engine::Handle<engine::RectTransform> ref(knob);
    consentKnobTween = GetTweens()
                           .To<float>([ref] { return ref ? ref->AnchoredPosition().x : 0.f; },
                                      [ref](float x) {
                                          // Only x is animated; y is read back at each step, so a
                                          // change of height during the slide is kept.
                                          if (ref) ref->SetAnchoredPosition({x, ref->AnchoredPosition().y});
                                      },
                                      consent ? CONSENT_KNOB_X : -CONSENT_KNOB_X, KNOB_SECONDS)
                           .SetSnapping()
                           .SetLink(knob);
}

// Consent travels as the text "true" or "false", the forms that the switch and WatchGameOverAd
// compare with. An ads controller, if present, is handed the change; without one the key is
// written here directly, so the choice is still remembered.
void GameController::StoreConsent(bool consent) {
    const char* value = consent ? "true" : "false";
    if (AdsController* ads = AdController.Get())
        ads->ChangeUserAdTargetingConsent(value);
    else
        _container->Resolve<engine::KeyValueStore>().SetString(ADS_CONSENT_KEY, value);
}

// Works as a switch with two unequal sides. Turning off takes effect at once, without a question.
// Turning on, from "false" or from no stored answer, opens the popup, and nothing is stored until
// the player presses one of its buttons.
void GameController::ShowAdsTargetingConsentPopup() {
    auto& store = _container->Resolve<engine::KeyValueStore>();
    engine::Handle<GameController> self(this);
    auto click = [self] {
        if (self && self->AudioController) self->AudioController->PlayUISound(UIClipsEnum::Click, 1.f, 0.f);
    };
    // Anything stored but "false" counts as given here, so the switch always has a way to off.
    if (store.HasKey(ADS_CONSENT_KEY) && store.GetString(ADS_CONSENT_KEY) != "false") {
        StoreConsent(false);
        MoveConsentKnob(false);
        click();
        return;
    }
    UIHolder* ui = UI.Get();
    AdsTargetingConsentPopup* popup = ui ? ui->AdsTargetingConsentPopup.Get() : nullptr;
    if (!popup) return;
    popup->GetGameObject().SetActive(true);
    if (Hider* hider = popup->Hider.Get()) SlideIn({hider});
    velmora::ContactMenuController* panel = ContactMenuController.Get();
    SlideOut(HidersIn(panel ? &panel->GetGameObject() : nullptr));

    engine::Handle<AdsTargetingConsentPopup> popupRef(popup);
    // Shared by both buttons, which differ only in the value they pass. The options panel that was
    // slid out above comes back whichever answer is given, and the knob moves to match it.
    auto answer = [self, popupRef, click](bool consent) {
        if (!self) return;
        self->StoreConsent(consent);
        if (popupRef && popupRef->Hider) popupRef->Hider->Hide();
        if (velmora::ContactMenuController* options = self->ContactMenuController.Get())
            SlideBack(HidersIn(&options->GetGameObject()));
        click();
        self->MoveConsentKnob(consent);
    };
    Rebind(popup->AcceptButton, [answer] { answer(true); });
    Rebind(popup->DeclineButton, [answer] { answer(false); });
}

// ---- the summary's rewarded video ---------------------------------------------------

void GameController::WatchGameOverAd() {
    // Plays the video only when consent is exactly "true"; otherwise it asks first, and an
    // acceptance calls this method again. This test is stricter than the options switch, which
    // takes any stored value but "false" as given.
    auto& store = _container->Resolve<engine::KeyValueStore>();
    engine::Handle<GameController> self(this);
    if (store.HasKey(ADS_CONSENT_KEY) && store.GetString(ADS_CONSENT_KEY) == "true") {
        GetTime().SetTimeScale(0.f);  // directly: the physics step and TimeTween stay as they are
        if (velmora::AudioController* audio = AudioController.Get()) audio->SetPauseVolume();
        // Set before the video is requested, so that a result arriving during ShowRewardedVideo
        // itself is still accepted.
        awaitingGameOverAd = true;
        AdsController* ads = AdController.Get();
        if (!ads) {
            SeenGameOverAd(ShowResultEnum::Failed);  // no video network: as a video that was not ready
            return;
        }
        ads->Callback = nullptr;
        ads->RewardedCallback = [self](ShowResultEnum result) {
            // SeenGameOverAd lowers the flag, so a second report for the same video is ignored and
            // can't pay the gold twice. The handle test covers a controller that has gone by the
            // time the result arrives.
            if (self && self->awaitingGameOverAd) self->SeenGameOverAd(result);
        };
        ads->ShowRewardedVideo();
        return;
    }

    UIHolder* ui = UI.Get();
    AdsTargetingConsentPopup* popup = ui ? ui->AdsTargetingConsentPopup.Get() : nullptr;
    if (!popup) return;
    popup->GetGameObject().SetActive(true);
    if (Hider* hider = popup->Hider.Get()) SlideIn({hider});
    // `ui` needs no further test from here on, because the popup could only have been found
    // through it.
    velmora::GameOverSummaryScript* summary = ui->GameOverSummaryScript.Get();
    SlideOut(HidersIn(summary ? &summary->GetGameObject() : nullptr));
    VictoryAnimationScript* victory = ui->VictoryAnimation.Get();
    if (Hider* banner = victory ? victory->GetGameObject().GetComponent<Hider>() : nullptr) {
        // Must come before Hide, while the banner still stands at the place it should return to
        // after the answer.
        banner->RememberOriginalPosition(true);
        banner->Hide();
    }

    engine::Handle<AdsTargetingConsentPopup> popupRef(popup);
    // The summary's panels and the victory banner, as they are when the answer comes.
    auto summaryHiders = [self]() {
        // Collected at the click rather than now, so no raw Hider pointers are kept while the
        // popup waits. If the controller or its UI has gone, the list is empty.
        std::vector<Hider*> hiders;
        UIHolder* holder = self ? self->UI.Get() : nullptr;
        if (!holder) return hiders;
        if (velmora::GameOverSummaryScript* s = holder->GameOverSummaryScript.Get())
            hiders = HidersIn(&s->GetGameObject());
        if (VictoryAnimationScript* v = holder->VictoryAnimation.Get())
            if (Hider* banner = v->GetGameObject().GetComponent<Hider>()) hiders.push_back(banner);
        return hiders;
    };
    auto click = [self] {
        if (self && self->AudioController) self->AudioController->PlayUISound(UIClipsEnum::Click, 1.f, 0.f);
    };
    // The order counts: consent is stored before WatchGameOverAd is called again, since that call
    // reads it back to choose the video over another question. The popup and the summary are put
    // in place without sliding because the video follows immediately.
    Rebind(popup->AcceptButton, [self, popupRef, summaryHiders, click] {
        if (!self) return;
        self->MoveConsentKnob(true);
        click();
        self->StoreConsent(true);
        if (popupRef && popupRef->Hider) popupRef->Hider->HideImmediate();
        JumpBack(summaryHiders());
        self->WatchGameOverAd();
    });
    // The refusal is stored and the summary slides back as it was. No video starts, so
    // SeenGameOverAd isn't reached and no extra gold is paid.
    Rebind(popup->DeclineButton, [self, popupRef, summaryHiders, click] {
        if (!self) return;
        self->MoveConsentKnob(false);
        click();
        self->StoreConsent(false);
        if (popupRef && popupRef->Hider) popupRef->Hider->Hide();
        SlideBack(summaryHiders());
    });
}

void GameController::SeenGameOverAd(ShowResultEnum showResult) {
    // Lowered first, so that a repeated result no longer passes the test in the rewarded callback.
    awaitingGameOverAd = false;
    // Ends the standstill set for the video and returns to the summary's slow motion, not to full
    // speed.
    GetTime().SetTimeScale(SUMMARY_TIME_SCALE);
    if (velmora::AudioController* audio = AudioController.Get()) audio->SetInGameVolume();
    // Read before ReceiveGold runs, so the figures passed on below rest on the stage's own tally
    // even if the payment changes it.
    int gold = GoldGainedInStage;
    int mana = ManaGainedInStage;
    // Pays the stage gold a second time, and only for a video watched to its end. With 120 gold
    // gained in the stage, another 120 is paid here and the summary is given 2 * 120 = 240.
    if (showResult == ShowResultEnum::Finished && _playerService) _playerService->ReceiveGold(gold);
    UIHolder* ui = UI.Get();
    if (velmora::GameOverSummaryScript* summary = ui ? ui->GameOverSummaryScript.Get() : nullptr)
        summary->PlayAfterSeenAd(2 * gold, 2 * mana);
}

// For callers that know only yes or no: every outcome other than finished becomes Failed, which
// pays no gold.
void GameController::SeenGameOverAd(bool finished) {
    SeenGameOverAd(finished ? ShowResultEnum::Finished : ShowResultEnum::Failed);
}

}  // namespace velmora

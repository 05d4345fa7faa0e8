// The end-of-stage screen: the counting rows, the doubled figures after a
// video, the chest choice and the chest result box.
#include "loot/GameOverSummaryScript.h"

#include <cmath>
#include <memory>
#include <string>

#include "ads/AdsController.h"
#include "core/AudioRouter.h"
#include "core/IGameFlow.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "loot/LootTweens.h"
#include "loot/UIChest.h"
#include "profile/PlayerService.h"

namespace velmora {

namespace {

using engine::Ease;

constexpr float GROW_SECONDS = 0.5f;
// Longer than the stagger below, so the falls overlap: the second chest starts when the first is
// halfway through its time.
constexpr float CHEST_DROP_SECONDS = 1.f;
constexpr float CHEST_DROP_STAGGER = 0.5f;
constexpr float CHEST_DROP_SOUND_AT = 0.35f;
constexpr float CHEST_MOVE_SECONDS = 0.5f;
constexpr float CONTINUE_DELAY = 3.5f;
constexpr float CONTINUE_GROW_SECONDS = 1.f;
constexpr float AD_PANEL_PUNCH = 1.2f;
constexpr float AD_PANEL_SECONDS = 0.3f;
// Counted from the same moment as the growth, not from its end: the panel reaches 1.2 at 0.3 s,
// holds until 1 s and is back at 1 by 1.3 s. It must stay above AD_PANEL_SECONDS, or the two
// tweens would drive the scale at once.
constexpr float AD_PANEL_BACK_DELAY = 1.f;
constexpr float AD_GLOW_IN_SECONDS = 0.3f;
constexpr float AD_GLOW_OUT_SECONDS = 0.5f;
constexpr float AD_GLOW_OUT_DELAY = 0.1f;
constexpr float AD_COUNT_SECONDS = 1.f;
constexpr float CLICK_VOLUME = 0.25f;
constexpr float COIN_VOLUME = 0.5f;

// Like the three helpers below it, this takes null, so a reference that is unset or already gone
// is passed over instead of being tested at each call.
engine::GameObject* ObjectOf(engine::Component* component) {
    return component ? &component->GetGameObject() : nullptr;
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void SetScale(engine::GameObject* object, float scale) {
    if (object) object->GetTransform().SetLocalScale(glm::vec3(scale));
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->Value = value;
}

}  // namespace

void GameOverSummaryScript::Inject(engine::Container& container) {
    // The pointer is null until this has run, which is why the methods that use it test it first.
    _playerService = &container.Resolve<PlayerService>();
}

// ---- the rows ------------------------------------------------------------------

int GameOverSummaryScript::Percentage(float value, float total, bool won) {
    // Rounds down, then keeps the ends honest. 7 of 12 gives 58. 1 of 250 gives 0.4, which floors
    // to 0 but is shown as 1, because something was achieved. A full count on a lost stage is held
    // at 99, so 100% is left for a victory. A total of zero skips the division and gives 1 for a
    // positive value, otherwise 0.
    int p = total > 0.f ? static_cast<int>(std::floor(value * 100.f / total)) : 0;
    if (p == 0) return value > 0.f ? 1 : 0;
    if (p >= 100) return won ? p : 99;
    return p;
}

// Puts the screen back to its empty state so that it can be shown again. The old sequence is
// finished before the counts are killed, so a count it might still start on its way out is caught
// as well.
void GameOverSummaryScript::Init() {
    if (ShowSequence.IsActive()) ShowSequence.Complete();
    for (engine::Tween& count : counts)
        count.Kill();
    counts.clear();
    GetGameObject().SetActive(true);
    for (engine::RectTransform* panel : {Panel.Get(), Panel2.Get()}) {
        if (!panel) continue;
        // Just the height is cleared, since Show reads the width back as the target width of both
        // panels. The scale goes back to 1 because ShowChests shrinks the panels to 0.
        panel->SizeDelta.y = 0.f;
        panel->GetTransform().SetLocalScale(glm::vec3(1.f));
    }
    // Hidden by scale, not switched off, so that a scale tween alone brings each one in. Show
    // grows the rows and the claim button; the chest prompt and the continue button stay at 0
    // until the chest choice needs them.
    for (engine::GameObject* object :
         {CreaturesDefeated.Get(), CrystalHealthRemaining.Get(), GoldGained.Get(), ManaGained.Get(),
          ObjectOf(RewardsText.Get()), ContinueButton.Get(), ObjectOf(ChestChoiceText.Get()), AdButton.Get(),
          ObjectOf(ClaimButton.Get())})
        SetScale(object, 0.f);
    SetText(ManaGainedText.Get(), "0");
    SetText(GoldGainedText.Get(), "0");
    // Show and PlayAfterSeenAd switch this object off, so it has to be on again before Show
    // decides whether to grow it.
    SetActive(AdButton.Get(), true);
    // A claim is taken once per showing.
    if (engine::Button* claim = ClaimButton.Get()) claim->SetInteractable(true);
    // Presses on chests are ignored until the sequence of ShowChests has ended.
    canClickChests = false;
}

// Counts from 0 to the target, calling show on each update and onChange when the value differs
// from the one before. With wholeNumbers the value is rounded first, so a target of 3 gives at
// most three changes, and fewer if one update jumps over a number. A target of 0 gives no change
// and therefore no sound.
void GameOverSummaryScript::StartCount(float target, std::function<void(float)> show,
                                       std::function<void()> onChange, bool wholeNumbers) {
    // Held on the heap because the update function outlives this call and its captures are
    // read-only; the pointer stays fixed while the number behind it changes.
    auto last = std::make_shared<float>(0.f);
    // Kept in the list so that Init can stop a count still running from an earlier showing.
    counts.push_back(
        GetTweens()
            .Float(0.f, target, COUNT_SECONDS,
                   [last, show = std::move(show), onChange = std::move(onChange), wholeNumbers](float value) {
                       if (wholeNumbers) value = std::round(value);
                       show(value);
                       if (value != *last) onChange();
                       *last = value;
                   })
            .SetEase(Ease::InCubic)
            .SetUpdate(true)
            .SetLink(this));
}

// Resets the screen, then lays the whole entrance out on one sequence by fixed times in seconds:
// banners at 0, first panel at 0.5, enemies at 0.75, crystal at 1.25, second panel at 1.5, reward
// title at 2, gold at 2.5, mana at 3, claim button at 3.5 and video button at 4. The number counts
// are separate tweens started from callbacks, so the end of the sequence does not wait for them.
void GameOverSummaryScript::Show(int creaturesDefeated, int goldGained, int manaGained, bool won) {
    Init();
    for (engine::GameObject* hidden : {ObjectOf(GoldGlow.Get()), ObjectOf(ManaGlow.Get()),
                                       RewardMultiplierIconGold.Get(), RewardMultiplierIconMana.Get()})
        SetActive(hidden, false);
    // The video that doubles the gold is offered when there is gold to double and a video ready.
    AdsController* ads = Ads.Get();
    bool offered = ads && ads->HasRewardedVideoToShow(true) && goldGained > 0;

    // Read once here and carried by value into the count, so a later change of health does not
    // alter the figure on show. Without a player service both are 0 and the row reads 0%.
    float hp = _playerService ? _playerService->Hp : 0.f;
    float maxHp = _playerService ? _playerService->MaxHp : 0.f;
    // On a victory the total is the number defeated, so any count above zero ends at 100%. On a
    // defeat the flow supplies the stage's real total; if there is no flow, the two numbers are
    // equal and Percentage holds the result at 99.
    int enemiesTotal = creaturesDefeated;
    if (!won) {
        if (IGameFlow* flow = IGameFlow::From(GameController)) enemiesTotal = flow->StageEnemyTotal();
    }

    engine::TweenManager& tweens = GetTweens();
    ShowSequence = tweens.CreateSequence();
    // Whichever banners exist get the same move and growth; axis 1 is the vertical one.
    for (engine::GameObject* banner : {VictoryAnimation.Get(), DefeatAnimation.Get()}) {
        if (!banner) continue;
        ShowSequence.Insert(0.f, LootTweens::ScaleTo(tweens, *banner, glm::vec3(BANNER_SCALE), GROW_SECONDS,
                                                     Ease::InOutCubic));
        ShowSequence.Insert(0.f, LootTweens::MoveLocalAxisTo(tweens, *banner, 1, BANNER_Y, GROW_SECONDS,
                                                             Ease::InOutCubic, true));
    }
    if (engine::RectTransform* panel = Panel.Get()) {
        // The second panel takes its width from the first, so it opens only when the first exists.
        // Init has left both at height 0, and the tweens open them downwards to PANEL_HEIGHT in
        // size.
        float width = panel->SizeDelta.x;
        ShowSequence.Insert(
            0.5f, LootTweens::SizeTo(tweens, *panel, {width, PANEL_HEIGHT}, GROW_SECONDS, Ease::OutBounce));
        if (engine::RectTransform* panel2 = Panel2.Get())
            ShowSequence.Insert(1.5f, LootTweens::SizeTo(tweens, *panel2, {width, PANEL_HEIGHT}, GROW_SECONDS,
                                                         Ease::OutBounce));
    }

    // Captures by reference, which is sound because it is called within Show alone; the callbacks
    // below run later and carry copies.
    auto grow = [&](float at, engine::GameObject* row) {
        if (row)
            ShowSequence.Insert(
                at, LootTweens::ScaleTo(tweens, *row, glm::vec3(1.f), GROW_SECONDS, Ease::OutBounce));
    };
    auto click = [] { AudioRouter::PlayUISound(UIClipsEnum::Click3, 0.f, CLICK_VOLUME); };
    // The callbacks can run after this screen is gone, so they hold a handle and test it instead
    // of using a bare this.
    engine::Handle<GameOverSummaryScript> self(this);

    grow(0.75f, CreaturesDefeated.Get());
    Ref<engine::Text> enemiesText = CreaturesDefeatedText;
    // The count starts from a callback so that the numbers begin to move as the row grows in, not
    // when Show is called.
    ShowSequence.InsertCallback(0.75f, [self, enemiesText, creaturesDefeated, enemiesTotal, won, click] {
        if (!self) return;
        self->StartCount(
            static_cast<float>(creaturesDefeated),
            [enemiesText, enemiesTotal, won](float v) {
                SetText(enemiesText.Get(),
                        std::to_string(Percentage(v, static_cast<float>(enemiesTotal), won)) + "%");
            },
            click, true);
    });

    grow(1.25f, CrystalHealthRemaining.Get());
    Ref<engine::Text> crystalText = CrystalHealthRemainingText;
    // Health may be fractional, so the count is not rounded: 37.5 of 50 ends at 75%, where a
    // rounded 38 would end at 76%. The click follows changes of the health value, not of the
    // percentage shown.
    ShowSequence.InsertCallback(1.25f, [self, crystalText, hp, maxHp, won, click] {
        if (!self) return;
        self->StartCount(
            hp,
            [crystalText, maxHp, won](float v) {
                SetText(crystalText.Get(), std::to_string(Percentage(v, maxHp, won)) + "%");
            },
            click, false);
    });

    grow(2.f, ObjectOf(RewardsText.Get()));

    grow(2.5f, GoldGained.Get());
    Ref<engine::Text> goldText = GoldGainedText;
    Ref<engine::ParticleSystem> goldParticles = GoldParticles;
    // The value arrives already rounded, so the cast to int loses nothing. The particles and the
    // coin sound go with each new whole number.
    ShowSequence.InsertCallback(2.5f, [self, goldText, goldParticles, goldGained] {
        if (!self) return;
        self->StartCount(
            static_cast<float>(goldGained),
            [goldText](float v) { SetText(goldText.Get(), std::to_string(static_cast<int>(v))); },
            [goldParticles] {
                if (goldParticles) goldParticles->Play(true);
                AudioRouter::PlayUISound(UIClipsEnum::Coin, 0.f, COIN_VOLUME);
            },
            true);
    });

    grow(3.f, ManaGained.Get());
    Ref<engine::Text> manaText = ManaGainedText;
    Ref<engine::ParticleSystem> manaParticles = ManaParticles;
    ShowSequence.InsertCallback(3.f, [self, manaText, manaParticles, manaGained, click] {
        if (!self) return;
        self->StartCount(
            static_cast<float>(manaGained),
            [manaText](float v) { SetText(manaText.Get(), std::to_string(static_cast<int>(v))); },
            [manaParticles, click] {
                if (manaParticles) manaParticles->Play(true);
                click();
            },
            true);
    });

    grow(3.5f, ObjectOf(ClaimButton.Get()));
    // The offer needs a victory as well as gold and a ready video. Otherwise the button is
    // switched off, undoing what Init switched on.
    if (won && offered && AdButton)
        grow(4.f, AdButton.Get());
    else
        SetActive(AdButton.Get(), false);

    // The callback member is read when the sequence ends, so the one set at that moment is the one
    // that runs.
    ShowSequence.OnComplete([self] {
        if (self && self->Callback) self->Callback();
    });
    ShowSequence.SetUpdate(true);
    ShowSequence.SetLink(this);
}

// ---- after a rewarded video -------------------------------------------------------

void GameOverSummaryScript::PlayAfterSeenAd(int totalGoldGained, int totalManaGained) {
    // Takes the final totals, not the amounts added: the texts count up from half of each. The
    // panel punch, the glows and the counts all start together.
    engine::TweenManager& tweens = GetTweens();
    SetActive(AdButton.Get(), false);
    if (engine::RectTransform* panel2 = Panel2.Get()) {
        engine::GameObject& object = panel2->GetGameObject();
        LootTweens::ScaleTo(tweens, object, glm::vec3(AD_PANEL_PUNCH), AD_PANEL_SECONDS, engine::DEFAULT_EASE)
            .SetUpdate(true);
        LootTweens::ScaleTo(tweens, object, glm::vec3(1.f), AD_PANEL_SECONDS, engine::DEFAULT_EASE)
            .SetDelay(AD_PANEL_BACK_DELAY)
            .SetUpdate(true);
    }

    Ref<engine::Image> goldGlow = GoldGlow, manaGlow = ManaGlow;
    GO goldBadge = RewardMultiplierIconGold, manaBadge = RewardMultiplierIconMana;
    for (engine::Image* glow : {ManaGlow.Get(), GoldGlow.Get()}) {
        if (!glow) continue;
        glow->GetGameObject().SetActive(true);
        glow->Color = {1.f, 1.f, 1.f, 0.f};
        engine::Tween fade = LootTweens::FadeTo(tweens, *glow, 1.f, AD_GLOW_IN_SECONDS, Ease::InCubic);
        fade.SetUpdate(true);
        // The next step hangs on one glow alone, so the badges appear and the fade-outs start once
        // although two glows fade in. After 0.3 s in, a 0.1 s pause and 0.5 s out, the glow is
        // gone at 0.9 s.
        if (glow == GoldGlow.Get())
            fade.OnComplete([goldGlow, manaGlow, goldBadge, manaBadge] {
                SetActive(goldBadge.Get(), true);
                SetActive(manaBadge.Get(), true);
                for (engine::Image* g : {goldGlow.Get(), manaGlow.Get()})
                    if (g)
                        LootTweens::FadeTo(g->GetTweens(), *g, 0.f, AD_GLOW_OUT_SECONDS, Ease::InCubic)
                            .SetDelay(AD_GLOW_OUT_DELAY)
                            .SetUpdate(true);
            });
    }

    // The half is an integer division: 250 counts from 125, and 15 counts from 7. Whatever the
    // start, the count ends on the exact total.
    auto countUp = [&](Ref<engine::Text> text, int total) {
        if (!text) return;
        tweens
            .Float(static_cast<float>(total / 2), static_cast<float>(total), AD_COUNT_SECONDS,
                   [text](float v) { SetText(text.Get(), std::to_string(static_cast<int>(std::round(v)))); })
            .SetEase(Ease::InCubic)
            .SetUpdate(true)
            .SetLink(text.Get());
    };
    countUp(GoldGainedText, totalGoldGained);
    countUp(ManaGainedText, totalManaGained);
}

// ---- the chest choice ---------------------------------------------------------------

void GameOverSummaryScript::ShowChests() {
    // Ends the previous sequence before clicks are barred below. That sequence may be an earlier
    // chest choice, whose completion allows clicks, so the reverse order could leave chests
    // clickable during their fall.
    if (ShowSequence.IsActive()) ShowSequence.Complete();
    if (engine::Button* claim = ClaimButton.Get()) claim->SetInteractable(false);
    canClickChests = false;
    SetActive(ObjectOf(UI3DCamera.Get()), true);
    engine::GameObject* holder = ChestHolder3D.Get();
    SetActive(holder, true);
    // A copy of the handles, so the list used for the clean-up and the layout stays the same
    // throughout. It is empty without a player service.
    std::vector<engine::Handle<UIChest>> chests =
        _playerService ? _playerService->ChestsGained : std::vector<engine::Handle<UIChest>>{};

    // The chests of an earlier summary go; this stage's chests (already here
    // when the choice is shown again) stay.
    if (holder) {
        engine::Transform& t = holder->GetTransform();
        // Runs from the last child to the first, so a child that leaves the list does not shift
        // the ones still to be visited.
        for (int i = t.ChildCount() - 1; i >= 0; --i) {
            engine::GameObject& child = t.GetChild(i)->GetGameObject();
            UIChest* chest = child.GetComponent<UIChest>();
            bool current = false;
            // The null test matters: a child without a UIChest would otherwise match an expired
            // handle, which also reads null, and be kept.
            for (const auto& gained : chests)
                current = current || (chest && gained.Get() == chest);
            if (!current) GetWorld().Destroy(&child);
        }
    }

    engine::TweenManager& tweens = GetTweens();
    ShowSequence = tweens.CreateSequence();
    // The counting screen shrinks away from time 0, while the first chest is already falling.
    for (engine::GameObject* shrinking :
         {ObjectOf(Panel.Get()), ObjectOf(Panel2.Get()), ObjectOf(RewardsText.Get()),
          ObjectOf(ClaimButton.Get()), VictoryAnimation.Get(), DefeatAnimation.Get(), AdButton.Get()})
        if (shrinking)
            ShowSequence.Insert(0.f, LootTweens::ScaleTo(tweens, *shrinking, glm::vec3(0.f), GROW_SECONDS,
                                                         engine::DEFAULT_EASE));

    const int n = static_cast<int>(chests.size());
    for (int i = 0; i < n; ++i) {
        // An expired handle is skipped but still counted in n and i, so its place in the row stays
        // empty and the others keep theirs.
        UIChest* chest = chests[static_cast<size_t>(i)].Get();
        if (!chest) continue;
        engine::GameObject& object = chest->GetGameObject();
        if (holder) object.GetTransform().SetParent(&holder->GetTransform(), false);
        // Centres the row on the holder. With three chests the positions are minus one spacing, 0
        // and plus one spacing; with two they are minus and plus half a spacing.
        float x = CHEST_SPACING * static_cast<float>(i) + CHEST_SPACING * 0.5f * static_cast<float>(1 - n);
        object.GetTransform().SetLocalPosition({x, CHEST_DROP_HEIGHT, 0.f});
        object.SetActive(true);
        // The third chest starts at 1 s, sounds at 1.35 s and is at rest at 2 s.
        float at = CHEST_DROP_STAGGER * static_cast<float>(i);
        ShowSequence.Insert(
            at, LootTweens::MoveLocalAxisTo(tweens, object, 1, 0.f, CHEST_DROP_SECONDS, Ease::OutBounce));
        engine::Handle<UIChest> ref(chest);
        ShowSequence.InsertCallback(at + CHEST_DROP_SOUND_AT, [ref] {
            if (!ref) return;
            if (engine::AudioSource* source = ref->AudioSource.Get(); source && ref->DropClip)
                source->PlayOneShot(ref->DropClip);
        });
    }
    // Appended, so it follows the last landing: with three chests the prompt grows from 2 s to 2.5
    // s. With no chests it follows the shrinking at 0.5 s.
    if (engine::GameObject* prompt = ObjectOf(ChestChoiceText.Get()))
        ShowSequence.Append(
            LootTweens::ScaleToOutBack(tweens, *prompt, glm::vec3(1.f), GROW_SECONDS, OUT_BACK_OVERSHOOT));
    engine::Handle<GameOverSummaryScript> self(this);
    // Chests can be chosen once everything has landed and the prompt is full size.
    ShowSequence.OnComplete([self] {
        if (self) self->canClickChests = true;
    });
    ShowSequence.SetUpdate(true);
    ShowSequence.SetLink(this);
}

void GameOverSummaryScript::OnPointerDown(const engine::PointerEventData& data) {
    // Where this press went down: with two fingers on the glass the pointer
    // follows only the first.
    ClickChest(data.position);
}

void GameOverSummaryScript::ClickChest() {
    // For callers without pointer data: uses the current pointer position in place of that of a
    // particular press.
    ClickChest(GetInput().MousePosition());
}

// Casts a ray from the chest camera through the screen point. The object hit must itself carry the
// UIChest; a press that meets anything else does nothing and leaves the choice open.
void GameOverSummaryScript::ClickChest(glm::vec2 screenPosition) {
    if (!canClickChests) return;
    engine::Camera* camera = UI3DCamera.Get();
    if (!camera) return;
    engine::Ray ray = camera->ScreenPointToRay(screenPosition);
    engine::RaycastHit hit;
    if (!GetWorld().GetPhysics().Raycast(ray.Origin, ray.Direction, engine::PhysicsWorld::INFINITE_DISTANCE,
                                         engine::PhysicsWorld::DEFAULT_RAYCAST_LAYERS, hit))
        return;
    engine::GameObject* object = hit.GetGameObject();
    if (UIChest* chest = object ? object->GetComponent<UIChest>() : nullptr) OnChestClicked(*chest);
}

// Takes the one choice: clicks are barred at once, so a second press cannot pick another chest
// while the first one moves.
void GameOverSummaryScript::OnChestClicked(UIChest& clickedChest) {
    SelectedChest = &clickedChest;
    canClickChests = false;
    engine::TweenManager& tweens = GetTweens();
    if (engine::GameObject* prompt = ObjectOf(ChestChoiceText.Get()))
        LootTweens::ScaleTo(tweens, *prompt, glm::vec3(0.f), GROW_SECONDS, engine::DEFAULT_EASE)
            .SetUpdate(true);

    if (ShowSequence.IsActive()) ShowSequence.Complete();
    ShowSequence = tweens.CreateSequence();
    // The continue button starts growing after 3.5 s and is full at 4.5 s. ShowChestSummary and
    // ShowContinueButton replace this sequence and set the button back to 0 before growing it
    // anew.
    ShowSequence.AppendInterval(CONTINUE_DELAY);
    if (engine::GameObject* next = ContinueButton.Get())
        ShowSequence.Append(
            LootTweens::ScaleTo(tweens, *next, glm::vec3(1.f), CONTINUE_GROW_SECONDS, engine::DEFAULT_EASE));
    ShowSequence.SetUpdate(true);
    ShowSequence.SetLink(this);

    // Comes after the button's sequence is set up, so the player can still go on when there is no
    // list of chests to move.
    if (!_playerService) return;
    for (const auto& gained : _playerService->ChestsGained) {
        UIChest* chest = gained.Get();
        if (!chest) continue;
        engine::Handle<UIChest> ref(chest);
        // The chosen chest goes to the middle of the row at its own depth and opens on arrival.
        // The others keep their place across the row, change depth and then disappear. These
        // tweens stand apart from ShowSequence, so replacing that sequence does not cut them
        // short.
        if (chest == &clickedChest) {
            LootTweens::MoveLocalTo(tweens, chest->GetGameObject(), {0.f, 0.f, CHOSEN_CHEST_Z},
                                    CHEST_MOVE_SECONDS, Ease::InOutCubic)
                .SetUpdate(true)
                .OnComplete([ref] {
                    if (ref) ref->Open();
                });
        } else {
            LootTweens::MoveLocalAxisTo(tweens, chest->GetGameObject(), 2, OTHER_CHEST_Z, CHEST_MOVE_SECONDS,
                                        Ease::InOutCubic)
                .SetUpdate(true)
                .OnComplete([ref] {
                    if (ref) ref->Disappear();
                });
        }
    }
}

// ---- the chest result box --------------------------------------------------------------

void GameOverSummaryScript::ShowChestSummary(GO shownHolder, GO hiddenHolder, Ref<engine::Text> text,
                                             int amount) {
    // Shared by the gold and mana results, which differ in the holder shown, the one hidden and
    // the text filled.
    if (ShowSequence.IsActive()) ShowSequence.Complete();
    engine::TweenManager& tweens = GetTweens();
    Ref<engine::Canvas> canvas = OverOverUICanvas;
    GO box = ChestSummary, next = ContinueButton;
    Ref<engine::Image> background = ChestSummaryBackground;
    ShowSequence = tweens.CreateSequence();
    // The first step sets the scene, with the parts at scale 0 before their growth begins.
    // Enabling the background image undoes ShowContinueButton, which disables it.
    ShowSequence.AppendCallback([canvas, box, shownHolder, hiddenHolder, next, background, text, amount] {
        SetActive(ObjectOf(canvas.Get()), true);
        SetActive(box.Get(), true);
        SetActive(shownHolder.Get(), true);
        SetActive(hiddenHolder.Get(), false);
        SetScale(ObjectOf(background.Get()), 0.f);
        SetScale(shownHolder.Get(), 0.f);
        SetScale(next.Get(), 0.f);
        if (engine::Image* image = background.Get()) image->SetEnabled(true);
        SetText(text.Get(), std::to_string(amount));
    });
    // Appended one after another: the background until 0.5 s, the amount until 1 s and the button
    // until 1.5 s, so the player sees the result before being able to leave.
    for (engine::GameObject* grown :
         {ObjectOf(ChestSummaryBackground.Get()), shownHolder.Get(), ContinueButton.Get()})
        if (grown)
            ShowSequence.Append(
                LootTweens::ScaleToOutBack(tweens, *grown, glm::vec3(1.f), GROW_SECONDS, OUT_BACK_OVERSHOOT));
    ShowSequence.SetUpdate(true);
    ShowSequence.SetLink(this);
}

void GameOverSummaryScript::ShowGoldSummary(int gold) {
    ShowChestSummary(ChestSummaryGoldHolder, ChestSummaryManaHolder, ChestSummaryGoldText, gold);
}

void GameOverSummaryScript::ShowManaSummary(int mana) {
    ShowChestSummary(ChestSummaryManaHolder, ChestSummaryGoldHolder, ChestSummaryManaText, mana);
}

// The variant without an amount: it opens the same box with both holders off and the background
// image disabled, and the button grows at once instead of waiting for the other parts.
void GameOverSummaryScript::ShowContinueButton() {
    if (ShowSequence.IsActive()) ShowSequence.Complete();
    engine::TweenManager& tweens = GetTweens();
    Ref<engine::Canvas> canvas = OverOverUICanvas;
    GO box = ChestSummary, gold = ChestSummaryGoldHolder, mana = ChestSummaryManaHolder,
       next = ContinueButton;
    Ref<engine::Image> background = ChestSummaryBackground;
    ShowSequence = tweens.CreateSequence();
    ShowSequence.AppendCallback([canvas, box, gold, mana, next, background] {
        SetActive(ObjectOf(canvas.Get()), true);
        SetActive(box.Get(), true);
        SetActive(gold.Get(), false);
        SetActive(mana.Get(), false);
        SetScale(ObjectOf(background.Get()), 1.f);
        if (engine::Image* image = background.Get()) image->SetEnabled(false);
        SetScale(next.Get(), 0.f);
    });
    if (engine::GameObject* button = ContinueButton.Get())
        ShowSequence.Append(
            LootTweens::ScaleToOutBack(tweens, *button, glm::vec3(1.f), GROW_SECONDS, OUT_BACK_OVERSHOOT));
    ShowSequence.SetUpdate(true);
    ShowSequence.SetLink(this);
}

void GameOverSummaryScript::Close() {
    // Finishing comes first because the opening callback of a summary switches the canvas and the
    // box on; run after the lines below, it would bring them back.
    if (ShowSequence.IsActive()) ShowSequence.Complete();
    SetActive(ObjectOf(OverOverUICanvas.Get()), false);
    SetActive(ChestSummary.Get(), false);
    GetGameObject().SetActive(false);
}

void GameOverSummaryScript::PlayAfter() {
    // The same callback that the end of Show runs. It is not cleared in either place, so it can
    // run more than once for one showing.
    if (Callback) Callback();
}

}  // namespace velmora

/*
 * Runs the upgrade menu's parchment, its tabs of spell cards, the crystal panel and the purchase
 * and combine effects. Show, Hide and SwitchContents share ScrollSequence and first finish
 * whatever it is playing, because its callbacks carry state such as the current tab. A purchase or
 * combine changes the profile at once, and the views are refilled when the effect ends. The
 * crystal's reveal and level-up share ShowCrystalSequence, while the combine effect has its own
 * sequence and flies a copy of the card. Card and tab lists are indexed by enum value, so their
 * order matters.
 */
#include "menus/UpgradeMenuController.h"

#include <algorithm>
#include <string>
#include <utility>

#include <glm/mat3x3.hpp>

#include "ads/AdsController.h"
#include "core/AudioRouter.h"
#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/Hider.h"
#include "core/IGameVolume.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "menus/SpellCard.h"
#include "profile/PlayerService.h"
#include "profile/ProfileKeys.h"

namespace velmora {

namespace {

constexpr int DEFAULT_TOP_GOLD = 20;
constexpr float ROLLED_SCALE = 2.f;
constexpr float ROLLED_ANGLE = 90.f;
constexpr float POP_SECONDS = 0.25f;
constexpr float COMBINE_OVERLAY_ALPHA = 0.5f;
constexpr float COMBINE_SCALE = 1.5f;
constexpr glm::vec4 WHITE{1.f, 1.f, 1.f, 1.f};

// Overload for plain objects. The compiler prefers it to the template below, which reaches the
// object through a component.
void SetShown(const engine::Handle<engine::GameObject>& handle, bool shown) {
    if (engine::GameObject* object = handle.Get()) object->SetActive(shown);
}

template <class T>
void SetShown(const engine::Handle<T>& handle, bool shown) {
    if (T* item = handle.Get()) item->GetGameObject().SetActive(shown);
}

void SetText(const engine::Handle<engine::Text>& handle, const std::string& value) {
    if (engine::Text* text = handle.Get()) text->Value = value;
}

void Play(const engine::Handle<engine::ParticleSystem>& particles) {
    if (engine::ParticleSystem* p = particles.Get()) p->Play();
}

void StopAndClear(const engine::Handle<engine::ParticleSystem>& particles) {
    if (engine::ParticleSystem* p = particles.Get())
        p->Stop(true, engine::StopBehaviorEnum::StopEmittingAndClear);
}

engine::GameObject* ObjectOf(const engine::Handle<engine::Image>& image) {
    return image ? &image->GetGameObject() : nullptr;
}

// A vec3 property of a transform, tweened on real time.
engine::Tween TransformTween(engine::TweenManager& tweens, engine::GameObject* object,
                             glm::vec3 (engine::Transform::*get)() const,
                             void (engine::Transform::*set)(glm::vec3), glm::vec3 end, float duration,
                             engine::Ease ease) {
    // The member pointers choose the property, so one helper serves position, scale and rotation.
    // The lambdas hold a handle instead of the object pointer: they run frames later, when the
    // object may be destroyed, and then they read zero and write nothing.
    engine::Handle<engine::GameObject> target(object);
    return tweens
        .To<glm::vec3>([target, get] { return target ? (target->GetTransform().*get)() : glm::vec3(0.f); },
                       [target, set](glm::vec3 v) {
                           if (target) (target->GetTransform().*set)(v);
                       },
                       end, duration)
        .SetEase(ease)
        .SetUpdate(true)
        .SetLink(object);
}

// Only the alpha channel is written, so the image keeps its red, green and blue through a fade.
engine::Tween AlphaTo(engine::TweenManager& tweens, engine::Image* image, float alpha, float duration) {
    engine::Handle<engine::Image> target(image);
    return tweens
        .To<float>([target] { return target ? target->Color.a : 0.f; },
                   [target](float a) {
                       if (target) target->Color.a = a;
                   },
                   alpha, duration)
        .SetEase(engine::Ease::InOutCubic)
        .SetUpdate(true)
        .SetLink(image);
}

// The images and texts of `source` and its descendants, laid out alike, under `parent`.
engine::GameObject* CopyInterface(const engine::GameObject& source, engine::Transform* parent) {
    // The copy carries looks, not behaviour: components other than the ones handled below are left
    // behind. Whether a graphic was enabled is not carried over either.
    engine::World& world = source.GetWorld();
    engine::GameObject* copy = world.CreateGameObject(source.Name() + "Copy", parent);
    copy->SetLayer(source.Layer());
    copy->SetActive(source.ActiveSelf());
    const engine::Transform& from = source.GetTransform();
    copy->GetTransform().SetLocalPosition(from.LocalPosition());
    copy->GetTransform().SetLocalRotation(from.LocalRotation());
    copy->GetTransform().SetLocalScale(from.LocalScale());
    if (auto* rect = source.GetComponent<engine::RectTransform>()) {
        auto* r = copy->AddComponent<engine::RectTransform>();
        r->AnchorMin = rect->AnchorMin;
        r->AnchorMax = rect->AnchorMax;
        r->Pivot = rect->Pivot;
        r->SizeDelta = rect->SizeDelta;
    }
    if (auto* image = source.GetComponent<engine::Image>()) {
        auto* i = copy->AddComponent<engine::Image>();
        i->Color = image->Color;
        // Keeps the copied picture from taking pointer input meant for the interface under it.
        i->RaycastTarget = false;
        i->Sprite = image->Sprite;
        i->Type = image->Type;
        i->FillMethod = image->FillMethod;
        i->FillAmount = image->FillAmount;
        i->FillClockwise = image->FillClockwise;
        i->FillOrigin = image->FillOrigin;
        i->Material = image->Material;
        i->Dissolve = image->Dissolve;
        i->Shine = image->Shine;
        i->PreserveAspect = image->PreserveAspect;
    }
    if (auto* text = source.GetComponent<engine::Text>()) {
        auto* t = copy->AddComponent<engine::Text>();
        t->Color = text->Color;
        t->Value = text->Value;
        t->FontSize = text->FontSize;
        t->Bold = text->Bold;
        t->Align = text->Align;
    }
    // Children are copied in order, each under its parent's copy, so positions local to the parent
    // still hold and the sibling order stays the same.
    for (int i = 0; i < from.ChildCount(); ++i)
        CopyInterface(from.GetChild(i)->GetGameObject(), &copy->GetTransform());
    return copy;
}

void SetGraphicsEnabled(engine::GameObject& root, bool enabled) {
    // The objects stay active and only their graphics are switched, inactive children included.
    // Switching on enables every graphic found and does not restore earlier states, so a graphic
    // meant to stay disabled must not sit under such a root.
    for (engine::Graphic* graphic : root.GetComponentsInChildren<engine::Graphic>(true))
        graphic->SetEnabled(enabled);
}

// The pivot of `rect` in canvas units, and how much larger than its own units it is drawn.
glm::vec2 CanvasPivot(const engine::RectTransform& rect) {
    // A rect's own space has its pivot at the origin, so transforming (0, 0) gives the pivot. The
    // 1 in the third place makes the matrix apply its translation.
    glm::vec3 p = rect.LocalToCanvas() * glm::vec3(0.f, 0.f, 1.f);
    return {p.x, p.y};
}

float CanvasScale(const engine::RectTransform& rect) {
    // The first column is where the local x axis lands, and its length is the scale. A card
    // mirrored by an x scale of -1 still gives a positive number here, so the sign has to come
    // from its own local scale.
    glm::mat3 m = rect.LocalToCanvas();
    return glm::length(glm::vec2(m[0][0], m[0][1]));
}

}  // namespace

void UpgradeMenuController::Inject(engine::Container& c) {
    _playerService = &c.Resolve<PlayerService>();
    _eventBus = &c.Resolve<GameEventBus>();
    _store = &c.Resolve<engine::KeyValueStore>();
}

void UpgradeMenuController::Awake() {
    engine::Log::Info("Retrieving bonus hider...");
    Hider* hider = RewardedVideoPrompt ? RewardedVideoPrompt->GetComponent<Hider>() : nullptr;
    engine::Log::Info("Hiding bonus hider...");
    if (hider) hider->HideImmediate();
    engine::Log::Info("Bonus hider hidden!");
}

void UpgradeMenuController::Start() {
    engine::Log::Info("Starting UpgradeMenuController...");
    // Each subscription is paired with an Off call in OnDestroy. A handler added here needs its
    // match there, or the bus could go on calling a destroyed menu.
    _eventBus->On(this, &UpgradeMenuController::OnGoldChanged);
    _eventBus->On(this, &UpgradeMenuController::OnGoldSpent);
}

void UpgradeMenuController::OnDestroy() {
    // A menu destroyed before Inject has no bus and nothing to unsubscribe.
    if (!_eventBus) return;
    _eventBus->Off(this, &UpgradeMenuController::OnGoldChanged);
    _eventBus->Off(this, &UpgradeMenuController::OnGoldSpent);
}

void UpgradeMenuController::OnGoldChanged(GoldGainedEvent&) {
    UpdateGold();
}

void UpgradeMenuController::OnGoldSpent(GoldSpentEvent&) {
    UpdateGold();
}

engine::Image* UpgradeMenuController::Backdrop() const {
    return GetGameObject().GetComponent<engine::Image>();
}

void UpgradeMenuController::SetArrowsActive(bool active) {
    SetShown(LeftButton, active);
    SetShown(RightButton, active);
}

engine::Tween UpgradeMenuController::WidthTo(float width) {
    // The tween is linked to the parchment itself, so callers check that the parchment exists
    // before they ask for it.
    engine::Handle<engine::RectTransform> rect = Parchment;
    return GetTweens()
        .To<float>([rect] { return rect ? rect->SizeDelta.x : 0.f; },
                   [rect](float w) {
                       if (rect) rect->SizeDelta.x = w;
                   },
                   width, SCROLL_SECONDS)
        .SetEase(engine::Ease::InOutCubic)
        .SetSnapping()
        .SetUpdate(true)
        .SetLink(Parchment.Get());
}

// ---- filling ---------------------------------------------------------------------

void UpgradeMenuController::FillView() {
    // Sets the pose that Hide also ends in, so that Show can start from it: rolled to ClosedWidth,
    // moved off by its height, enlarged and turned. The x position is left as it is.
    if (engine::RectTransform* rect = Parchment.Get()) {
        rect->SizeDelta.x = ClosedWidth;
        engine::Transform& t = rect->GetTransform();
        t.SetLocalPosition({t.LocalPosition().x, PARCHMENT_OFF_Y, 0.f});
        t.SetLocalScale(glm::vec3(ROLLED_SCALE));
        t.SetLocalEulerAngles({0.f, 0.f, ROLLED_ANGLE});
    }
    if (engine::Image* backdrop = Backdrop()) backdrop->Color = {0.f, 0.f, 0.f, 0.f};
    SetArrowsActive(false);
    GenerateSkillButtons();
    FillCrystalView();
}

// Refills numbers and controls without touching the parchment's pose, so it can run while the menu
// is open. The gold text is not part of it: that changes through UpdateGold, which the gold events
// and Show call.
void UpgradeMenuController::UpdateView() {
    GenerateSkillButtons();
    FillCrystalView();
}

void UpgradeMenuController::GenerateSkillButtons() {
    // The position in SpellCards is the SkillEnum value, so reordering the list would fill cards
    // with another spell's data. Empty slots are skipped without shifting the ones after them.
    for (size_t i = 0; i < SpellCards.size(); ++i)
        if (SpellCard* card = SpellCards[i].Get()) card->FillView(static_cast<SkillEnum>(i));
}

void UpgradeMenuController::FillCrystalView() {
    const PlayerService& profile = *_playerService;
    SetText(CurrentHealthText, SpellCard::FormatNumber(static_cast<int>(profile.MaxHp)));
    int cost = PlayerService::GetHpUpgradeCost(profile.MaxHpLevel + 1);
    SetText(HealthUpgradeCostText, SpellCard::FormatNumber(cost));

    // The crystal follows the same rule as a spell card: a won bonus replaces count, button and
    // instructions, and without one either the button or the instructions show.
    if (profile.CrystalBonusUnlocks <= 0) {
        bool ready = profile.CrystalCardFragments >= PlayerService::FRAGMENTS_TO_COMBINE;
        SetShown(CrystalCombineCountText, true);
        SetShown(CrystalCombineBonus, false);
        if (engine::Text* count = CrystalCombineCountText.Get()) {
            count->Value = std::to_string(profile.CrystalCardFragments) + "/100";
            count->Color = ready ? SpellCard::COMBINE_READY_COLOR : WHITE;
        }
        SetShown(CrystalCombineButton, ready);
        SetShown(CrystalCombineInstructions, !ready);
    } else {
        SetShown(CrystalCombineCountText, false);
        SetShown(CrystalCombineInstructions, false);
        SetShown(CrystalCombineButton, false);
        SetShown(CrystalCombineBonus, true);
    }

    // Gold equal to the cost is enough. When gold is short the next health value is hidden and not
    // rewritten, so that text can hold an old number while out of sight.
    bool affordable = profile.Gold >= cost;
    SetShown(HealthUpgradeArrows, affordable);
    SetShown(NextHealthText, affordable);
    if (affordable)
        SetText(NextHealthText, SpellCard::FormatNumber(PlayerService::GetMaxHp(profile.MaxHpLevel + 1)));
    if (engine::Image* button = HealthUpgradeButton.Get())
        button->Material = affordable ? engine::UIMaterialEnum::Normal : DisabledMaterial;
    SetText(CrystalLevelText, std::to_string(profile.MaxHpLevel));
}

void UpgradeMenuController::UpdateGold() {
    SetText(PlayerGold, SpellCard::FormatNumber(_playerService->Gold));
}

// ---- opening, closing and tabs ----------------------------------------------------

void UpgradeMenuController::FinishPresentSequence() {
    // Completes with callbacks because they make real state changes. A tab switch cut short by
    // Hide, for example, still moves Tab, so the menu opens on the new tab next time.
    if (ScrollSequence.IsActive()) ScrollSequence.Complete(true);
}

void UpgradeMenuController::StopAllEffects() {
    // A level-up finished here still runs its callback, so this can refill the whole view before
    // it returns.
    for (const auto& card : SpellCards)
        if (card) card->StopUpgradeEffect();
    StopCrystalUpgradeEffect();
}

void UpgradeMenuController::Show() {
    // A closing still under way is finished first: its end switches the menu off.
    FinishPresentSequence();
    GenerateSkillButtons();
    FillCrystalView();
    if (Hider* close = CloseButton.Get()) {
        // Hiding the button at once makes its entrance start from the hidden state, even if it was
        // still showing.
        close->HideImmediate();
        close->Show();
    }
    // UpdateTabVisibility skips cards that are not active in the hierarchy, so the menu must be
    // switched on before that step runs.
    GetGameObject().SetActive(true);
    UpdateGold();

    engine::TweenManager& tweens = GetTweens();
    engine::Handle<UpgradeMenuController> self(this);
    // The opening has two halves of SCROLL_SECONDS each. In the first the parchment flies in,
    // straightens and shrinks to normal size while the backdrop darkens; in the second it unrolls
    // to OpenWidth. The cards begin their reveal at the halfway point, and the arrows come at the
    // end, when the parchment is fully open.
    ScrollSequence = tweens.CreateSequence();
    ScrollSequence.SetUpdate(true).SetLink(this);
    if (engine::RectTransform* rect = Parchment.Get()) {
        engine::GameObject* parchment = &rect->GetGameObject();
        ScrollSequence.Insert(0.f, TransformTween(tweens, parchment, &engine::Transform::LocalPosition,
                                                  &engine::Transform::SetLocalPosition, glm::vec3(0.f),
                                                  SCROLL_SECONDS, engine::Ease::InOutCubic)
                                       .SetSnapping());
        ScrollSequence.Insert(0.f, TransformTween(tweens, parchment, &engine::Transform::LocalScale,
                                                  &engine::Transform::SetLocalScale, glm::vec3(1.f),
                                                  SCROLL_SECONDS, engine::Ease::InOutCubic));
        ScrollSequence.Insert(0.f, TransformTween(tweens, parchment, &engine::Transform::LocalEulerAngles,
                                                  &engine::Transform::SetLocalEulerAngles, glm::vec3(0.f),
                                                  SCROLL_SECONDS, engine::Ease::InOutCubic));
        ScrollSequence.Insert(SCROLL_SECONDS, WidthTo(OpenWidth));
    }
    ScrollSequence.InsertCallback(0.f, [] { AudioRouter::PlayUISound(UIClipsEnum::ParchmentFly); });
    if (engine::Image* backdrop = Backdrop())
        ScrollSequence.Insert(0.f, AlphaTo(tweens, backdrop, BACKDROP_ALPHA, SCROLL_SECONDS));
    ScrollSequence.InsertCallback(SCROLL_SECONDS, [self] {
        if (!self) return;
        self->UpdateTabVisibility();
        AudioRouter::PlayUISound(UIClipsEnum::ParchmentOpen);
    });
    ScrollSequence.InsertCallback(2.f * SCROLL_SECONDS, [self] {
        if (!self) return;
        self->EstablishArrows();
        self->ShowRewardedVideoPrompt();
    });
}

void UpgradeMenuController::Hide() {
    FinishPresentSequence();
    if (Hider* close = CloseButton.Get()) close->Hide();

    engine::TweenManager& tweens = GetTweens();
    engine::Handle<UpgradeMenuController> self(this);
    // The opening in reverse: the parchment rolls up in the first half, then flies off, grows and
    // turns in the second while the backdrop clears.
    ScrollSequence = tweens.CreateSequence();
    ScrollSequence.SetUpdate(true).SetLink(this);
    ScrollSequence.InsertCallback(0.f, [self] {
        if (!self) return;
        if (Hider* prompt =
                self->RewardedVideoPrompt ? self->RewardedVideoPrompt->GetComponent<Hider>() : nullptr)
            prompt->Hide();
        self->SetArrowsActive(false);
        AudioRouter::PlayUISound(UIClipsEnum::ParchmentClose);
        // Level-ups are ended as the closing begins, so their callbacks run now and not on a
        // parchment that is already leaving.
        self->StopAllEffects();
    });
    ScrollSequence.InsertCallback(SCROLL_SECONDS,
                                  [] { AudioRouter::PlayUISound(UIClipsEnum::ParchmentFly); });
    if (engine::RectTransform* rect = Parchment.Get()) {
        engine::GameObject* parchment = &rect->GetGameObject();
        ScrollSequence.Insert(0.f, WidthTo(ClosedWidth));
        engine::Handle<engine::GameObject> target(parchment);
        // Only y is animated on the way out. The setter reads x and z back at each step, so the
        // parchment leaves vertically from wherever it stands.
        ScrollSequence.Insert(
            SCROLL_SECONDS,
            tweens
                .To<float>([target] { return target ? target->GetTransform().LocalPosition().y : 0.f; },
                           [target](float y) {
                               if (!target) return;
                               engine::Transform& t = target->GetTransform();
                               glm::vec3 p = t.LocalPosition();
                               t.SetLocalPosition({p.x, y, p.z});
                           },
                           PARCHMENT_OFF_Y, SCROLL_SECONDS)
                .SetEase(engine::Ease::InOutCubic)
                .SetSnapping()
                .SetUpdate(true)
                .SetLink(parchment));
        ScrollSequence.Insert(SCROLL_SECONDS,
                              TransformTween(tweens, parchment, &engine::Transform::LocalScale,
                                             &engine::Transform::SetLocalScale, glm::vec3(ROLLED_SCALE),
                                             SCROLL_SECONDS, engine::Ease::InOutCubic));
        ScrollSequence.Insert(
            SCROLL_SECONDS,
            TransformTween(tweens, parchment, &engine::Transform::LocalEulerAngles,
                           &engine::Transform::SetLocalEulerAngles, glm::vec3(0.f, 0.f, ROLLED_ANGLE),
                           SCROLL_SECONDS, engine::Ease::InOutCubic));
    }
    if (engine::Image* backdrop = Backdrop())
        ScrollSequence.Insert(SCROLL_SECONDS, AlphaTo(tweens, backdrop, 0.f, SCROLL_SECONDS));
    // Switching the object off has to be the last step, since any earlier it would cut off the
    // flight.
    ScrollSequence.InsertCallback(2.f * SCROLL_SECONDS, [self] {
        if (self) self->GetGameObject().SetActive(false);
    });
}

void UpgradeMenuController::EstablishArrows() {
    // This only switches arrows on, so both must be hidden beforehand. With three tabs, tab 0 gets
    // the right arrow, tab 1 gets both and tab 2 gets the left one.
    int tab = static_cast<int>(Tab);
    if (tab > 0) SetShown(LeftButton, true);
    if (tab < TabCount() - 1) SetShown(RightButton, true);
}

void UpgradeMenuController::UpdateTabVisibility() {
    // The tabs are switched before the cards are visited, because being active in the hierarchy is
    // what tells the current tab's cards from the others.
    for (const auto& tab : Tabs)
        SetShown(tab, false);
    int index = static_cast<int>(Tab);
    if (index >= 0 && index < TabCount()) SetShown(Tabs[static_cast<size_t>(index)], true);
    // Counting only the visible cards keeps the reveal evenly spaced: the first waits one
    // CARD_SHOW_STEP and the second two, whatever their places in SpellCards.
    int shown = 0;
    for (const auto& card : SpellCards) {
        if (!card || !card->GetGameObject().ActiveInHierarchy()) continue;
        ++shown;
        card->Show(CARD_SHOW_STEP * static_cast<float>(shown));
    }
}

void UpgradeMenuController::SwitchContents(int dir) {
    FinishPresentSequence();
    engine::Handle<UpgradeMenuController> self(this);
    // The parchment rolls up, the tab changes when it is at its narrowest, and it unrolls again,
    // so the exchange of contents is barely seen.
    ScrollSequence = GetTweens().CreateSequence();
    ScrollSequence.SetUpdate(true).SetLink(this);
    ScrollSequence.InsertCallback(0.f, [self] {
        if (!self) return;
        self->StopAllEffects();
        self->GenerateSkillButtons();
        self->FillCrystalView();
        self->SetArrowsActive(false);
        AudioRouter::PlayUISound(UIClipsEnum::ParchmentClose);
    });
    if (Parchment) {
        ScrollSequence.Insert(0.f, WidthTo(ClosedWidth));
        ScrollSequence.Insert(SCROLL_SECONDS, WidthTo(OpenWidth));
    }
    ScrollSequence.InsertCallback(SCROLL_SECONDS, [self, dir] {
        if (!self) return;
        for (const auto& tab : self->Tabs)
            SetShown(tab, false);
        // At least 1 is used as the count, because a remainder by zero is undefined. With no tabs
        // the index becomes 0, and UpdateTabVisibility's range check then shows nothing.
        int count = std::max(1, self->TabCount());
        // A C++ remainder keeps the sign of the left side, so count is added to bring a step back
        // from the first tab into range. With 3 tabs, tab 0 and dir -1, the value goes from -1 to
        // 2 and stays 2, the last tab.
        int next = ((static_cast<int>(self->Tab) + dir) % count + count) % count;
        self->Tab = static_cast<UpgradeMenuTabEnum>(next);
        self->UpdateTabVisibility();
        AudioRouter::PlayUISound(UIClipsEnum::ParchmentOpen);
    });
    ScrollSequence.InsertCallback(2.f * SCROLL_SECONDS, [self] {
        if (!self) return;
        self->SetArrowsActive(false);
        self->EstablishArrows();
    });
}

// ---- purchases and combining --------------------------------------------------------

void UpgradeMenuController::PurchaseSpellUpgrade(SkillEnum skill) {
    // A refused purchase ends here with nothing played. Past this line the profile has already
    // changed, and the rest only presents the result.
    if (!_playerService->UpgradeSkill(skill)) return;
    auto index = static_cast<size_t>(skill);
    SpellCard* card = index < SpellCards.size() ? SpellCards[index].Get() : nullptr;
    engine::Handle<UpgradeMenuController> self(this);
    // The refill waits for the end of the effect, because filling at once would show the new level
    // and price before the card celebrates them. Without a card there is nothing to wait for and
    // it runs directly.
    auto refill = [self] {
        if (self) self->UpdateView();
    };
    if (card)
        card->PlayUpgradeEffect(refill);
    else
        refill();
}

void UpgradeMenuController::PurchaseCrystalUpgrade() {
    if (!_playerService->UpgradeMaxHp()) return;
    engine::Handle<UpgradeMenuController> self(this);
    PlayCrystalUpgradeEffect([self] {
        if (self) self->UpdateView();
    });
}

void UpgradeMenuController::CombineSpellCardFragments(SkillEnum skill) {
    // A refused combine (too few fragments, bonus already won) shows no celebration.
    if (!_playerService->CombineSpellCardFragments(skill)) return;
    auto index = static_cast<size_t>(skill);
    SpellCard* card = index < SpellCards.size() ? SpellCards[index].Get() : nullptr;
    // The fragments are already combined at this point, so with no card to fly the view still has
    // to be refilled.
    if (!card) {
        UpdateView();
        return;
    }
    PlayCombineEffect(card->CardPicture(), card->FragmentChangeShine);
}

void UpgradeMenuController::CombineCrystalCardFragments() {
    // Acceptance is read from the profile itself: the bonus count is compared before and after the
    // call, and an unchanged count means there is nothing to celebrate.
    int unlocksBefore = _playerService->CrystalBonusUnlocks;
    _playerService->CombineCrystalCardFragments();
    if (_playerService->CrystalBonusUnlocks == unlocksBefore) return;  // refused
    PlayCombineEffect(ObjectOf(CrystalCard), CrystalFragmentShine);
}

// ---- the crystal panel ---------------------------------------------------------------

void UpgradeMenuController::HideCrystal() {
    // This sequence carries the crystal's level-up as well as its reveal. Either one is ended
    // before the hidden pose is set, or its tweens would keep writing over that pose.
    if (ShowCrystalSequence.IsActive()) ShowCrystalSequence.Complete(false);
    if (engine::Image* card = CrystalCard.Get()) card->Dissolve = 1.f;
    for (engine::GameObject* part : {CrystalHealthUpgradeHolder.Get(), ObjectOf(HealthUpgradeButton),
                                     CrystalCardCountHolder.Get(), CrystalCombineHolder.Get()})
        if (part) part->GetTransform().SetLocalScale(glm::vec3(0.f));
}

void UpgradeMenuController::ShowCrystal() {
    // The reveal starts from the hidden pose and runs as one chain: a pause, the shine, the
    // dissolve, then the parts popping in one by one. With all four parts present the pops take 4
    // x 0.25 = 1 second.
    HideCrystal();
    engine::TweenManager& tweens = GetTweens();
    ShowCrystalSequence = tweens.CreateSequence();
    ShowCrystalSequence.SetUpdate(true).SetLink(this);
    ShowCrystalSequence.AppendInterval(CARD_SHOW_STEP);
    engine::Handle<engine::ParticleSystem> shine = CrystalUpgradeShine;
    ShowCrystalSequence.AppendCallback([shine] { Play(shine); });
    if (engine::Image* card = CrystalCard.Get()) {
        engine::Handle<engine::Image> image(card);
        ShowCrystalSequence.Append(tweens
                                       .To<float>([image] { return image ? image->Dissolve : 0.f; },
                                                  [image](float d) {
                                                      if (image) image->Dissolve = d;
                                                  },
                                                  0.f, SCROLL_SECONDS)
                                       .SetEase(engine::Ease::InOutCubic)
                                       .SetLink(card));
    }
    for (engine::GameObject* part : {CrystalHealthUpgradeHolder.Get(), ObjectOf(HealthUpgradeButton),
                                     CrystalCardCountHolder.Get(), CrystalCombineHolder.Get()})
        if (part) ShowCrystalSequence.Append(SpellCard::PopIn(tweens, part, POP_SECONDS));
}

void UpgradeMenuController::PlayCrystalUpgradeEffect(std::function<void()> callback) {
    // Also ends a reveal still under way, since both use the same sequence and the card must not
    // be driven by two at once.
    StopCrystalUpgradeEffect();
    engine::TweenManager& tweens = GetTweens();
    engine::Handle<UpgradeMenuController> self(this);
    ShowCrystalSequence = tweens.CreateSequence();
    ShowCrystalSequence.SetUpdate(true).SetLink(this);
    // The crystal card is mirrored: it rests at (-1, 1, 1).
    if (engine::GameObject* card = ObjectOf(CrystalCard)) {
        ShowCrystalSequence.Insert(
            0.f, SpellCard::ScaleTo(tweens, card, {-1.25f, 1.25f, 1.25f}, 0.5f, engine::Ease::OutCubic));
        // The x target stays negative in both steps. A target of +1 would take the width through
        // zero and turn the card over.
        ShowCrystalSequence.Insert(
            1.75f, SpellCard::ScaleTo(tweens, card, {-1.f, 1.f, 1.f}, 0.5f, engine::Ease::OutCubic));
    }
    // The shine and burst start at 0.5, when the card reaches full size. The level's own shine
    // follows at 1 and the number changes just after it, at 1.1. The card goes back to rest from
    // 1.75 to 2.25, and only then does the callback refill the view.
    ShowCrystalSequence.InsertCallback(0.5f, [self] {
        if (!self) return;
        Play(self->CrystalUpgradeShine);
        Play(self->CrystalUpgradeBurstParticles);
    });
    ShowCrystalSequence.InsertCallback(1.f, [self] {
        if (self) Play(self->CrystalUpgradeLevelShine);
    });
    ShowCrystalSequence.InsertCallback(1.1f, [self] {
        if (self) SetText(self->CrystalLevelText, std::to_string(self->_playerService->MaxHpLevel));
    });
    ShowCrystalSequence.InsertCallback(2.25f, [callback = std::move(callback)] {
        if (callback) callback();
    });
}

void UpgradeMenuController::StopCrystalUpgradeEffect() {
    if (ShowCrystalSequence.IsActive()) ShowCrystalSequence.Complete(false);
    // The particles are cleared after the sequence is ended, so that nothing it may start on the
    // way is left playing.
    StopAndClear(CrystalUpgradeLevelShine);
    StopAndClear(CrystalUpgradeShine);
    StopAndClear(CrystalUpgradeBurstParticles);
}

// ---- the combine effect ----------------------------------------------------------------

void UpgradeMenuController::PlayCombineEffect(engine::GameObject* card,
                                              engine::Handle<engine::ParticleSystem> fragmentShine) {
    // Level-ups are finished first so that the card is measured and copied at its resting scale,
    // not halfway through growing.
    StopAllEffects();
    if (CombineSequence.IsActive()) CombineSequence.Complete(false);
    engine::GameObject* holder = CombineCardHolder.Get();
    // Without a card or a holder there is nothing to fly, but the combine has already changed the
    // profile, so the view is refilled all the same.
    if (!card || !holder) {
        UpdateView();
        return;
    }

    // The copy flies from where the card is drawn: the same place and size on the canvas.
    engine::GameObject* copy = CopyInterface(*card, &holder->GetTransform());
    // The copy took over the source's own active flag, and the effect needs it switched on
    // whatever that was.
    copy->SetActive(true);
    auto* cardRect = card->GetComponent<engine::RectTransform>();
    auto* holderRect = holder->GetComponent<engine::RectTransform>();
    auto* copyRect = copy->GetComponent<engine::RectTransform>();
    glm::vec3 start = copy->GetTransform().LocalPosition();
    if (cardRect && holderRect && copyRect) {
        // Bringing both anchors to one point keeps the holder's size from stretching the copy.
        copyRect->AnchorMin = copyRect->AnchorMax = {0.5f, 0.5f};
        // The floor keeps the divisions below finite when the holder is scaled to zero.
        float holderScale = std::max(CanvasScale(*holderRect), 1e-6f);
        // Canvas units are divided by the holder's scale to get the holder's own units: pivots 300
        // apart on the canvas, under a holder drawn at 2, give an offset of 150.
        glm::vec2 offset = (CanvasPivot(*cardRect) - CanvasPivot(*holderRect)) / holderScale;
        start = {offset.x, offset.y, 0.f};
        copy->GetTransform().SetLocalPosition(start);
        copy->GetTransform().SetLocalEulerAngles(glm::vec3(0.f));
        glm::vec3 own = card->GetTransform().LocalScale();
        float drawn = CanvasScale(*cardRect) / holderScale;
        float ownX = std::max(std::abs(own.x), 1e-6f);
        // Scales the card's own scale so that the copy is drawn at the same size, keeping sign and
        // proportions. A card at (-1, 1, 1) that is drawn at 0.8 in the holder's units gives
        // (-0.8, 0.8, 0.8).
        copy->GetTransform().SetLocalScale(own * (drawn / ownX));
    }
    glm::vec3 restScale = copy->GetTransform().LocalScale();
    // The sign is kept for the enlarged pose: a mirrored card grows to (-1.5, 1.5, 1.5) and so
    // does not flip over in flight.
    float restSign = restScale.x < 0.f ? -1.f : 1.f;

    engine::TweenManager& tweens = GetTweens();
    engine::Handle<UpgradeMenuController> self(this);
    engine::Handle<engine::GameObject> source(card);
    engine::Handle<engine::GameObject> copied(copy);
    // The copy flies to the centre from 0.5 to 1, shakes until 2.5, flies back until 3 and shakes
    // again until 3.5. The overlay darkens in the first half second and clears from 3.5 to 4.
    CombineSequence = tweens.CreateSequence();
    CombineSequence.SetUpdate(true).SetLink(this);
    // The source stops drawing as the holder appears, so the card and its copy are not seen
    // together. Its graphics come back in OnComplete.
    CombineSequence.InsertCallback(0.f, [self, source] {
        if (!self) return;
        SetShown(self->CombineAnimationHolder, true);
        if (source) SetGraphicsEnabled(*source, false);
    });
    if (engine::Image* overlay = CombineOverlay.Get()) {
        CombineSequence.Insert(0.f, AlphaTo(tweens, overlay, COMBINE_OVERLAY_ALPHA, 0.5f));
        CombineSequence.Insert(3.5f, AlphaTo(tweens, overlay, 0.f, 0.5f));
    }
    CombineSequence.Insert(0.5f, TransformTween(tweens, copy, &engine::Transform::LocalPosition,
                                                &engine::Transform::SetLocalPosition, glm::vec3(0.f), 0.5f,
                                                engine::Ease::OutCubic));
    CombineSequence.InsertCallback(0.5f,
                                   [] { AudioRouter::PlayUISound(UIClipsEnum::CombineFlyIn, 0.f, 0.25f); });
    CombineSequence.Insert(
        0.5f,
        SpellCard::ScaleTo(tweens, copy, glm::vec3(COMBINE_SCALE * restSign, COMBINE_SCALE, COMBINE_SCALE),
                           0.5f, engine::Ease::InCubic));
    engine::Transform* t = &copy->GetTransform();
    // The reference and the raw object pointer are used only while the tween is being built,
    // inside this call. The inner lambdas live longer, so they hold copies and touch t only while
    // the handle shows that the copy is alive.
    auto shake = [&tweens, copied, t, copy](float duration) {
        return tweens
            .Shake([copied, t] { return copied ? t->LocalPosition() : glm::vec3(0.f); },
                   [copied, t](glm::vec3 p) {
                       if (copied) t->SetLocalPosition(p);
                   },
                   duration, glm::vec3(20.f, 20.f, 0.f), 10, 90.f, false, true)
            .SetLink(copy);
    };
    CombineSequence.Insert(1.f, shake(1.5f));
    CombineSequence.InsertCallback(1.5f, [self, copied] {
        AudioRouter::PlayUISound(UIClipsEnum::CombineBoom, 0.f, 0.5f);
        if (copied)
            for (engine::ParticleSystem* p : copied->GetComponentsInChildren<engine::ParticleSystem>(true))
                p->Play(false);
        if (self) Play(self->CombineAnimationBurstParticles);
    });
    CombineSequence.Insert(
        2.5f, TransformTween(tweens, copy, &engine::Transform::LocalPosition,
                             &engine::Transform::SetLocalPosition, start, 0.5f, engine::Ease::OutCubic));
    CombineSequence.InsertCallback(2.5f,
                                   [] { AudioRouter::PlayUISound(UIClipsEnum::CombineFlyOut, 0.f, 0.25f); });
    CombineSequence.Insert(2.5f, SpellCard::ScaleTo(tweens, copy, restScale, 0.5f, engine::Ease::InCubic));
    CombineSequence.Insert(3.f, shake(0.5f));
    CombineSequence.InsertCallback(4.f, [fragmentShine] {
        AudioRouter::PlayUISound(UIClipsEnum::CombineWhoosh, 0.f, 0.5f);
        Play(fragmentShine);
    });
    // Holds the end back to 4.1, so the card returns a moment after the fragment shine has
    // started.
    CombineSequence.AppendInterval(0.1f);
    // The source is refilled before its graphics are switched on again, so the card reappears with
    // its new values in place. The copy must be destroyed here, because each combine creates a new
    // one under the holder.
    CombineSequence.OnComplete([self, source, copied] {
        if (copied) copied->GetWorld().Destroy(copied.Get());
        if (!self) return;
        self->UpdateView();
        if (source) SetGraphicsEnabled(*source, true);
        SetShown(self->CombineAnimationHolder, false);
    });
}

// ---- the rewarded video for gold ----------------------------------------------------------

int UpgradeMenuController::TopGold() const {
    return _store->GetInt(profile_keys::TOP_GOLD, DEFAULT_TOP_GOLD);
}

int UpgradeMenuController::AdRewardGold() const {
    // Takes the larger of ten gold per stage and TopGold rounded down to a multiple of ten by
    // integer division. At stage 3 with a top of 47 that is max(30, 40) = 40; with nothing stored
    // the default of 20 makes stage 1 pay 20.
    return std::max(_playerService->Stage * 10, (TopGold() / 10) * 10);
}

void UpgradeMenuController::ShowRewardedVideoPrompt() {
    engine::Log::Info("Attempting to show reward video prompt...");
}

void UpgradeMenuController::PlayRewardedVideoPrompt() {
    engine::Log::Info("Playing reward video...");
    // The volume changed here is set back in RewardedVideoResult, so each way out of this method
    // has to lead there, including the one without an ad controller.
    if (IGameVolume* audio = IGameVolume::From(AudioController)) audio->SetPauseVolume();
    AdsController* ads = Ads.Get();
    if (!ads) {
        RewardedVideoResult(ShowResultEnum::Failed);  // no ad network: nothing to watch
        return;
    }
    ads->Callback = nullptr;
    engine::Handle<UpgradeMenuController> self(this);
    // The result can arrive long after this call has returned, so the lambda holds a handle and
    // drops the result if the menu is gone.
    ads->RewardedCallback = [self](ShowResultEnum result) {
        if (self) self->RewardedVideoResult(result);
    };
    ads->ShowRewardedVideo();
}

void UpgradeMenuController::RewardedVideoResult(ShowResultEnum showResult) {
    // The volume is set back before the result is checked, so a skipped or failed video does not
    // leave the pause volume on.
    if (IGameVolume* audio = IGameVolume::From(AudioController)) audio->SetInGameVolume();
    if (showResult != ShowResultEnum::Finished) return;
    // The gold is saved right after it is added. The cards and the crystal are then refilled,
    // because the new total can make upgrades affordable that were greyed out before.
    _playerService->ReceiveGold(AdRewardGold());
    _playerService->SaveGold();
    GenerateSkillButtons();
    FillCrystalView();
    HideRewardedVideoPrompt();
}

void UpgradeMenuController::HideRewardedVideoPrompt() {
    if (Hider* prompt = RewardedVideoPrompt ? RewardedVideoPrompt->GetComponent<Hider>() : nullptr)
        prompt->HideImmediate();
}

}  // namespace velmora

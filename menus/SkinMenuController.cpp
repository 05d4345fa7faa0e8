#include "menus/SkinMenuController.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "ads/AdMobController.h"
#include "core/AudioRouter.h"
#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/Hider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Random.h"
#include "menus/SkinCard.h"
#include "profile/PlayerService.h"
#include "profile/SkinStore.h"
#include "spells/DecorativeProjectile.h"

namespace velmora {

namespace {

// FireSpark is called during this phase, which starts one STEP_SECONDS into the claim. A spark
// fired at its very end lands 2.5 seconds after that start.
constexpr float SPARK_PHASE_SECONDS = 1.5f;
constexpr float SPARK_FLIGHT_SECONDS = 1.f;
constexpr float SHINE_UP_SECONDS = 1.2f;
// Rest between the end of the shine's fade and the card's return.
constexpr float WAIT_SECONDS = 1.f;
constexpr float CLAIM_SHAKE_SECONDS = 0.5f;
constexpr float CLAIM_SHAKE_STRENGTH = 20.f;
// Hardly more than one frame at 60 a second, so a spark's hit reads as a jolt.
constexpr float HIT_SHAKE_SECONDS = 0.02f;
constexpr float HIT_SHAKE_STRENGTH = 30.f;

// Shared by FillView and Hide, so the pose a closing ends in is the pose an opening starts from.
glm::quat RolledUpTurn() {
    return engine::Transform::EulerToQuat({0.f, 0.f, SkinMenuController::ROLLED_UP_TURN});
}

// Out back with our own overshoot (the tween library's is fixed).
float OutBack(float t, float overshoot) {
    // u runs from -1 to 0, so the curve starts at 0 and ends at 1 whatever the overshoot. A
    // positive overshoot carries it past 1 on the way: with 1.7, t = 0.5 already gives 1.0875.
    float u = t - 1.f;
    return 1.f + (overshoot + 1.f) * u * u * u + overshoot * u * u;
}

// Where `element`'s pivot lies, as the anchored position of a child of `parent`
// anchored at a single point `anchor`.
glm::vec3 AnchoredPositionOf(const engine::RectTransform& element, const engine::RectTransform& parent,
                             glm::vec2 anchor) {
    // The third component 1 makes the matrix apply its translation, so this is the element's own
    // origin carried into canvas space.
    glm::vec3 canvas = element.LocalToCanvas() * glm::vec3(0.f, 0.f, 1.f);
    // The inverse needs a parent whose scale is not zero.
    glm::vec3 local = glm::inverse(parent.LocalToCanvas()) * canvas;
    engine::Rect rect = parent.LocalRect();
    // Anchored positions count from the anchor point, not from the parent's origin. In a parent
    // spanning -200 to 200, anchor 0 lies at -200, so a local x of 50 becomes an anchored 250.
    glm::vec2 anchorPoint = rect.min + anchor * rect.Size();
    return {local.x - anchorPoint.x, local.y - anchorPoint.y, 0.f};
}

}  // namespace

// Has to run before Start or Show: both can reach CreateCards, which uses these pointers
// unchecked. The container itself is kept to instantiate the cards.
void SkinMenuController::Inject(engine::Container& c) {
    _container = &c;
    _playerService = &c.Resolve<PlayerService>();
    _eventBus = &c.Resolve<GameEventBus>();
    _skinStore = &c.Resolve<SkinStore>();
}

// Show may already have built the cards; a second build would also subscribe a second time.
void SkinMenuController::Start() {
    if (!cardsCreated) CreateCards();
}

// A menu whose cards were not built has no subscription, and perhaps no bus, to undo.
void SkinMenuController::OnDestroy() {
    if (subscribed) _eventBus->Off(this, &SkinMenuController::OnSkinChanged);
}

// Replaces whatever the holder contains with cards for the store's skins, then takes up the
// rolled-up pose and subscribes. Without a holder the list stays empty and the rest still runs.
void SkinMenuController::CreateCards() {
    cardsCreated = true;
    MagicMissileSkinCards.clear();
    if (engine::GameObject* holder = CardHolder.Get()) {
        engine::Transform& t = holder->GetTransform();
        // From the last child down, so a removal cannot shift the children still to be visited.
        for (int i = t.ChildCount() - 1; i >= 0; --i)
            GetWorld().Destroy(&t.GetChild(i)->GetGameObject());
        std::vector<MagicMissileSkinsEnum> skins = _skinStore->GetAllSkins();
        int count = static_cast<int>(skins.size());
        for (int i = 0; i < count; ++i) {
            MagicMissileSkinsEnum skin = skins[static_cast<size_t>(i)];
            engine::GameObject* object = _container->Instantiate(CardTemplate, &t);
            SkinCard* card = object ? object->GetComponent<SkinCard>() : nullptr;
            if (!card) continue;
            object->GetTransform().SetLocalPosition(GridPosition(i, count));
            // The card looks its skin up by this value, so it has to be set before the FillView
            // below.
            card->MagicMissileSkin = skin;
            card->SkinMenuController = this;
            MagicMissileSkinCards.emplace_back(skin, card);
        }
    }
    FillView();
    _eventBus->On(this, &SkinMenuController::OnSkinChanged);
    subscribed = true;
}

// Centres the grid on the holder's origin, a short last row included. With 5 cards at 3 per row,
// index 3 opens a row of 2: x is (0 - 0.5) and y is (0.5 - 1) times the spacing, half a step left
// and half a step down.
glm::vec3 SkinMenuController::GridPosition(int index, int count) const {
    // At least 1, as the row arithmetic divides by it.
    int perRow = std::max(1, CardsPerRow);
    int rows = (count + perRow - 1) / perRow;
    int row = index / perRow;
    int inRow = std::min(perRow, count - row * perRow);
    float x = (static_cast<float>(index % perRow) - 0.5f * static_cast<float>(inRow - 1)) * CardSpacing.x;
    float y = (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * CardSpacing.y;
    return {x, y, 0.f};
}

// Gives null both for a skin without a card and for a card since destroyed.
SkinCard* SkinMenuController::CardFor(MagicMissileSkinsEnum skin) const {
    for (const auto& [key, card] : MagicMissileSkinCards)
        if (key == skin) return card.Get();
    return nullptr;
}

// Refills the cards alone; the full FillView would roll up a parchment that is open.
void SkinMenuController::OnSkinChanged(MagicMissileSkinChangedEvent&) {
    FillCardView();
}

// Puts the parchment into the closed pose without motion: closed width, off screen, scaled and
// turned. Show's tweens read their start values from it, so this has to come before them.
void SkinMenuController::FillView() {
    if (engine::RectTransform* parchment = Parchment.Get()) {
        parchment->SizeDelta.x = ClosedWidth;
        engine::Transform& t = parchment->GetTransform();
        glm::vec3 position = t.LocalPosition();
        t.SetLocalPosition({position.x, OFF_SCREEN_Y, position.z});
        t.SetLocalScale(glm::vec3(ROLLED_UP_SCALE));
        t.SetLocalRotation(RolledUpTurn());
    }
    // Black at zero alpha: the tweens change the alpha alone, so the colour is fixed here.
    if (engine::Image* backdrop = Backdrop.Get()) backdrop->Color = {0.f, 0.f, 0.f, 0.f};
    FillCardView();
}

void SkinMenuController::FillCardView() {
    for (const auto& entry : MagicMissileSkinCards)
        if (SkinCard* card = entry.second.Get()) card->FillView();
}

// The true lets the callbacks still ahead run: a closing cut short still switches the menu off,
// and a claim cut short still puts its card away and calls its caller back.
void SkinMenuController::FinishScroll() {
    if (ScrollSequence.IsActive()) ScrollSequence.Complete(true);
}

void SkinMenuController::SetBackdropAlpha(float alpha) {
    if (engine::Image* backdrop = Backdrop.Get()) backdrop->Color.a = alpha;
}

// The text stays until the next hint or until Show clears it.
void SkinMenuController::ShowHint(const std::string& hint) {
    if (engine::Text* text = HintText.Get()) text->Value = hint;
}

void SkinMenuController::Show() {
    ShowHint("");
    // A closing still under way is finished first: its end switches the menu off.
    FinishScroll();
    GetGameObject().SetActive(true);
    // Covers a menu shown before its Start has run.
    if (!cardsCreated) CreateCards();
    FillView();
    open = true;
    if (Hider* close = CloseButton.Get()) {
        // Hidden at once first, so that Show has a hidden button to bring in.
        close->HideImmediate();
        close->Show();
    }
    engine::RectTransform* parchment = Parchment.Get();
    // Without a parchment the menu is on and filled, just without motion.
    if (!parchment) return;
    engine::Transform* t = &parchment->GetTransform();
    engine::Handle<engine::RectTransform> rect(parchment);
    engine::Handle<SkinMenuController> self(this);
    engine::TweenManager& tweens = GetTweens();

    // Two steps long. Position, backdrop, scale and turn run together in the first; the second
    // brings the parchment to its open width, so it unrolls after it has arrived. The two sounds
    // mark the start of each step.
    ScrollSequence = tweens.CreateSequence();
    ScrollSequence
        .Append(tweens
                    .To<glm::vec3>([t] { return t->LocalPosition(); },
                                   [t](glm::vec3 p) { t->SetLocalPosition(p); }, glm::vec3(0.f), STEP_SECONDS)
                    .SetSnapping()
                    .SetEase(engine::Ease::InOutCubic))
        .Join(tweens
                  .To<float>([self] { return self && self->Backdrop ? self->Backdrop->Color.a : 0.f; },
                             [self](float a) {
                                 if (self) self->SetBackdropAlpha(a);
                             },
                             BACKDROP_ALPHA, STEP_SECONDS)
                  .SetEase(engine::Ease::InOutCubic))
        .Join(tweens
                  .To<glm::vec3>([t] { return t->LocalScale(); }, [t](glm::vec3 s) { t->SetLocalScale(s); },
                                 glm::vec3(1.f), STEP_SECONDS)
                  .SetEase(engine::Ease::InOutCubic))
        .Join(tweens
                  .To<glm::quat>([t] { return t->LocalRotation(); },
                                 [t](glm::quat q) { t->SetLocalRotation(q); }, glm::quat(1.f, 0.f, 0.f, 0.f),
                                 STEP_SECONDS)
                  .SetEase(engine::Ease::InOutCubic))
        .Append(tweens
                    .To<float>([rect] { return rect ? rect->SizeDelta.x : 0.f; },
                               [rect](float w) {
                                   if (rect) rect->SizeDelta.x = w;
                               },
                               OpenWidth, STEP_SECONDS)
                    .SetSnapping()
                    .SetEase(engine::Ease::InOutCubic))
        .InsertCallback(0.f, [] { AudioRouter::PlayUISound(UIClipsEnum::ParchmentFly); })
        .InsertCallback(STEP_SECONDS, [] { AudioRouter::PlayUISound(UIClipsEnum::ParchmentOpen); });
    // The tweens hold the parchment's transform as a bare pointer, so the sequence is linked to
    // the parchment and must not outlive it.
    ScrollSequence.SetUpdate(true).SetLink(parchment);
}

// The opening in reverse: the parchment goes back to its closed width, then flies off while it
// scales and turns and the backdrop clears. The menu's object stays on until the end, as switching
// it off sooner would hide the motion.
void SkinMenuController::Hide() {
    FinishScroll();
    open = false;
    if (Hider* close = CloseButton.Get()) close->Hide();
    engine::RectTransform* parchment = Parchment.Get();
    engine::Handle<engine::GameObject> menu(&GetGameObject());
    // Nothing to animate: the banner and the menu go at once.
    if (!parchment) {
        HideBannerAd();
        menu->SetActive(false);
        return;
    }
    engine::Transform* t = &parchment->GetTransform();
    engine::Handle<engine::RectTransform> rect(parchment);
    engine::Handle<SkinMenuController> self(this);
    engine::TweenManager& tweens = GetTweens();

    ScrollSequence = tweens.CreateSequence();
    ScrollSequence
        .Append(tweens
                    .To<float>([rect] { return rect ? rect->SizeDelta.x : 0.f; },
                               [rect](float w) {
                                   if (rect) rect->SizeDelta.x = w;
                               },
                               ClosedWidth, STEP_SECONDS)
                    .SetSnapping()
                    .SetEase(engine::Ease::InOutCubic))
        .Append(tweens
                    .To<float>([t] { return t->LocalPosition().y; },
                               [t](float y) {
                                   // Re-read at each update so that just y changes and x and z
                                   // stay as they are.
                                   glm::vec3 p = t->LocalPosition();
                                   t->SetLocalPosition({p.x, y, p.z});
                               },
                               OFF_SCREEN_Y, STEP_SECONDS)
                    .SetSnapping()
                    .SetEase(engine::Ease::InOutCubic))
        .Join(tweens
                  .To<glm::vec3>([t] { return t->LocalScale(); }, [t](glm::vec3 s) { t->SetLocalScale(s); },
                                 glm::vec3(ROLLED_UP_SCALE), STEP_SECONDS)
                  .SetEase(engine::Ease::InOutCubic))
        .Join(tweens
                  .To<glm::quat>([t] { return t->LocalRotation(); },
                                 [t](glm::quat q) { t->SetLocalRotation(q); }, RolledUpTurn(), STEP_SECONDS)
                  .SetEase(engine::Ease::InOutCubic))
        .Join(tweens
                  .To<float>([self] { return self && self->Backdrop ? self->Backdrop->Color.a : 0.f; },
                             [self](float a) {
                                 if (self) self->SetBackdropAlpha(a);
                             },
                             0.f, STEP_SECONDS)
                  .SetEase(engine::Ease::InOutCubic))
        .InsertCallback(0.f, [] { AudioRouter::PlayUISound(UIClipsEnum::ParchmentClose); })
        .InsertCallback(STEP_SECONDS, [] { AudioRouter::PlayUISound(UIClipsEnum::ParchmentFly); })
        .AppendCallback([self, menu] {
            if (self) self->HideBannerAd();
            if (menu) menu->SetActive(false);
        });
    ScrollSequence.SetUpdate(true).SetLink(parchment);
}

// Returns false when the service refuses to combine the cards; by then a running scroll has been
// finished, but nothing else has changed here. True means the unlock is stored, not that the
// animation is over.
bool SkinMenuController::Claim(MagicMissileSkinsEnum skin, std::function<void()> callback) {
    FinishScroll();
    // The unlock is stored before any of the celebration plays.
    if (!_playerService->CombineSkinCardFragments(skin)) return false;

    // Collected afresh for this claim, inactive ones included, since FireSpark looks for sparks
    // that are switched off.
    sparks.clear();
    if (engine::GameObject* holder = ClaimProjectileEffectHolder.Get())
        for (DecorativeProjectile* spark : holder->GetComponentsInChildren<DecorativeProjectile>(true))
            sparks.emplace_back(spark);
    // Drops the fraction left over from the previous claim.
    sparkCounter = 0.f;

    SkinCard* card = CardFor(skin);
    engine::GameObject* claimCard = ClaimCard.Get();
    if (!claimCard) {
        if (card) card->FillView();
        if (callback) callback();
        return true;
    }

    // Dressed as the card, standing where its frame is.
    if (engine::Image* icon = ClaimCardIcon.Get()) {
        // Copied from the card rather than looked up, since the card may be showing the template's
        // icon where the skin has no sprite of its own.
        if (card && card->Icon) icon->Sprite = card->Icon->Sprite;
        icon->Shine = false;
        icon->Material = DisabledMaterial;
    }
    if (engine::Image* frame = ClaimCardFrame.Get()) frame->Material = DisabledMaterial;
    if (engine::Text* name = ClaimCardDescriptionText.Get())
        name->Value = _skinStore->GetSkin(skin).DisplayName;
    engine::Transform* t = &claimCard->GetTransform();
    auto* claimRect = claimCard->GetComponent<engine::RectTransform>();
    engine::Transform* parent = t->Parent();
    auto* parentRect = parent ? parent->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    engine::RectTransform* frameRect =
        card && card->Frame ? card->Frame->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    // The frame may sit under a different parent, so its place is converted into the claim card's
    // own anchored space. If a piece is missing the card starts at zero, the point it comes
    // forward to.
    claimOrigin = frameRect && claimRect && parentRect
                      ? AnchoredPositionOf(*frameRect, *parentRect, claimRect->AnchorMin)
                      : glm::vec3(0.f);
    t->SetLocalPosition(claimOrigin);
    t->SetLocalScale(glm::vec3(1.f));
    claimCard->SetActive(true);

    engine::Handle<SkinMenuController> self(this);
    engine::Handle<engine::GameObject> claimObject(claimCard);
    engine::Handle<engine::Image> shadow = ClaimShadow;
    engine::Handle<engine::Image> shine = ClaimCardShine;
    engine::Handle<SkinCard> claimed(card);
    engine::TweenManager& tweens = GetTweens();
    // The helper may take tweens by reference because it is called just within Claim; the inner
    // lambdas outlive the call and so copy the image handle.
    auto alphaTween = [&tweens](engine::Handle<engine::Image> image, float to, float seconds) {
        return tweens.To<float>([image] { return image ? image->Color.a : 0.f; },
                                [image](float a) {
                                    if (image) image->Color.a = a;
                                },
                                to, seconds);
    };
    glm::vec3 origin = claimOrigin;
    // With S for STEP_SECONDS: the shadow fades in from 0 to S, the card comes forward until 2S,
    // the shine grows until 2S + 1.2, where the card is lit, and the return starts at 3S + 2.2 and
    // ends at 4S + 2.2.
    const float forward = 2.f * STEP_SECONDS;
    const float lit = forward + SHINE_UP_SECONDS;
    const float back = lit + STEP_SECONDS + WAIT_SECONDS;

    ScrollSequence = tweens.CreateSequence();
    ScrollSequence
        .InsertCallback(0.f,
                        [shadow, shine] {
                            if (shadow) shadow->GetGameObject().SetActive(true);
                            if (shine) {
                                shine->GetGameObject().SetActive(true);
                                // Transparent white, so the shine's first fade starts from nothing
                                // even after an earlier claim.
                                shine->Color = {1.f, 1.f, 1.f, 0.f};
                            }
                        })
        .Insert(0.f, alphaTween(shadow, CLAIM_SHADOW_ALPHA, STEP_SECONDS).SetEase(engine::Ease::InOutCubic))
        .Insert(STEP_SECONDS, tweens
                                  .Float(0.f, 1.f, STEP_SECONDS,
                                         [t, origin](float v) {
                                             // k climbs from 0 past 1 and settles at 1, so the
                                             // card slides from origin to zero and scales to
                                             // CLAIM_CARD_SCALE, overshooting on the way. The
                                             // curve is computed here, which is why the tween
                                             // itself is linear.
                                             float k = OutBack(v, CLAIM_OVERSHOOT);
                                             t->SetLocalPosition(origin * (1.f - k));
                                             t->SetLocalScale(glm::vec3(1.f + (CLAIM_CARD_SCALE - 1.f) * k));
                                         })
                                  .SetEase(engine::Ease::Linear))
        .Insert(forward, alphaTween(shine, 1.f, SHINE_UP_SECONDS).SetEase(engine::Ease::InCubic))
        .InsertCallback(lit,
                        [self, claimed, claimObject] {
                            if (claimed) claimed->FillView();
                            if (!self) return;
                            if (engine::Image* icon = self->ClaimCardIcon.Get()) {
                                icon->Shine = true;
                                icon->Material = engine::UIMaterialEnum::Normal;
                            }
                            if (engine::Image* frame = self->ClaimCardFrame.Get())
                                frame->Material = engine::UIMaterialEnum::Normal;
                            if (engine::ParticleSystem* burst = self->ExplosionParticle.Get())
                                burst->Play(true);
                            if (claimObject) {
                                engine::Transform* ct = &claimObject->GetTransform();
                                // Both shakes write the card's position, so an older one is
                                // finished before this one starts from the resting place.
                                if (self->hitShake.IsActive()) self->hitShake.Complete();
                                if (self->claimShake.IsActive()) self->claimShake.Complete();
                                self->claimShake =
                                    self->GetTweens()
                                        .Shake([ct] { return ct->LocalPosition(); },
                                               [ct](glm::vec3 p) { ct->SetLocalPosition(p); },
                                               CLAIM_SHAKE_SECONDS, glm::vec3(CLAIM_SHAKE_STRENGTH), 10, 90.f,
                                               false, false)
                                        .SetEase(engine::Ease::OutCubic)
                                        .SetUpdate(true)
                                        .SetLink(claimObject.Get());
                            }
                            AudioRouter::PlayUISound(UIClipsEnum::Upgrade);
                        })
        .Insert(lit, alphaTween(shine, 0.f, STEP_SECONDS).SetEase(engine::Ease::OutCubic))
        .InsertCallback(back,
                        [self] {
                            // The return must start from where the card rests, not mid-shake.
                            if (self && self->claimShake.IsActive()) self->claimShake.Complete();
                            if (self && self->hitShake.IsActive()) self->hitShake.Complete();
                        })
        .Insert(back, tweens
                          .To<glm::vec3>([t] { return t->LocalPosition(); },
                                         [t](glm::vec3 p) { t->SetLocalPosition(p); }, origin, STEP_SECONDS)
                          .SetEase(engine::Ease::InCubic))
        .Insert(back,
                tweens
                    .To<glm::vec3>([t] { return t->LocalScale(); }, [t](glm::vec3 s) { t->SetLocalScale(s); },
                                   glm::vec3(1.f), STEP_SECONDS)
                    .SetEase(engine::Ease::InCubic))
        .Insert(back, alphaTween(shadow, 0.f, STEP_SECONDS).SetEase(engine::Ease::InCubic));
    // Sparks begin as the card starts to come forward. The last possible landing is at
    // STEP_SECONDS + 2.5, ahead of the return at 3 * STEP_SECONDS + 2.2 as long as a step lasts
    // more than 0.15 seconds; mind this when changing the times.
    InsertSparks(STEP_SECONDS);
    ScrollSequence.AppendCallback([claimObject, shadow, callback = std::move(callback)] {
        if (claimObject) claimObject->SetActive(false);
        if (shadow) shadow->GetGameObject().SetActive(false);
        if (callback) callback();
    });
    // Bound to the claim card because the tweens hold its transform as a bare pointer.
    ScrollSequence.SetUpdate(true).SetLink(claimCard);
    return true;
}

// Adds to the sequence being built, so Claim has to create ScrollSequence and reset sparkCounter
// before calling this.
void SkinMenuController::InsertSparks(float at) {
    engine::Handle<SkinMenuController> self(this);
    ScrollSequence.Insert(at, GetTweens()
                                  .Float(0.f, 1.f, SPARK_PHASE_SECONDS,
                                         [self](float v) {
                                             if (!self) return;
                                             // More sparks as the value grows; fewer frames, fewer sparks.
                                             self->sparkCounter += v;
                                             // v is at most 1 and the counter was below 1, so one
                                             // update fires at most one spark. With v near 0.4 the
                                             // counter goes 0.4, 0.8, 1.2: the third update fires
                                             // and 0.2 carries over.
                                             if (self->sparkCounter < 1.f) return;
                                             self->sparkCounter -= 1.f;
                                             self->FireSpark();
                                         })
                                  .SetEase(engine::Ease::OutQuad));
}

void SkinMenuController::FireSpark() {
    DecorativeProjectile* spark = nullptr;
    // An inactive object marks a free spark; a handle that has expired is skipped.
    for (const auto& candidate : sparks)
        if (candidate && !candidate->GetGameObject().ActiveSelf()) {
            spark = candidate.Get();
            break;
        }
    engine::GameObject* claimCard = ClaimCard.Get();
    if (!spark || !claimCard) return;  // every spark busy: skipped, not queued

    // The start is drawn up to one screen width or height to either side of the holder's origin.
    // The target divides the same numbers down, so hits scatter within 1 unit sideways and 2 up or
    // down around the card: at width 1000, x = 500 lands 0.5 to the right.
    int width = GetWorld().ScreenWidth();
    int height = GetWorld().ScreenHeight();
    engine::Random& random = GetRandom();
    float x = static_cast<float>(random.Range(-width, width));
    float y = static_cast<float>(random.Range(-height, height));
    engine::Transform* st = &spark->GetTransform();
    st->SetLocalPosition({x, y, 0.f});
    spark->Launch();

    // The holder lies over the claim card's parent: both share one local space.
    glm::vec3 target = claimCard->GetTransform().LocalPosition() +
                       glm::vec3(x / static_cast<float>(width), 2.f * y / static_cast<float>(height), -0.1f);
    engine::Handle<DecorativeProjectile> flying(spark);
    engine::Handle<SkinMenuController> self(this);
    // A tween of its own, not part of ScrollSequence: finishing the claim early does not finish a
    // spark in flight.
    GetTweens()
        .To<glm::vec3>([st] { return st->LocalPosition(); }, [st](glm::vec3 p) { st->SetLocalPosition(p); },
                       target, SPARK_FLIGHT_SECONDS)
        .SetEase(engine::Ease::InCubic)
        .SetUpdate(true)
        .SetLink(&spark->GetGameObject())
        .OnComplete([flying, self] {
            if (flying) flying->Explode();
            // The spark has exploded either way; from here on the menu's own members are needed.
            if (!self) return;
            // Shakes on one position must not overlap, or the card would drift.
            if (engine::GameObject* card = self->ClaimCard.Get(); card && !self->claimShake.IsActive()) {
                engine::Transform* ct = &card->GetTransform();
                // Two sparks can land close together; the earlier jolt is finished so the new one
                // starts from the resting position.
                if (self->hitShake.IsActive()) self->hitShake.Complete();
                self->hitShake = self->GetTweens()
                                     .Shake([ct] { return ct->LocalPosition(); },
                                            [ct](glm::vec3 p) { ct->SetLocalPosition(p); }, HIT_SHAKE_SECONDS,
                                            glm::vec3(HIT_SHAKE_STRENGTH), 10, 90.f, false, false)
                                     .SetEase(engine::Ease::OutCubic)
                                     .SetUpdate(true)
                                     .SetLink(card);
            }
            // Outside the test above, so a hit sounds even when the card does not shake for it.
            AudioRouter::PlayUISound(UIClipsEnum::SkinCardHit, 0.f, SPARK_SOUND_VOLUME);
        });
}

// Called on both ways out of Hide, with or without a parchment.
void SkinMenuController::HideBannerAd() {
    if (AdMobController* adMob = AdMob.Get()) adMob->HideBanner();
}

}  // namespace velmora

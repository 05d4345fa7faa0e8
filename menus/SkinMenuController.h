#pragma once
// The skin menu: a parchment that flies in rolled up and unrolls, holding one
// SkinCard per skin of the catalogue. Claiming a complete set unlocks the skin
// at once and then celebrates it: the card comes forward, sparks fly into it and
// it lights up. Every tween runs on real time, and only one open, close or claim
// sequence runs: a new one finishes the previous at once, callbacks included.
// The menu changes the profile only through CombineSkinCardFragments and
// SetMagicMissileSkin.
#include <functional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "profile/MagicMissileSkinsEnum.h"

namespace engine {
class Container;
class ParticleSystem;
class RectTransform;
}  // namespace engine

namespace velmora {

class AdMobController;
class DecorativeProjectile;
class GameEventBus;
class Hider;
class PlayerService;
class SkinCard;
class SkinStore;
struct MagicMissileSkinChangedEvent;

class SkinMenuController : public engine::Component {
public:
    static constexpr float STEP_SECONDS = 0.5f;
    static constexpr float OFF_SCREEN_Y = 1080.f;  // the parchment's y while rolled up and away
    static constexpr float ROLLED_UP_SCALE = 2.f;
    static constexpr float ROLLED_UP_TURN = 90.f;  // degrees about z
    static constexpr float BACKDROP_ALPHA = 0.75f;
    static constexpr float CLAIM_SHADOW_ALPHA = 0.75f;
    static constexpr float CLAIM_CARD_SCALE = 1.25f;
    static constexpr float CLAIM_OVERSHOOT = 1.1f;
    static constexpr float SPARK_SOUND_VOLUME = 0.2f;

    engine::Handle<engine::GameObject> CardHolder;
    engine::Handle<AdMobController> AdMob;  // the banner ad is hidden when the menu closes
    engine::Handle<Hider> CloseButton;
    engine::Handle<engine::RectTransform> Parchment;
    engine::Handle<engine::Image> Backdrop;  // the menu's own veil over the game
    engine::Template CardTemplate;           // a SkinCard, copied once per skin
    engine::Handle<engine::Image> ClaimShadow;
    engine::Handle<engine::GameObject> ClaimCard;
    engine::Handle<engine::Text> ClaimCardDescriptionText;
    engine::Handle<engine::Image> ClaimCardIcon;
    engine::Handle<engine::Image> ClaimCardFrame;
    engine::Handle<engine::Image> ClaimCardShine;
    engine::Handle<engine::GameObject> ClaimProjectileEffectHolder;  // idle DecorativeProjectiles
    engine::UIMaterialEnum DisabledMaterial = engine::UIMaterialEnum::Disabled;
    engine::Handle<engine::ParticleSystem> ExplosionParticle;
    engine::Handle<engine::Text> HintText;  // a word of what a locked card needs
    float ClosedWidth = 400.f;
    float OpenWidth = 1920.f;
    // The cards' grid in CardHolder: rows centred, filled left to right from the top.
    int CardsPerRow = 8;
    glm::vec2 CardSpacing{220.f, 280.f};

    // Run-time state: the cards in catalogue order, and the running sequence.
    std::vector<std::pair<MagicMissileSkinsEnum, engine::Handle<SkinCard>>> MagicMissileSkinCards;
    engine::Sequence ScrollSequence;

    void Inject(engine::Container& c) override;
    // The first activation creates the cards.
    void Start() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    // The rolled-up pose, then every card refilled.
    void FillView();
    void FillCardView();
    // Unlocks a complete set and celebrates it; `callback` (may be empty) runs at the end.
    // Refused (false, nothing played) when the profile does not unlock the skin.
    bool Claim(MagicMissileSkinsEnum skin, std::function<void()> callback);

    // Says `hint` on the parchment until the menu opens again ("" clears it).
    void ShowHint(const std::string& hint);

    // The card made for `skin`, or nullptr.
    SkinCard* CardFor(MagicMissileSkinsEnum skin) const;
    bool IsOpen() const { return open; }

private:
    void HideBannerAd();
    void CreateCards();
    // Where card `index` of `count` sits in CardHolder.
    glm::vec3 GridPosition(int index, int count) const;
    void OnSkinChanged(MagicMissileSkinChangedEvent& e);
    void FinishScroll();
    void SetBackdropAlpha(float alpha);
    // Adds the claim's sparks, from `at` seconds of the sequence.
    void InsertSparks(float at);
    void FireSpark();

    PlayerService* _playerService = nullptr;
    GameEventBus* _eventBus = nullptr;
    engine::Container* _container = nullptr;
    SkinStore* _skinStore = nullptr;

    bool cardsCreated = false;
    bool subscribed = false;
    bool open = false;
    std::vector<engine::Handle<DecorativeProjectile>> sparks;
    float sparkCounter = 0.f;
    engine::Tween claimShake, hitShake;
    glm::vec3 claimOrigin{0.f};  // the claimed card's frame, in the claim card's parent space
};

}  // namespace velmora

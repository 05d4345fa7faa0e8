#pragma once
// The upgrade menu: a parchment that flies in and unrolls over the main menu,
// with the player's gold, a spell card per spell on pages that arrows switch,
// and the crystal panel (maximum health and crystal card fragments). It buys
// spell and health levels and combines fragments through PlayerService, and
// plays the level-up and combine effects. Every tween runs on real time.
//
// Its prompt offers gold for a rewarded video through the scene's AdsController;
// only a video watched to its end pays.
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "ads/VideoAdNetwork.h"
#include "core/SkillEnum.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "menus/UpgradeMenuTabEnum.h"

namespace engine {
class KeyValueStore;
class ParticleSystem;
class RectTransform;
}  // namespace engine

namespace velmora {

class AdsController;
class GameEventBus;
class Hider;
class PlayerService;
class SpellCard;
struct GoldGainedEvent;
struct GoldSpentEvent;

class UpgradeMenuController : public engine::Component {
public:
    static constexpr float SCROLL_SECONDS = 0.5f;
    static constexpr float PARCHMENT_OFF_Y = 1080.f;  // anchored y of the rolled-up pose
    static constexpr float BACKDROP_ALPHA = 0.75f;
    static constexpr float CARD_SHOW_STEP = 0.25f;

    engine::Handle<Hider> CloseButton;
    engine::Handle<engine::RectTransform> Parchment;
    std::vector<engine::Handle<engine::GameObject>> Tabs;
    std::vector<engine::Handle<SpellCard>> SpellCards;  // card i shows spell i
    engine::Handle<engine::Text> PlayerGold;
    engine::Handle<engine::GameObject> LeftButton, RightButton;
    engine::Handle<engine::Text> CurrentHealthText, NextHealthText, HealthUpgradeCostText;
    engine::Handle<engine::Image> HealthUpgradeButton;
    engine::Handle<engine::GameObject> HealthUpgradeArrows;
    engine::Handle<engine::Text> CrystalLevelText;
    engine::Handle<engine::Image> CrystalCard;
    engine::Handle<engine::GameObject> CrystalHealthUpgradeHolder, CrystalCardCountHolder,
        CrystalCombineHolder;
    engine::Handle<engine::GameObject> CrystalCombineButton, CrystalCombineBonus, CrystalCombineInstructions;
    engine::Handle<engine::Text> CrystalCombineCountText;
    engine::Handle<engine::ParticleSystem> CrystalUpgradeBurstParticles, CrystalUpgradeShine,
        CrystalUpgradeLevelShine, CrystalFragmentShine;
    engine::Handle<engine::GameObject> CombineAnimationHolder;
    engine::Handle<engine::Image> CombineOverlay;
    engine::Handle<engine::GameObject> CombineCardHolder;
    engine::Handle<engine::ParticleSystem> CombineAnimationBurstParticles;
    engine::Handle<engine::GameObject> RewardedVideoPrompt;  // carries a Hider
    engine::UIMaterialEnum DisabledMaterial = engine::UIMaterialEnum::Disabled;
    float ClosedWidth = 400.f;
    float OpenWidth = 1920.f;
    engine::Handle<engine::Component> AudioController;  // the game's volume control (IGameVolume)
    engine::Handle<AdsController> Ads;

    UpgradeMenuTabEnum Tab = UpgradeMenuTabEnum::Spells1;
    engine::Sequence ScrollSequence;
    engine::Sequence ShowCrystalSequence;
    engine::Sequence CombineSequence;

    void Inject(engine::Container& c) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void FillView();
    void Show();
    void Hide();
    void UpdateView();
    void GenerateSkillButtons();
    void FillCrystalView();
    void UpdateGold();
    void PressLeftButton() { SwitchContents(-1); }
    void PressRightButton() { SwitchContents(1); }
    void SwitchContents(int dir);
    void UpdateTabVisibility();
    void EstablishArrows();
    void FinishPresentSequence();

    void PurchaseSpellUpgrade(SkillEnum skill);
    void CombineSpellCardFragments(SkillEnum skill);
    void PurchaseCrystalUpgrade();
    void CombineCrystalCardFragments();

    void ShowCrystal();
    void HideCrystal();
    void PlayCrystalUpgradeEffect(std::function<void()> callback);
    void StopCrystalUpgradeEffect();
    void PlayCombineEffect(engine::GameObject* card, engine::Handle<engine::ParticleSystem> fragmentShine);

    // Stored "TopGold", 20 when absent.
    int TopGold() const;
    // What a finished video pays: at least ten gold per stage reached.
    int AdRewardGold() const;
    void ShowRewardedVideoPrompt();
    void PlayRewardedVideoPrompt();
    void RewardedVideoResult(ShowResultEnum showResult);
    void HideRewardedVideoPrompt();

private:
    void OnGoldChanged(GoldGainedEvent&);
    void OnGoldSpent(GoldSpentEvent&);
    void StopAllEffects();
    void SetArrowsActive(bool active);
    engine::Tween WidthTo(float width);
    engine::Image* Backdrop() const;
    int TabCount() const { return static_cast<int>(Tabs.size()); }

    PlayerService* _playerService = nullptr;
    GameEventBus* _eventBus = nullptr;
    engine::KeyValueStore* _store = nullptr;
};

}  // namespace velmora

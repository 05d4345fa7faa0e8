#pragma once
// The end-of-stage screen. After the victory or defeat banner it slides in two
// panels and counts up the share of enemies defeated, the crystal health left,
// and the gold and mana gained. Its claim button leads to the chest choice: the
// chests captured in the stage drop onto a small 3D stage, the player taps one,
// the others vanish, and the chosen one opens and shows what it gave.
// Everything here runs on real time: the world stays in slow motion behind it.
//
//   Show -> rows counting, claim (and the video offer) -> ShowChests -> chest
//   choice -> OnChestClicked -> ShowGoldSummary / ShowManaSummary /
//   ShowContinueButton -> continue (the scene's binding leaves the screen)
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Button;
class Camera;
class Canvas;
class Container;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine

namespace velmora {

class AdMobController;
class AdsController;
class PlayerService;
class UIChest;

class GameOverSummaryScript : public engine::Component, public engine::IPointerDownHandler {
public:
    template <class T>
    using Ref = engine::Handle<T>;
    using GO = engine::Handle<engine::GameObject>;

    // The layout's own units.
    static constexpr float BANNER_SCALE = 0.6f;
    static constexpr float BANNER_Y = 215.f;
    static constexpr float PANEL_HEIGHT = 200.f;
    static constexpr float CHEST_SPACING = 2.3f;
    static constexpr float CHEST_DROP_HEIGHT = 10.f;
    static constexpr float CHOSEN_CHEST_Z = -3.f;
    static constexpr float OTHER_CHEST_Z = 3.f;
    static constexpr float OUT_BACK_OVERSHOOT = 1.1f;
    static constexpr float COUNT_SECONDS = 1.f;

    Ref<AdsController> Ads;
    Ref<AdMobController> AdMob;
    Ref<engine::Component> GameController;  // the game flow (IGameFlow): the stage's enemy count
    GO VictoryAnimation, DefeatAnimation;
    GO CreaturesDefeated;
    Ref<engine::Text> CreaturesDefeatedText;
    GO CrystalHealthRemaining;
    Ref<engine::Text> CrystalHealthRemainingText;
    GO GoldGained;
    Ref<engine::Text> GoldGainedText;
    GO ManaGained;
    Ref<engine::Text> ManaGainedText;
    Ref<engine::RectTransform> Panel, Panel2;
    Ref<engine::Text> RewardsText;
    Ref<engine::ParticleSystem> GoldParticles, ManaParticles;
    GO RewardMultiplierIconGold, RewardMultiplierIconMana;
    Ref<engine::Image> GoldGlow, ManaGlow;
    Ref<engine::Text> ChestChoiceText;
    Ref<engine::Camera> UI3DCamera;
    GO ChestHolder3D;
    GO ContinueButton;
    Ref<UIChest> SelectedChest;
    Ref<engine::Canvas> OverOverUICanvas;
    GO ChestSummary;
    Ref<engine::Image> ChestSummaryBackground;
    GO ChestSummaryGoldHolder;
    Ref<engine::Text> ChestSummaryGoldText;
    GO ChestSummaryManaHolder;
    Ref<engine::Text> ChestSummaryManaText;
    Ref<engine::Button> ClaimButton;
    GO AdButton;
    // Invoked when the summary has finished appearing.
    std::function<void()> Callback;

    void Inject(engine::Container& container) override;

    // Opens the screen with the stage's kills, gold and mana.
    void Show(int creaturesDefeated, int goldGained, int manaGained, bool won);
    // Resets the screen to its closed pose.
    void Init();
    // The doubled figures after a rewarded video was watched (the gold itself is credited elsewhere).
    void PlayAfterSeenAd(int totalGoldGained, int totalManaGained);
    // The chest choice: the captured chests drop onto the 3D stage.
    void ShowChests();
    // A tap on the screen: the chest under the pointer, when chests may be chosen.
    void ClickChest();
    // The same at the screen point that was pressed (the finger's own, by touch).
    void ClickChest(glm::vec2 screenPosition);
    void OnChestClicked(UIChest& clickedChest);
    // The result box of an opened chest.
    void ShowGoldSummary(int gold);
    void ShowManaSummary(int mana);
    void ShowContinueButton();
    void PlayAfter();
    // Finishes what the screen is still showing, then switches it off with its chest result box.
    void Close();

    // Taps anywhere on the screen come here (the summary's root takes them).
    void OnPointerDown(const engine::PointerEventData& data) override;

    bool CanClickChests() const { return canClickChests; }
    bool IsShowing() const { return ShowSequence.IsActive(); }
    // The whole percentage a count shows: at least 1 for anything above 0, and
    // never 100 after a lost stage.
    static int Percentage(float value, float total, bool won);

private:
    // A count from 0 on real time; `onChange` runs whenever the counted value moves.
    void StartCount(float target, std::function<void(float)> show, std::function<void()> onChange,
                    bool wholeNumbers);
    void ShowChestSummary(GO shownHolder, GO hiddenHolder, Ref<engine::Text> text, int amount);

    PlayerService* _playerService = nullptr;
    bool canClickChests = false;
    engine::Sequence ShowSequence;
    std::vector<engine::Tween> counts;
};

}  // namespace velmora

/*
 * Gathers the references through which the game flow reaches its scene: live objects and
 * components as handles, things still to be spawned as templates held by value. There are no
 * methods and the fields are public, so a user picks a field and works on the object behind it
 * directly. A handle can read empty, so it has to be tested before use.
 */
#pragma once
// Every interface element and template the game flow uses, set by the scene.
// No behaviour and no state of its own (the selected spell is the spell caster's).
#include <array>
#include <vector>

#include "core/SkillEnum.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"

namespace engine {
// Naming these types is enough for the handles below; code that calls into one of them has to
// include its full header itself.
class Image;
class Text;
class Button;
class RectTransform;
class ParticleSystem;
}  // namespace engine

namespace velmora {

class UIChestSlot;
class LoadingScreenScript;
class DefeatAnimationScript;
class VictoryAnimationScript;
class StageStartAnimationScript;
class WaveAnimationScript;
class GameOverSummaryScript;
class AdsTargetingConsentPopup;
class ShareGamePopup;

class UIHolder : public engine::Component {
public:
    template <class T>
    using Ref = engine::Handle<T>;
    using GO = engine::Handle<engine::GameObject>;

    GO GoldHolder, CoinIcon;
    Ref<engine::Text> GoldText, WaveText, InstructionText;
    GO CrystalIcon, Joystick;
    Ref<engine::Image> HealthBar;
    GO ManaBarHolder;
    Ref<engine::Image> ManaBar, ManaBall;
    // Parallel arrays with one slot per spell, sized by SKILL_COUNT, so a larger count lengthens
    // all four and leaves new slots for the scene to fill.
    std::array<Ref<engine::Image>, SKILL_COUNT> SkillSelects, SkillSelects2, SkillCooldowns, SkillLocks;
    std::vector<Ref<UIChestSlot>> ChestSlots;
    std::vector<GO> ActivateOnPause, DeactivateOnPause;
    Ref<engine::Image> PauseOverlay;
    Ref<engine::Button> PauseButton;
    Ref<LoadingScreenScript> LoadingScreen;
    GO MainMenu, ChangeSceneButtonGO;
    Ref<engine::Text> NewGameText;
    std::vector<GO> ActivateOnFirstMenuEnter, ActivateOnGameStart;
    GO Cameras, InGameUI, VictoryRestartButton;
    Ref<engine::ParticleSystem> MagicSpearShotPreviewParticles;
    GO StageHolder;
    // The size is fixed, so an index must stay within 0 to 9.
    std::array<engine::Template, 10> StageNumbers;
    GO StageNumberHolder;
    Ref<engine::Image> SoundToggle, MusicToggle, MainMenuSoundToggle, MainMenuMusicToggle;
    Ref<engine::RectTransform> MainMenuAdsToggle;
    engine::Template FireballTemplate;
    std::vector<engine::Template> MagicMissileTemplates;  // indexed by MagicMissileSkinsEnum
    engine::Template MagicSpearTemplate, BoltFallTemplate, GroundTraceProjectileTemplate;
    engine::Template CoinTemplate, ManaBallTemplate;
    engine::Template SkinCardTemplate, SkillCardTemplate, ChestCoinTemplate, ChestManaBallTemplate;
    GO CollisionPredictorTarget, FireballDecal;
    Ref<DefeatAnimationScript> DefeatAnimation;
    Ref<VictoryAnimationScript> VictoryAnimation;
    Ref<StageStartAnimationScript> StageStartAnimation;
    Ref<WaveAnimationScript> WaveAnimation;
    // The member has the same name as its type, so the type is written with its namespace. The two
    // popups below do the same.
    Ref<velmora::GameOverSummaryScript> GameOverSummaryScript;
    Ref<velmora::AdsTargetingConsentPopup> AdsTargetingConsentPopup;
    Ref<velmora::ShareGamePopup> ShareGamePopup;
};

}  // namespace velmora

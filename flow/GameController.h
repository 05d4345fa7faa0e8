#pragma once
// The one component of the gameplay scene that owns the game flow: it holds the
// references to every other part of the scene, the tallies of the stage in
// progress, and the operations of the menus, HUD, stage outcome, chests,
// sharing and spells. Its implementation is spread over one file per concern:
//   GameController.cpp          injection, subscriptions, its parts' wiring, missile skin
//   GameControllerBoot.cpp      start-up, loading jobs, anchors, environment switch
//   GameControllerMenus.cpp     menus, stage start, pause, time scale
//   GameControllerHud.cpp       the HUD and its event handlers (the gold counter is loot/StageGoldCounter)
//   GameControllerOutcome.cpp   kills (their rewards are loot/KillReward), victory, defeat, restarts
//   GameControllerChests.cpp    chests gained in a stage and opened in the summary
//   GameControllerDevKeys.cpp   the development keys
//   GameControllerSpells.cpp    the spell members, forwarded to its SpellCaster
//   GameControllerParts.cpp     its narrow face for the scene builders and the program (FlowParts.h)
//   GameControllerSharing.cpp   sharing, night unlock, consent, contact links, summary video
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/GameScenes.h"
#include "core/IGameFlow.h"
#include "core/IPointerReceiver.h"
#include "core/PoolTypeEnum.h"
#include "core/SkillEnum.h"
#include "core/UIClipsEnum.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"
#include "flow/FlowStoreKeys.h"

namespace engine {
class Camera;
class Container;
class Template;
struct AsyncOperation;
}  // namespace engine

namespace velmora {

class UIHolder;
class CrystalController;
class AudioController;
class EnemyManager;
class AdsController;
class AdMobController;
class UpgradeMenuController;
class SkinMenuController;
class ContactMenuController;
class GameEventBus;
class PlayerService;
class ObjectPool;
class SkinStore;
class ProjectileScript;
class SpellCaster;
class KillReward;
class StageGoldCounter;
class CameraRotationController;
enum class ShowResultEnum;

struct PlayerDamagedEvent;
struct PlayerHealedEvent;
struct GoldGainedEvent;
struct GoldSpentEvent;
struct SkillUnlockedEvent;
struct PlayerDefeatedEvent;
struct MaxHpUpgradedEvent;
struct WaveCommencedEvent;
struct StageDefeatedEvent;
struct CreatureKilledEvent;
struct ChestOpenedEvent;
struct MagicMissileSkinChangedEvent;
struct ManaChangedEvent;
struct ChestGainedEvent;

class GameController : public engine::Component, public IPointerReceiver, public IGameFlow {
    // The spells' selection, rests, aim and casts, what a kill pays, and the stage's
    // gold with its counter (first: the fields below that refer into them).
    std::unique_ptr<SpellCaster> spellCaster;
    std::unique_ptr<KillReward> killReward;
    std::unique_ptr<StageGoldCounter> goldCounter;

public:
    GameController();
    ~GameController() override;
    static constexpr float MANA_DROP_CHANCE = 5.f;
    // The store keys the boot reads (written by the environment switch, sharing and consent).
    static constexpr const char* SELECTED_SCENE_KEY = flow_keys::SELECTED_SCENE;
    static constexpr const char* GAME_SHARED_KEY = flow_keys::GAME_SHARED;
    static constexpr const char* ADS_CONSENT_KEY = flow_keys::ADS_CONSENT;
    static constexpr const char* GAMEPLAY_SCENE = GameScenes::GAMEPLAY_SCENE;
    static constexpr const char* CRYSTAL_OBJECT_NAME = "Hub_Crystal";
    // Shares after which the stored environment is honoured.
    static constexpr int SHARES_TO_UNLOCK_NIGHT = 5;
    static constexpr int DAY_ENVIRONMENT = GameScenes::DAY_BUILD_INDEX;
    static constexpr int NIGHT_ENVIRONMENT = GameScenes::NIGHT_BUILD_INDEX;
    // Depth in front of the main camera at which the coin, mana and chest anchors sit.
    static constexpr float ANCHOR_DEPTH = 12.f;
    // Anchored x of the consent switch knob when consent is given, and its negation when not.
    static constexpr float CONSENT_KNOB_X = 50.f;

    // Set by the scene.
    engine::Handle<UIHolder> UI;
    engine::Handle<engine::GameObject> MainCameraHolder;
    engine::Handle<CrystalController> Crystal;  // found at boot
    engine::Handle<velmora::AudioController> AudioController;
    engine::Handle<velmora::EnemyManager> EnemyManager;
    engine::Handle<AdsController> AdController;
    engine::Handle<velmora::AdMobController> AdMobController;
    engine::Handle<velmora::UpgradeMenuController> UpgradeMenuController;
    engine::Handle<velmora::SkinMenuController> SkinMenuController;
    engine::Handle<velmora::ContactMenuController> ContactMenuController;
    engine::Handle<engine::Camera> MainCamera;  // found at boot
    engine::Handle<engine::Camera> UI3DCamera;
    engine::Handle<engine::GameObject> PoolObjectsHolder;
    engine::Handle<engine::GameObject> SunlightParticles;

    // Run-time state.
    glm::vec3 BaseCameraPosition{0.f};
    glm::vec3 BaseCameraRotation{0.f};
    // The spells' state, kept by the caster (Spells()).
    engine::Handle<engine::GameObject>& CurrentFireball;
    std::optional<int>& GrabberId;
    glm::vec3& LastGrabberPosition;
    bool& HoldingProjectile;
    bool GameOvered = false;
    bool StartingGame = false;
    // The anchors the coins and mana balls fly to, kept by the kill reward.
    engine::Handle<engine::GameObject>& CameraCoinHolder;
    engine::Handle<engine::GameObject>& CameraManaHolder;
    std::vector<engine::Handle<engine::GameObject>> CameraChestHolders;
    engine::Tween& GoldHolderTween;  // the gold counter's punch, kept by the counter
    engine::Tween HealthHolderTween, HealthBarTween, HealthBarColorTween, ManaBarTween, WaveTextTween;
    engine::Sequence& LightningSequence;
    std::array<bool, SKILL_COUNT>& SkillsAvailable;
    std::vector<std::function<void()>> LoadingJobs;
    // Pending kill throws and chest openings, kept by the kill reward.
    std::vector<engine::Sequence>& DropSequences;
    std::vector<engine::Sequence> ChestSequences;
    engine::Tween TimeTween;
    int CreaturesKilledInStage = 0;
    int& GoldGainedInStage;  // the gold counter's tally
    int ManaGainedInStage = 0;

    void Inject(engine::Container& container) override;
    // Start-up: loading screen, camera, field of view, environment choice, and the
    // asynchronous load of the environment scene (the rest follows when it is in).
    void Start() override;
    // Removes the fourteen event listeners.
    void OnDestroy() override;

    // --- boot (GameControllerBoot.cpp) ---

    // Builds the camera anchors, queues the loading jobs and starts LoadGame.
    void Init();
    // The loading routine: one job per frame under the loading bar, then the menu.
    engine::Routine LoadGame();
    void InitCameraCoinHolder();
    void InitCameraManaHolder();
    void InitCameraChestHolders();
    // Queues the pool warm-up, one job per pooled object.
    void InitPoolProjectiles();
    // Both cameras' vertical field of view from the screen's aspect ratio.
    void AdaptFOVToAspectRatio();
    // After the screen changed size (a window resized, a phone turned): both
    // fields of view again, and the camera anchors onto the HUD's new places.
    void RefitToScreen();
    // The fields of view AdaptFOVToAspectRatio gives for an aspect of width / height.
    static float MainCameraFieldOfView(float aspect) { return 130.f - 30.f * aspect; }
    static float UI3DCameraFieldOfView(float aspect) { return 65.f - 20.f * aspect; }
    // The environment switch (bound to the menu's environment button). Once the
    // night environment is unlocked it swaps day and night and reloads the game.
    void ChangeScene();
    // Asks the application to quit.
    void QuitGame();
    // Build index of the environment scene in use.
    int CurrentEnviroScene() const { return currentEnviroScene; }
    // True once the boot has been stopped by a missing part of the scene.
    bool BootStopped() const { return bootStopped; }

    // --- event handlers (HUD ones in GameControllerHud.cpp, the rest in GameController.cpp) ---
    // The stage's gold counter listens to the profile's gold itself: OnGoldGained
    // and OnGoldSpent forward to it for a caller that holds a record. OnCreatureKilled
    // counts the kill and hands it to the kill reward.

    void OnPlayerDamaged(PlayerDamagedEvent& e);
    void OnPlayerHealed(PlayerHealedEvent& e);
    void OnGoldGained(GoldGainedEvent& e);
    void OnGoldSpent(GoldSpentEvent& e);
    void OnSkillUnlocked(SkillUnlockedEvent& e);
    void OnPlayerDefeated(PlayerDefeatedEvent& e);
    void OnMaxHpUpgraded(MaxHpUpgradedEvent& e);
    void OnWaveCommenced(WaveCommencedEvent& e);
    void OnPlayerWon(StageDefeatedEvent& e);
    void OnCreatureKilled(CreatureKilledEvent& e);
    void OnChestOpened(ChestOpenedEvent& e);
    void OnMagicMissileSkinChanged(MagicMissileSkinChangedEvent& e);
    void OnManaChanged(ManaChangedEvent& e);
    void OnChestGained(ChestGainedEvent& e);

    // --- operations the handlers and the boot call ---

    // The first showing of the main menu at the end of loading (GameControllerMenus.cpp).
    void ShowMenu();
    // The HUD (GameControllerHud.cpp): the stage gold counter ("1 000"), animated or not;
    // the health bar, which marks the stage lost once the health is gone; the mana
    // bar; the wave counter ("2/3"); the locks over the spells not yet bought.
    void UpdateGold(bool animate);
    void UpdatePlayerHealth(bool animate);
    void UpdatePlayerMana(bool animate);
    void UpdateWave(int wave, int maxWaves);
    void UpdateSkillLocks();
    // The victory's mana: 6 at full health, else ceil(Hp x 5 / MaxHp); kept as the stage's tally.
    void AwardPlayerMana();
    // Throws away every pooled magic missile so that the next casts use the selected skin.
    void ReinitializeMagicMissiles();
    // The stage gold as the counter shows it: digits grouped in threes with spaces (HUD).
    static std::string FormatGold(int gold);

    // ---- stage outcome (GameControllerOutcome.cpp) ----

    // Slow motion, the victory emblem, then the summary.
    void DisplayVictory();
    // The defeat emblem, then the summary (the time scale stays as the shatter left it).
    void DisplayGameOver();
    // The summary's way out: back to the menu after a victory, a reload after a defeat.
    void Restart();
    void DefeatRestart();
    void VictoryRestart();
    void DefeatRestartComplete();
    void VictoryRestartComplete();
    engine::Routine VictoryRestartRoutine();
    // Pays and clears what the stage left in play: coins, mana balls, rewards, projectiles, enemies.
    void BetweenGameCleanup();
    void CollectRemainingCoins();
    void CollectRemainingMana();
    void CollectRemainingChests();
    // Set from the outcome's screen until its restart begins: a second claim or
    // continue then does nothing, nor does a second report of the outcome.
    bool AwaitingRestart = false;
    // The kill rewards whose gold is still to come, paid at once by a restart (the kill reward's).
    std::vector<engine::Sequence>& GoldCreditSequences;

    // ---- chests (GameControllerChests.cpp) ----

    // Empties the HUD slots and the profile's chests (stage start).
    void ResetChests();
    // The summary's claim: the chest choice, or the restart when there is nothing to open.
    void ClaimChests();
    // A gold chest's gold: multiplier x floor(goldForStage x 0.1).
    static int ChestGold(int goldForStage, int multiplier);
    // A reward piece made from `source` on the opened chest, 0.1 above it; nullptr without one.
    engine::GameObject* CreateChestPiece(const engine::Template& source,
                                         const engine::Handle<engine::GameObject>& chest);

    // Pointer input forwarded by the play area and grabbable objects (GameControllerSpells.cpp).
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    // A cancelled touch on the play field: ends the aim that finger held, without a cast.
    void CancelAim(int pointerId);
    void OnGrabbed(const engine::PointerEventData& data) override;

    // ---- menus, stage start, pause and time scale (GameControllerMenus.cpp) ----

    // The physics step at time scale 1; ChangeTimeScale keeps it at this times the scale.
    static constexpr float PHYSICS_STEP = 0.02f;
    // The main menu after a victory: slides back in, the camera flies to the crystal.
    void ReshowMenu();
    // Leaves the menu for play: panels out, camera back to its gameplay pose.
    void HideMenu();
    // The start button: restores the crystal, clears the tallies, plays the title card.
    // Ignored while a start is under way.
    void StartGame();
    // Switches the title card on and plays it.
    void PlayStageStart();
    // The title card's ready button: HUD in, music, and the waves two real seconds later.
    // Ignored unless a start is under way and the waves are not already on their way.
    void ReadyToStart();
    // Hands the profile's stage to the wave manager.
    void ConfigureStageData();
    // The pause and resume buttons: time scale 0 under a dimmed overlay, and back to 1.
    void Pause();
    void Unpause();
    // Whether a stage is being played with the pause button at hand: the HUD is in,
    // the stage not over and not paused.
    bool InPlay() const;
    // The window lost focus or the app went to the background mid-stage: the pause
    // menu opens and time stops until the player resumes (called every frame).
    void PauseOnFocusLoss();
    // The menus opened from the main menu (their panels join the scene with them).
    void ShowUpgradeMenu();
    void HideUpgradeMenu();
    void ShowSkinMenu();
    void HideSkinMenu();
    void OpenOptionsMenu();
    void CloseOptionsMenu();
    // Sets the time scale (and the physics step with it) at once when duration is 0,
    // else eases to it over `duration` real seconds, in cubic, from `from` when that is
    // 0 or above and from the current scale otherwise. Replaces a running change.
    void ChangeTimeScale(float timeScale, float duration, float from) override;
    // The crystal found at boot, and the stage size as the waves count it.
    engine::GameObject* HubCrystal() const override;
    int StageEnemyTotal() const override;
    // The start button's label: "Begin" at stage 1, "Continue" after.
    static const char* NewGameLabel(int stage);
    // Waves in a stage: 3 from stage 16 on, else 2.
    static int WavesForStage(int stage);

    // ---- HUD (GameControllerHud.cpp) ----

    // The menu's stage number in digit images; hidden at stage 1.
    void UpdateStageNumber();
    // The mana bar shakes and a sound plays: a spell was chosen without the mana for it.
    void NoManaShake();
    // Slides the HUD out and hides the fireball marker and spear preview at the end of play.
    void HideInGameUIElementsOnEnd();
    // The wave counter's text ("2/3").
    static std::string FormatWave(int wave, int maxWaves);
    // The health bar's colour at health ratio `ratio`: green at 1, yellow at 0.5, red at 0.
    static glm::vec4 HealthBarColor(float ratio);

    // ---- spells (GameControllerSpells.cpp: forwards to the caster) ----

    // The slow motion of an aim.
    static constexpr float AIM_TIME_SCALE = 0.1f;
    SpellCaster& Spells() { return *spellCaster; }
    const SpellCaster& Spells() const { return *spellCaster; }
    // The spell the next touch casts.
    SkillEnum SelectedSkill() const;
    // The four spell buttons of the HUD.
    void SelectMagicMissile();
    void SelectFireball();
    void SelectMagicSpear();
    void SelectRockFall();  // the bolt fall: cast at once
    void SelectSkill(SkillEnum skill, bool playAudio);
    void CooldownSkill(SkillEnum skill);
    // Ends every running cooldown at once (stage start).
    void ResetCooldowns();
    void ShowSelectionHint();
    void FireBallUpdate();
    void MagicSpearUpdate();
    glm::vec3 CalculateTargetVector(glm::vec3 source, glm::vec3 target) const;
    void LaunchMagicMissile(const engine::PointerEventData& data);
    // The spell's damage, splash and radius onto a projectile about to fly.
    void AssignProjectileParameters(ProjectileScript& projectile, SkillEnum skill);
    void CreateNewFireBall();
    void LaunchFireball();
    void PickupFireBall(const engine::PointerEventData& data);
    void LaunchSpearhead(const engine::PointerEventData& data);
    void LaunchBoltFall();
    // The aim updates, every physics step.
    void FixedUpdate() override;
    // The HUD's camera joystick (enabled at stage start, disabled in the menus).
    engine::Handle<velmora::CameraRotationController> CameraRotation;

    // ---- sharing, consent and the summary's video (GameControllerSharing.cpp) ----

    static constexpr const char* SHARE_SUBJECT = "Velmora";
    static constexpr const char* SHARE_TEXT = "Check out this awesome game!";
    // The store pages the share message links to (deployment settings).
    std::string AndroidStoreLink = "https://play.google.com/store/apps/details?id=com.tolvane.velmora";
    std::string IosStoreLink = "https://apps.apple.com/app/velmora/id1500000000";
    // Opens the share sheet and counts the share (whether or not the player completes
    // it); with `swapScene` the environment button's step follows at once.
    void ShareGame(bool swapScene);
    // The environment button: swaps day and night once unlocked, else shows the share
    // popup with the shares still missing (`shared`: the popup is already up).
    void ChangeScene(bool shared);
    // The options panel's consent switch: turns consent off, or asks for it.
    void ShowAdsTargetingConsentPopup();
    // The summary's video button: the rewarded video with consent, else the consent question.
    void WatchGameOverAd();
    // The video's end: slow motion again; a finished video doubles the stage gold.
    void SeenGameOverAd(ShowResultEnum showResult);
    void SeenGameOverAd(bool finished);
    // The share message: the line, then the Android and the iOS store pages.
    std::string ShareMessage() const;

    // ---- development keys (GameControllerDevKeys.cpp) ----

    // G, D, M and W, tested every frame while this is on (the program's `--dev`).
    bool DevelopmentShortcuts = false;
    // Every frame: the view refitted when the screen changed size, the pause on
    // a loss of focus, then the development keys.
    void Update() override;

protected:
    int currentEnviroScene = 1;
    engine::Container* _container = nullptr;
    GameEventBus* _eventBus = nullptr;
    PlayerService* _playerService = nullptr;
    ObjectPool* _pool = nullptr;
    SkinStore* _skinStore = nullptr;

private:
    // Steps 8 onwards of the start-up, once the environment scene is in.
    void OnEnvironmentLoaded(engine::AsyncOperation& operation);
    void SubscribeEvents();
    void UnsubscribeEvents();
    // Hands the kill reward and the gold counter their templates and HUD elements.
    void WireStageParts();
    // Logs why the boot cannot go on and leaves the loading screen up.
    void StopBoot(const std::string& reason);
    // A new empty object under the main camera at the world point seen at `screen` pixels.
    engine::Handle<engine::GameObject> CreateCameraAnchor(const std::string& name, glm::vec2 screen);
    // Moves an anchor to the world point the main camera sees at `screen` pixels.
    void PlaceCameraAnchor(engine::GameObject& anchor, glm::vec2 screen);
    // Where on the screen the anchors belong: under the coin icon, the mana orb, chest slot i.
    glm::vec2 CoinAnchorScreenPoint() const;
    glm::vec2 ManaAnchorScreenPoint() const;
    glm::vec2 ChestAnchorScreenPoint(int slot) const;
    // The scale factor of the canvas that holds `element` (1 without one).
    float CanvasScaleOf(const engine::GameObject* element) const;
    // A job that creates one pooled object from `source` and adds it to the pool.
    void QueuePoolJob(PoolTypeEnum kind, std::function<const engine::Template*()> source, std::string what);
    void WarmUpOne(PoolTypeEnum kind, const engine::Template* source, const std::string& what);

    bool bootStopped = false;
    std::shared_ptr<engine::AsyncOperation> environmentLoad;
    // The screen size the cameras were last fitted to.
    glm::ivec2 fittedScreen{0, 0};

    // ---- menus, stage start, pause and time scale: private ----

    void SetNewGameText();
    // The crystal's OrbitalCameraHolder, where the menu camera hangs (nullptr without one).
    engine::GameObject* OrbitalCameraHolder() const;
    void KillCameraTweens();
    // Fades the pause overlay's alpha to `to` on real time (from `from` when 0 or
    // above), switching it off at the end when asked.
    void FadePauseOverlay(float from, float to, bool switchOffAtEnd);
    engine::Tween cameraMoveTween, cameraTurnTween;
    engine::Tween menuOffDelay;       // switches the main menu off after it slid away
    engine::Tween readyDelay;         // the two seconds between ready and the first wave
    engine::Tween pauseOverlayTween;  // pause, resume and options fades

    // ---- HUD: private ----

    // Kills ManaBarTween; a shake cut short puts the bar back where it rests.
    void StopManaBarTween();
    glm::vec3 manaBarRestPosition{0.f};
    bool manaBarShaking = false;

    // ---- sharing and consent: private ----

    // Slides the consent switch's knob to consent on or off (0.2 s, whole units, game time).
    void MoveConsentKnob(bool consent);
    // Stores the answer through the ad controller (which also tells the network), or alone without one.
    void StoreConsent(bool consent);
    engine::Tween consentKnobTween;
    // Set while the summary's video plays: only its first end is the video's result.
    bool awaitingGameOverAd = false;

    // ---- development keys: private ----

    void HandleDevelopmentKeys();

    // ---- stage outcome: private (GameControllerOutcome.cpp) ----

    // The spell bar and the other play-only elements go when the stage ends.
    void SwitchOffPlayElements();
    // The pause overlay up to 0.75 over 1 s of real time, then `whenDone`.
    void FadeOutcomeOverlay(std::function<void()> whenDone);
    void ShowOutcomeSummary(bool won);
    // After the overlay fade: the outcome's emblem (the UIHolder field), whose end
    // plays the sting and shows the summary.
    template <class Emblem>
    void PresentOutcome(engine::Handle<Emblem> UIHolder::*emblem, UIClipsEnum sting, bool won);
};

}  // namespace velmora

#pragma once
// The one component of the gameplay scene that owns the game flow: it holds the
// references to every other part of the scene, the tallies of the stage in
// progress, and the operations of the menus, HUD, stage outcome, chests,
// sharing and spells. Its implementation is spread over one file per concern:
//   GameController.cpp          injection, the event handlers, shared helpers
//   GameControllerBoot.cpp      start-up, loading jobs, anchors, environment switch
//   (more concerns join as they are built: menus, HUD, outcome, chests, sharing, spells)
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/IPointerReceiver.h"
#include "core/PoolTypeEnum.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"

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

class GameController : public engine::Component, public IPointerReceiver {
public:
    static constexpr float MANA_DROP_CHANCE = 5.f;
    // The store keys the boot reads (written by the environment switch, sharing and consent).
    static constexpr const char* SELECTED_SCENE_KEY = "SelectedScene";
    static constexpr const char* GAME_SHARED_KEY = "GameShared";
    static constexpr const char* ADS_CONSENT_KEY = "AdsConsent";
    static constexpr const char* GAMEPLAY_SCENE = "GameplayScene";
    static constexpr const char* CRYSTAL_OBJECT_NAME = "Hub_Crystal";
    // Shares after which the stored environment is honoured.
    static constexpr int SHARES_TO_UNLOCK_NIGHT = 5;
    static constexpr int DAY_ENVIRONMENT = 1;
    static constexpr int NIGHT_ENVIRONMENT = 2;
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
    engine::Handle<engine::GameObject> CurrentFireball;
    std::optional<int> GrabberId;
    glm::vec3 LastGrabberPosition{0.f};
    bool HoldingProjectile = false;
    bool GameOvered = false;
    bool StartingGame = false;
    engine::Handle<engine::GameObject> CameraCoinHolder;
    engine::Handle<engine::GameObject> CameraManaHolder;
    std::vector<engine::Handle<engine::GameObject>> CameraChestHolders;
    engine::Tween GoldHolderTween, HealthHolderTween, HealthBarTween, HealthBarColorTween, ManaBarTween,
        WaveTextTween;
    engine::Sequence LightningSequence;
    std::array<bool, 4> SkillsAvailable{true, true, true, true};
    std::vector<std::function<void()>> LoadingJobs;
    std::vector<engine::Sequence> DropSequences;
    std::vector<engine::Sequence> ChestSequences;
    engine::Tween TimeTween;
    int CreaturesKilledInStage = 0;
    int GoldGainedInStage = 0;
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

    // --- event handlers (GameController.cpp) ---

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

    // --- operations the handlers and the boot call, in their present form ---

    // The first showing of the main menu at the end of loading: switches the menu on.
    void ShowMenu();
    // The HUD's stage gold counter ("1 000"); animate is for the counter's punch.
    void UpdateGold(bool animate);
    // The health bar's fill; marks the stage lost once the health is gone.
    void UpdatePlayerHealth(bool animate);
    // The mana bar's fill.
    void UpdatePlayerMana(bool animate);
    // The wave counter ("2/3").
    void UpdateWave(int wave, int maxWaves);
    // Locks over the spells not yet bought, and which spells can be cast.
    void UpdateSkillLocks();
    // The victory's mana: 6 at full health, else ceil(Hp x 5 / MaxHp); kept as the stage's tally.
    void AwardPlayerMana();
    // Throws away every pooled magic missile so that the next casts use the selected skin.
    void ReinitializeMagicMissiles();
    // The stage gold as the counter shows it: digits grouped in threes with spaces.
    static std::string FormatGold(int gold);

    // Pointer input forwarded by the play area and grabbable objects.
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnGrabbed(const engine::PointerEventData& data) override;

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
    // Logs why the boot cannot go on and leaves the loading screen up.
    void StopBoot(const std::string& reason);
    // A new empty object under the main camera at the world point seen at `screen` pixels.
    engine::Handle<engine::GameObject> CreateCameraAnchor(const std::string& name, glm::vec2 screen);
    // The scale factor of the canvas that holds `element` (1 without one).
    float CanvasScaleOf(const engine::GameObject* element) const;
    // A job that creates one pooled object from `source` and adds it to the pool.
    void QueuePoolJob(PoolTypeEnum kind, std::function<const engine::Template*()> source, std::string what);
    void WarmUpOne(PoolTypeEnum kind, const engine::Template* source, const std::string& what);

    bool bootStopped = false;
    std::shared_ptr<engine::AsyncOperation> environmentLoad;
};

}  // namespace velmora

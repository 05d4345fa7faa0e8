// GameController: the start-up from the moment the gameplay scene starts until
// the main menu shows, the loading jobs and the pool warm-up, the camera
// anchors, the field of view, and the switch between the two environments.
//
//   Start                 steps 1-7: loading screen, camera, environment choice, async load
//   OnEnvironmentLoaded   steps 8-11: active scene, crystal, pool holder, camera pose, Init, events
//   Init / LoadGame       steps 12-19: anchors, 72 jobs one per frame, then the menu
#include <string>

#include "core/GameEventBus.h"
#include "core/HudAnchors.h"
#include "core/ObjectPool.h"
#include "core/SpellTable.h"
#include "crystal/CrystalController.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Container.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "flow/AudioController.h"
#include "flow/GameController.h"
#include "flow/LoadingScreenScript.h"
#include "flow/SpellCaster.h"
#include "flow/UIHolder.h"
#include "loot/UIChestSlot.h"
#include "profile/PlayerService.h"

namespace velmora {

namespace {

// Pool warm-up counts, after the spells' (the spell table gives those).
constexpr int COINS_TO_WARM = 30;
// Comes on top of the 30 coins, so these two counts queue 33 warm-up jobs whatever the spell table
// asks for.
constexpr int MANA_BALLS_TO_WARM = 3;
// One anchor for each chest slot of the HUD. OnChestGained turns away a chest whose slot index has
// no anchor, so this count also caps how many chests a stage can collect.
constexpr int CHEST_ANCHORS = 3;

// The handle is resolved at the moment of the call and an empty one is skipped, so callers can
// pass optional UI references without testing them first.
void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void SetAllActive(const std::vector<engine::Handle<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        SetActive(object, active);
}

}  // namespace

// ---- steps 1-7 -----------------------------------------------------------

void GameController::Start() {
    // Both the UI holder and the container are needed by every later step. Returning here means
    // that no environment load is started, so OnEnvironmentLoaded and Init never run for this
    // boot.
    UIHolder* ui = UI.Get();
    if (!ui || !_container) {
        StopBoot(ui ? "the game controller was given no services" : "the game controller has no UIHolder");
        return;
    }
    engine::World& world = GetWorld();

    // Shown before the load is requested, so that it covers the whole asynchronous wait. LoadGame
    // hides it again after the last job.
    if (LoadingScreenScript* loading = ui->LoadingScreen.Get()) loading->GetGameObject().SetActive(true);
    engine::Log::Info("Assigning main camera");
    // Must come before the field of view is fitted, because AdaptFOVToAspectRatio silently skips
    // an empty camera. A missing camera only stops the boot later, in Init.
    MainCamera = engine::Camera::Main(world);

    AdaptFOVToAspectRatio();

    auto& store = _container->Resolve<engine::KeyValueStore>();
    // A stored choice counts only while the share count reaches the unlock threshold. If a key is
    // missing or the count is too low, currentEnviroScene keeps the value it already had.
    if (store.HasKey(SELECTED_SCENE_KEY) && store.HasKey(GAME_SHARED_KEY) &&
        store.GetInt(GAME_SHARED_KEY) >= SHARES_TO_UNLOCK_NIGHT) {
        int stored = store.GetInt(SELECTED_SCENE_KEY);
        // Only the two environments may be loaded on top: any other index would
        // stack the gameplay scene on itself or name no scene at all.
        if (stored == DAY_ENVIRONMENT || stored == NIGHT_ENVIRONMENT)
            currentEnviroScene = stored;
        else
            engine::Log::Warning("Stored environment " + std::to_string(stored) +
                                 " is unknown; using the day");
    }

    if (engine::RectTransform* knob = ui->MainMenuAdsToggle.Get()) {
        // Only the exact text "true" counts as consent. A missing key or any other text puts the
        // knob at the negative x, the mirror image of the consent position.
        bool consent = store.HasKey(ADS_CONSENT_KEY) && store.GetString(ADS_CONSENT_KEY) == "true";
        knob->SetAnchoredPosition({consent ? CONSENT_KNOB_X : -CONSENT_KNOB_X, 0.f});
    }

    if (engine::GameObject* button = ui->ChangeSceneButtonGO.Get()) {
        // Child 0 stands for the day and child 1 for everything else, so the two are never both
        // switched on here. The order of the button's children therefore matters.
        if (engine::GameObject* day = button->Child(0)) day->SetActive(currentEnviroScene == DAY_ENVIRONMENT);
        if (engine::GameObject* night = button->Child(1))
            night->SetActive(currentEnviroScene != DAY_ENVIRONMENT);
    }

    // Additive keeps the gameplay scene, and this controller with it, loaded beside the
    // environment. An empty result means the index could not be loaded, and the boot ends there.
    environmentLoad = world.GetScenes().LoadSceneAsync(currentEnviroScene, engine::LoadSceneMode::Additive);
    if (!environmentLoad) {
        StopBoot("environment scene " + std::to_string(currentEnviroScene) + " is not registered");
        return;
    }
    // The callback holds a handle instead of the bare pointer: if the controller is destroyed
    // while the scene is still loading, Get returns null and nothing is called.
    engine::Handle<GameController> self(this);
    environmentLoad->completed.push_back([self](engine::AsyncOperation& operation) {
        if (GameController* controller = self.Get()) controller->OnEnvironmentLoaded(operation);
    });
}

// ---- steps 8-11 ----------------------------------------------------------

void GameController::OnEnvironmentLoaded(engine::AsyncOperation& operation) {
    environmentLoad.reset();
    engine::World& world = GetWorld();
    if (operation.scene) world.GetScenes().SetActiveScene(operation.scene);
    SetActive(SunlightParticles, currentEnviroScene == DAY_ENVIRONMENT);

    // The search can only succeed now, because the crystal belongs to the environment scene that
    // has just finished loading.
    engine::GameObject* crystalObject = world.Find(CRYSTAL_OBJECT_NAME);
    CrystalController* crystal = crystalObject ? crystalObject->GetComponent<CrystalController>() : nullptr;
    Crystal = crystal;
    if (!crystal) {
        engine::Log::Info("Crystal is null!");
        StopBoot("the environment scene has no Hub_Crystal with a CrystalController");
        return;
    }
    engine::Log::Info("Crystal NOT null!");
    // The crystal arrives with another scene, so it is wired by hand: first the reference back to
    // this controller, then the container's services for it and the objects below it. Both are
    // done before Init queues any work.
    crystal->GameController = this;
    _container->InjectHierarchy(*crystalObject);

    engine::Log::Info("Assigning object pool holder");
    // The pool gets the same holder under which WarmUpOne puts its new objects, and gets it before
    // the first warm-up job can run.
    _pool->PoolObjectsHolder = PoolObjectsHolder;
    engine::Log::Info("Attempting to show banner");
    engine::Log::Info("Assigning default camera position");
    // The resting pose is read from the camera's holder, in local coordinates, and not from the
    // camera itself. Without a holder the base position and rotation keep their earlier values.
    if (engine::GameObject* holder = MainCameraHolder.Get())
        BaseCameraPosition = holder->GetTransform().LocalPosition();
    engine::Log::Info("Assigning default camera rotation");
    if (engine::GameObject* holder = MainCameraHolder.Get())
        BaseCameraRotation = holder->GetTransform().LocalEulerAngles();
    engine::Log::Info("Initializing cooldowns");
    SkillsAvailable.fill(true);
    engine::Log::Info("Beginning GameController Init");
    Init();
    // Init stops the boot when there is no main camera, and then no events are subscribed.
    // Otherwise it has only queued the jobs: LoadGame waits a frame before the first one, so the
    // handlers below are in place before any job runs.
    if (bootStopped) return;

    engine::Log::Info("Assigning event handlers");
    SubscribeEvents();
}

// ---- steps 12-16 ---------------------------------------------------------

void GameController::Init() {
    // The anchors are created as children of this camera and placed through its projection, so
    // Init cannot go on without it.
    if (!MainCamera) {
        StopBoot("the scene has no camera tagged MainCamera");
        return;
    }
    InitCameraCoinHolder();
    InitCameraManaHolder();
    InitCameraChestHolders();
    WireStageParts();

    // The profile first: the missile warm-up needs the stored skin.
    LoadingJobs.push_back([this] { _playerService->Init(); });
    // Nothing is instantiated here; the call only appends jobs. They land behind the profile job
    // and ahead of the sound and gold jobs, and LoadGame runs them in that order.
    InitPoolProjectiles();
    LoadingJobs.push_back([this] {
        if (velmora::AudioController* audio = AudioController.Get()) audio->InitSound();
    });
    // Queued last, so the gold is refreshed only after the profile job has run.
    LoadingJobs.push_back([this] { UpdateGold(false); });

    // The queue has to be complete by now, because LoadGame hands its size to the loading screen
    // as the total number of steps.
    StartCoroutine(LoadGame());
}

// Queues one job for each object instead of one for each kind, so the cost of creating them is
// spread over as many frames: the 30 coins alone take 30.
void GameController::InitPoolProjectiles() {
    // Turns a member of UIHolder into a function that finds the template when the job runs. If the
    // holder is gone by then it yields null, which WarmUpOne treats like an empty template.
    auto field = [this](engine::Template UIHolder::*member) {
        return [this, member]() -> const engine::Template* {
            UIHolder* ui = UI.Get();
            return ui ? &(ui->*member) : nullptr;
        };
    };
    // The spells' projectiles first, in the table's order; the templates are looked up
    // when the jobs run, after the profile (and with it the missile's skin) has loaded.
    for (const SpellRow& spell : SPELLS) {
        // The skill is copied into the closure, which is called many frames after this loop has
        // ended. A PoolWarmUp of 0 queues nothing for that spell.
        auto source = [this, skill = spell.Skill] { return spellCaster->PoolTemplate(skill); };
        for (int i = 0; i < spell.PoolWarmUp; ++i)
            QueuePoolJob(spell.Pool, source, spell.PoolName);
    }
    for (int i = 0; i < COINS_TO_WARM; ++i)
        QueuePoolJob(PoolTypeEnum::Coin, field(&UIHolder::CoinTemplate), "coin");
    for (int i = 0; i < MANA_BALLS_TO_WARM; ++i)
        QueuePoolJob(PoolTypeEnum::ManaBall, field(&UIHolder::ManaBallTemplate), "mana ball");
}

// Source and name are taken by value and moved into the job, because the job outlives this call
// and the caller's variables.
void GameController::QueuePoolJob(PoolTypeEnum kind, std::function<const engine::Template*()> source,
                                  std::string what) {
    // The template is looked up when the job runs, after the profile has loaded.
    LoadingJobs.push_back([this, kind, source = std::move(source), what = std::move(what)] {
        WarmUpOne(kind, source(), what);
    });
}

void GameController::WarmUpOne(PoolTypeEnum kind, const engine::Template* source, const std::string& what) {
    // Covers both a source that could not be found and a template that was found but left unset.
    // Either one ends the whole boot, not just this job.
    if (!source || !*source) {
        StopBoot("the " + what + " template is empty");
        return;
    }
    engine::GameObject* holder = PoolObjectsHolder.Get();
    engine::GameObject* created =
        _container->Instantiate(*source, holder ? &holder->GetTransform() : nullptr);
    IPoolable* poolable = created ? created->GetComponent<IPoolable>() : nullptr;
    // The component on the root wins; the children are searched only when the root has none.
    if (created && !poolable) poolable = created->GetComponentInChildren<IPoolable>(true);
    if (!poolable) {
        // The object has already been created at this point, so it is destroyed first, otherwise
        // it would stay under the holder without belonging to the pool.
        if (created) GetWorld().Destroy(created);
        StopBoot("the " + what + " template has no pooled component");
        return;
    }
    _pool->Add(kind, poolable);
}

// ---- steps 17-19 ---------------------------------------------------------

engine::Routine GameController::LoadGame() {
    // Both lists are switched off before the first job. The first-menu list comes back on after
    // the last job, while the game-start list is left off by this routine.
    if (UIHolder* ui = UI.Get()) {
        SetActive(ui->InGameUI, false);
        SetActive(ui->MainMenu, false);
        SetAllActive(ui->ActivateOnFirstMenuEnter, false);
        SetAllActive(ui->ActivateOnGameStart, false);
        // The total matches the number of Advance calls: each job that finishes without stopping
        // the boot advances the screen once, so 72 jobs give 72 steps.
        if (LoadingScreenScript* loading = ui->LoadingScreen.Get())
            loading->Init(static_cast<int>(LoadingJobs.size()));
    }

    while (!LoadingJobs.empty()) {
        // Waiting before every job lets the loading screen be drawn between them, so n jobs take
        // at least n frames.
        co_await engine::NextFrame();
        // The job is moved out and its entry erased before it runs. A job may call StopBoot, which
        // clears LoadingJobs, and a function still stored there would be destroyed in the middle
        // of its own call.
        std::function<void()> job = std::move(LoadingJobs.front());
        LoadingJobs.erase(LoadingJobs.begin());
        job();
        // Leaves before the loading screen is hidden, so after a failed job that screen stays up
        // and the menu is not shown.
        if (bootStopped) co_return;
        if (UIHolder* ui = UI.Get())
            if (LoadingScreenScript* loading = ui->LoadingScreen.Get()) loading->Advance();
    }

    // The holder is looked up again because many frames have passed since the first lookup.
    if (UIHolder* ui = UI.Get()) {
        SetAllActive(ui->ActivateOnFirstMenuEnter, true);
        if (LoadingScreenScript* loading = ui->LoadingScreen.Get()) loading->GetGameObject().SetActive(false);
    }
    ShowMenu();
}

// Sets a flag and throws nothing, so each caller has to return by itself. OnEnvironmentLoaded
// checks the flag after Init, and LoadGame after each job.
void GameController::StopBoot(const std::string& reason) {
    bootStopped = true;
    LoadingJobs.clear();
    engine::Log::Error("Boot stopped: " + reason);
}

// ---- camera anchors and field of view -------------------------------------

float GameController::CanvasScaleOf(const engine::GameObject* element) const {
    // HUD offsets are in canvas units and become screen pixels when multiplied by this factor: 100
    // units at a scale of 1.5 are 150 pixels. With no element or no canvas the factor is 1.
    const engine::Canvas* canvas = element ? element->GetComponentInParent<engine::Canvas>() : nullptr;
    return canvas ? canvas->ScaleFactor() : 1.f;
}

// As a child of the camera the anchor follows its movements and keeps its place in the picture.
// Without a camera the returned handle is empty.
engine::Handle<engine::GameObject> GameController::CreateCameraAnchor(const std::string& name,
                                                                      glm::vec2 screen) {
    engine::Camera* camera = MainCamera.Get();
    if (!camera) return {};
    engine::GameObject* anchor = GetWorld().CreateGameObject(name, &camera->GetTransform());
    PlaceCameraAnchor(*anchor, screen);
    return anchor;
}

// The third component is the distance from the camera at which the screen point is turned into a
// world position. That position depends on the screen size and the field of view, which is why
// RefitToScreen places the anchors again.
void GameController::PlaceCameraAnchor(engine::GameObject& anchor, glm::vec2 screen) {
    if (engine::Camera* camera = MainCamera.Get())
        anchor.GetTransform().SetPosition(camera->ScreenToWorldPoint({screen.x, screen.y, ANCHOR_DEPTH}));
}

// Measured from the top right corner, with y counted upwards from the bottom. On a 1920 by 1080
// screen at scale 2, an offset of (-50, -40) gives (1820, 1000).
glm::vec2 GameController::CoinAnchorScreenPoint() const {
    const UIHolder* ui = UI.Get();
    float s = CanvasScaleOf(ui ? ui->CoinIcon.Get() : nullptr);
    auto w = static_cast<float>(GetWorld().ScreenWidth());
    auto h = static_cast<float>(GetWorld().ScreenHeight());
    const glm::vec2 offset = hud_anchors::COIN_ICON_FROM_TOP_RIGHT;
    return {w + offset.x * s, h + offset.y * s};
}

glm::vec2 GameController::ManaAnchorScreenPoint() const {
    const UIHolder* ui = UI.Get();
    const engine::Image* orb = ui ? ui->ManaBall.Get() : nullptr;
    float s = CanvasScaleOf(orb ? &orb->GetGameObject() : nullptr);
    auto w = static_cast<float>(GetWorld().ScreenWidth());
    const glm::vec2 offset = hud_anchors::MANA_ORB_FROM_BOTTOM_RIGHT;
    // The offset starts at the bottom edge, where y is 0, so the screen height plays no part here.
    return {w + offset.x * s, offset.y * s};
}

glm::vec2 GameController::ChestAnchorScreenPoint(int slot) const {
    const UIHolder* ui = UI.Get();
    const engine::GameObject* slotObject = nullptr;
    // The slot object serves only to find the canvas scale. An index out of range or an empty slot
    // falls back to scale 1, and a point is still returned.
    if (ui && slot >= 0 && static_cast<size_t>(slot) < ui->ChestSlots.size())
        if (const UIChestSlot* chestSlot = ui->ChestSlots[static_cast<size_t>(slot)].Get())
            slotObject = &chestSlot->GetGameObject();
    float s = CanvasScaleOf(slotObject);
    auto h = static_cast<float>(GetWorld().ScreenHeight());
    return {hud_anchors::CHEST_SLOT_X * s, h + hud_anchors::ChestSlotY(slot) * s};
}

void GameController::InitCameraCoinHolder() {
    CameraCoinHolder = CreateCameraAnchor("CameraCoinHolder", CoinAnchorScreenPoint());
}

void GameController::InitCameraManaHolder() {
    CameraManaHolder = CreateCameraAnchor("CameraManaHolder", ManaAnchorScreenPoint());
}

void GameController::InitCameraChestHolders() {
    // Emptied first so that entry i belongs to slot i. Anchors that could not be created are still
    // pushed as empty handles, which keeps the indices aligned.
    CameraChestHolders.clear();
    for (int i = 0; i < CHEST_ANCHORS; ++i)
        CameraChestHolders.push_back(
            CreateCameraAnchor("CameraChestHolder" + std::to_string(i), ChestAnchorScreenPoint(i)));
}

void GameController::AdaptFOVToAspectRatio() {
    fittedScreen = {GetWorld().ScreenWidth(), GetWorld().ScreenHeight()};
    // Both sides are converted before dividing: 1920 by 1080 gives about 1.78, where whole numbers
    // would give 1.
    float aspect = static_cast<float>(fittedScreen.x) / static_cast<float>(fittedScreen.y);
    if (engine::Camera* camera = MainCamera.Get()) camera->FieldOfView = MainCameraFieldOfView(aspect);
    if (engine::Camera* camera = UI3DCamera.Get()) camera->FieldOfView = UI3DCameraFieldOfView(aspect);
}

// The field of view has to be fitted first, because placing the anchors projects screen points
// through the camera.
void GameController::RefitToScreen() {
    AdaptFOVToAspectRatio();
    // The anchors hang under the camera where the HUD's icons were: the coins,
    // mana balls and chests fly to the icons' new places.
    if (engine::GameObject* anchor = CameraCoinHolder.Get())
        PlaceCameraAnchor(*anchor, CoinAnchorScreenPoint());
    if (engine::GameObject* anchor = CameraManaHolder.Get())
        PlaceCameraAnchor(*anchor, ManaAnchorScreenPoint());
    for (size_t i = 0; i < CameraChestHolders.size(); ++i)
        if (engine::GameObject* anchor = CameraChestHolders[i].Get())
            PlaceCameraAnchor(*anchor, ChestAnchorScreenPoint(static_cast<int>(i)));
}

// ---- environment switch and quitting --------------------------------------

void GameController::ChangeScene() {
    auto& store = _container->Resolve<engine::KeyValueStore>();
    // A missing count reads as 0. Start tests the same threshold before it accepts the stored
    // choice.
    if (store.GetInt(GAME_SHARED_KEY, 0) < SHARES_TO_UNLOCK_NIGHT) return;  // locked: sharing unlocks it

    if (UIHolder* ui = UI.Get()) {
        SetActive(ui->MainMenu, false);
        if (LoadingScreenScript* loading = ui->LoadingScreen.Get()) {
            loading->GetGameObject().SetActive(true);
            if (engine::Image* bar = loading->ProgressBar.Get()) bar->FillAmount = 0.f;
        }
    }
    currentEnviroScene = currentEnviroScene == DAY_ENVIRONMENT ? NIGHT_ENVIRONMENT : DAY_ENVIRONMENT;
    // Stored before the reload, because the Start of the newly loaded gameplay scene reads the
    // choice back from here.
    store.SetInt(SELECTED_SCENE_KEY, currentEnviroScene);
    // The environment goes first: its objects hold services of the gameplay
    // scene's container, which must outlive them.
    engine::SceneManager& scenes = GetWorld().GetScenes();
    for (const auto& scene : scenes.LoadedScenes())
        if (scene.get() != GetGameObject().GetScene()) scenes.UnloadScene(scene.get());
    // Loads the gameplay scene afresh in place of the current one, so the whole boot runs again
    // from Start with the new environment.
    scenes.LoadScene(GAMEPLAY_SCENE, engine::LoadSceneMode::Single);
}

void GameController::QuitGame() {
    GetWorld().GetPlatform().Quit();
}

}  // namespace velmora

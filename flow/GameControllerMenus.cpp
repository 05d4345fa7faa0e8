// GameController: the main menu, the stage start, pause, and the time scale.
//
//   ShowMenu / ReshowMenu / HideMenu   the menu and the camera between its two poses
//   StartGame / ReadyToStart           the stage start: title card, then HUD and waves
//   Pause / Unpause                    time scale 0 under a dimmed overlay; a lost focus pauses
//   upgrade, skin, options             the menus that open from the main menu
//   ChangeTimeScale                    the one place that eases the time scale
//
// Camera moves, overlay fades, the ready delay and the time-scale tween run on
// real time; the delay before the menu switches off runs on game time.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/Hider.h"
#include "crystal/CrystalController.h"
#include "enemies/EnemyManager.h"
#include "engine/input/InputState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"
#include "flow/AudioController.h"
#include "flow/ContactMenuController.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "menus/SkinMenuController.h"
#include "menus/UpgradeMenuController.h"
#include "presentation/StageStartAnimationScript.h"
#include "profile/PlayerService.h"
#include "spells/CameraRotationController.h"

namespace velmora {

namespace {

// The menu's camera pose under the crystal's orbital holder.
constexpr glm::vec3 MENU_CAMERA_POSITION{0.f, 0.1f, -0.4f};
// The pose is local to the orbital holder, so the camera follows that holder while the menu is up.
// ShowMenu sets it at once; ReshowMenu turns the same angles into a quaternion and eases to it.
constexpr glm::vec3 MENU_CAMERA_ROTATION{0.f, -30.f, 0.f};
constexpr float CAMERA_MOVE_SECONDS = 1.f;
constexpr float MENU_OFF_DELAY = 1.f;
constexpr float READY_DELAY = 2.f;
constexpr float OVERLAY_FADE_SECONDS = 0.5f;
constexpr float PAUSE_OVERLAY_ALPHA = 0.25f;
constexpr float OPTIONS_OVERLAY_ALPHA = 0.5f;

// An unset handle, or one whose object is gone, is skipped, so callers can pass any UIHolder field
// without testing it first.
void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void SetAllActive(const std::vector<engine::Handle<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        SetActive(object, active);
}

// A missing root gives an empty list, which leaves the slides nothing to move. Pass true to reach
// elements that are switched off, as when a menu is coming in, and false to take just those now
// active. The pointers are raw: use them at once and don't keep them across frames.
std::vector<Hider*> HidersIn(const engine::Handle<engine::GameObject>& root, bool includeInactive) {
    engine::GameObject* object = root.Get();
    return object ? object->GetComponentsInChildren<Hider>(includeInactive) : std::vector<Hider*>{};
}

// Kill leaves the value where the tween had brought it, unlike Complete, which jumps to the end.
// The camera and overlay rely on this to carry on from where they are.
void KillIfActive(engine::Tween& tween) {
    if (tween.IsActive()) tween.Kill();
}

}  // namespace

// ---- pure helpers -------------------------------------------------------------

const char* GameController::NewGameLabel(int stage) {
    // Stage 1 gives "Begin"; from stage 2 on there is progress to return to, so the label is
    // "Continue".
    return stage > 1 ? "Continue" : "Begin";
}

// Stage 15 still has 2 waves and stage 16 is the first with 3. StartGame shows this number in the
// wave counter before any wave has commenced.
int GameController::WavesForStage(int stage) {
    return stage > 15 ? 3 : 2;
}

// ---- the main menu --------------------------------------------------------------

void GameController::ShowMenu() {
    // The immediate way in: the camera is put straight into the menu pose, and neither the HUD nor
    // the look joystick is touched. ReshowMenu is the way back from a stage and handles both.
    UIHolder* ui = UI.Get();
    if (!ui) return;
    // HideMenu may have left a delayed switch-off waiting; if it survived, it would turn the menu
    // off again shortly after this call showed it.
    KillIfActive(menuOffDelay);
    SetActive(ui->MainMenu, true);
    engine::Log::Info("Unhiding main menu elements");
    SlideIn(HidersIn(ui->MainMenu, true));

    engine::Log::Info("Setting new game text");
    SetNewGameText();

    engine::GameObject* holder = MainCameraHolder.Get();
    engine::GameObject* orbital = OrbitalCameraHolder();
    engine::Log::Info(std::string("Setting parent for crystal ") +
                      (Crystal ? Crystal->GetGameObject().Name() : std::string("null")) +
                      " and camera holder " + (holder ? holder->Name() : std::string("null")));
    if (holder && orbital) {
        // A move left over from HideMenu or ReshowMenu would keep writing its own values over the
        // pose set below.
        KillCameraTweens();
        engine::Transform& t = holder->GetTransform();
        t.SetParent(&orbital->GetTransform(), true);
        t.SetLocalEulerAngles(MENU_CAMERA_ROTATION);
        t.SetLocalPosition(MENU_CAMERA_POSITION);
    }

    engine::Log::Info("Filling upgrade menu view");
    if (velmora::UpgradeMenuController* upgrades = UpgradeMenuController.Get()) upgrades->FillView();
    UpdateSkillLocks();
    UpdateStageNumber();
}

void GameController::ReshowMenu() {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    KillIfActive(menuOffDelay);
    SetActive(ui->MainMenu, true);
    SlideIn(HidersIn(ui->MainMenu, true));
    // The HUD is only slid out here; its root object is not switched off by this method.
    SlideOut(HidersIn(ui->InGameUI, true));

    SetNewGameText();
    if (velmora::UpgradeMenuController* upgrades = UpgradeMenuController.Get()) upgrades->FillView();
    // The menu places the camera itself: no look joystick here.
    if (CameraRotationController* look = CameraRotation.Get()) look->SetEnabled(false);

    engine::GameObject* holder = MainCameraHolder.Get();
    engine::GameObject* orbital = OrbitalCameraHolder();
    if (holder && orbital) {
        KillCameraTweens();
        engine::Transform* t = &holder->GetTransform();
        // The new parent comes before the tweens because they read and write local values: both
        // the start and the menu pose must be measured under the orbital holder.
        t->SetParent(&orbital->GetTransform(), true);
        // Slerp takes the shortest way round.
        cameraTurnTween =
            GetTweens()
                .To<glm::quat>([t] { return t->LocalRotation(); },
                               [t](glm::quat q) { t->SetLocalRotation(q); },
                               engine::Transform::EulerToQuat(MENU_CAMERA_ROTATION), CAMERA_MOVE_SECONDS)
                .SetEase(engine::Ease::InOutCubic)
                .SetUpdate(true)
                .SetLink(holder);
        cameraMoveTween = GetTweens()
                              .To<glm::vec3>([t] { return t->LocalPosition(); },
                                             [t](glm::vec3 p) { t->SetLocalPosition(p); },
                                             MENU_CAMERA_POSITION, CAMERA_MOVE_SECONDS)
                              .SetEase(engine::Ease::InOutCubic)
                              .SetUpdate(true)
                              .SetLink(holder);
    }

    UpdateSkillLocks();
    UpdateStageNumber();
}

// Reverses the menu pose: the elements slide out, the camera leaves the orbital holder for its
// play pose, and the look joystick is handed over once the move has ended.
void GameController::HideMenu() {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    SlideOut(HidersIn(ui->MainMenu, false));
    KillIfActive(menuOffDelay);
    // The callback keeps its own handle, so it does not depend on the UIHolder pointer still being
    // good when the delay ends.
    engine::Handle<engine::GameObject> menu = ui->MainMenu;
    // This wait follows the time scale, so at scale 0 the menu would stay switched on. StartGame
    // sets the scale to 1 before it calls HideMenu.
    menuOffDelay = GetTweens().DelayedCall(MENU_OFF_DELAY, [menu] { SetActive(menu, false); }).SetLink(this);

    engine::GameObject* holder = MainCameraHolder.Get();
    if (!holder) return;
    KillCameraTweens();
    engine::Transform* t = &holder->GetTransform();
    engine::GameObject* cameras = ui->Cameras.Get();
    // Without a Cameras object the holder gets no parent. The tweens below work in world space, so
    // the play pose comes out the same either way.
    t->SetParent(cameras ? &cameras->GetTransform() : nullptr, true);
    engine::Handle<CameraRotationController> look = CameraRotation;
    cameraMoveTween =
        GetTweens()
            .To<glm::vec3>([t] { return t->Position(); }, [t](glm::vec3 p) { t->SetPosition(p); },
                           BaseCameraPosition, CAMERA_MOVE_SECONDS)
            .SetEase(engine::Ease::InOutCubic)
            .SetUpdate(true)
            .SetLink(holder)
            .OnComplete([look] {
                // In its play pose the camera may be turned a little: from the rest direction.
                if (CameraRotationController* joystick = look.Get()) {
                    // The reset comes before the joystick is enabled, so the player's first turn
                    // is measured from the rest direction and not from an angle left by an earlier
                    // stage.
                    joystick->ResetRotation();
                    joystick->SetEnabled(true);
                }
            });
    cameraTurnTween =
        GetTweens()
            .To<glm::quat>([t] { return t->Rotation(); }, [t](glm::quat q) { t->SetRotation(q); },
                           engine::Transform::EulerToQuat(BaseCameraRotation), CAMERA_MOVE_SECONDS)
            .SetEase(engine::Ease::InOutCubic)
            .SetUpdate(true)
            .SetLink(holder);
}

void GameController::SetNewGameText() {
    UIHolder* ui = UI.Get();
    if (engine::Text* text = ui ? ui->NewGameText.Get() : nullptr)
        text->Value = NewGameLabel(_playerService->Stage);
}

// Null when the crystal or its holder is missing; ShowMenu and ReshowMenu then leave the camera
// where it is.
engine::GameObject* GameController::OrbitalCameraHolder() const {
    CrystalController* crystal = Crystal.Get();
    return crystal ? crystal->OrbitalCameraHolder.Get() : nullptr;
}

// The move and the turn are started as a pair, so they are stopped as a pair; one left running
// would fight the next pose.
void GameController::KillCameraTweens() {
    KillIfActive(cameraMoveTween);
    KillIfActive(cameraTurnTween);
}

// ---- the stage start ------------------------------------------------------------

void GameController::StartGame() {
    if (StartingGame) return;  // a second tap while the stage is starting

    _playerService->RestoreHealth();
    ResetCooldowns();
    ShowSelectionHint();  // the hint is there the moment the HUD comes in, not after a cooldown
    ResetChests();

    // The tally is cleared before the redraw, so the counter shows the new stage's zero, without
    // animation.
    GoldGainedInStage = 0;
    UpdateGold(false);
    CreaturesKilledInStage = 0;
    ManaGainedInStage = 0;

    // A duration of 0 applies the scale at once, and the -1 is then not read. This also ends any
    // slow motion still easing from before.
    ChangeTimeScale(1.f, 0.f, -1.f);
    // Stays up through the title card and the ready delay, and is cleared just before the waves
    // begin. Until then StartGame ignores taps, and ReadyToStart accepts a call only while it is
    // up.
    StartingGame = true;
    _playerService->Indestructible = false;

    // At stage 16 the counter reads "1/3", at stage 15 "1/2".
    UpdateWave(1, WavesForStage(_playerService->Stage));

    HideMenu();
    PlayStageStart();
    if (velmora::AudioController* audio = AudioController.Get()) audio->SetPauseVolume();
}

void GameController::PlayStageStart() {
    UIHolder* ui = UI.Get();
    StageStartAnimationScript* card = ui ? ui->StageStartAnimation.Get() : nullptr;
    if (!card) return;
    card->GetGameObject().SetActive(true);
    card->PlayAnimation();
}

// The second half of the stage start: the HUD, music and stage data are made ready first, and the
// waves begin only after a further delay of 2 seconds.
void GameController::ReadyToStart() {
    // Only once per stage start: a stray second ready would begin the waves twice.
    if (!StartingGame || readyDelay.IsActive()) return;
    UIHolder* ui = UI.Get();
    if (!ui) return;

    velmora::AudioController* audio = AudioController.Get();
    if (audio) audio->SetInGameVolume();
    if (StageStartAnimationScript* card = ui->StageStartAnimation.Get()) card->PlayAfterAnimation();
    ChangeTimeScale(1.f, 0.f, -1.f);

    // The HUD root goes on before its bars are set and its elements slide in. InPlay also looks at
    // this object, so before this point a lost focus does not pause.
    SetActive(ui->InGameUI, true);
    // Passing false puts the health and mana bars straight at their values, so they don't run up
    // from the last stage's level as the HUD appears. The mana orb's scale eases in either case.
    UpdatePlayerHealth(false);
    UpdatePlayerMana(false);
    SlideIn(HidersIn(ui->InGameUI, true));

    if (audio) audio->PlayInGameMusic();
    SetAllActive(ui->ActivateOnGameStart, true);

    // The stage index must be in place before the delayed Begin below starts the waves.
    ConfigureStageData();

    readyDelay = GetTweens()
                     .DelayedCall(
                         READY_DELAY,
                         [this] {
                             // Lowered before Begin, so by the time the waves run the stage start
                             // counts as finished and a late ready call is turned away.
                             StartingGame = false;
                             if (velmora::EnemyManager* waves = EnemyManager.Get()) waves->Begin();
                         },
                         true)
                     .SetLink(this);
}

void GameController::ConfigureStageData() {
    if (velmora::EnemyManager* waves = EnemyManager.Get()) waves->StageIndex = _playerService->Stage;
}

// ---- pause ------------------------------------------------------------------------

void GameController::Pause() {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    // The overlay starts from clear and dims to 0.25. The fade runs on real time, so it still
    // plays although the scale drops to 0 just below.
    FadePauseOverlay(0.f, PAUSE_OVERLAY_ALPHA, false);

    if (velmora::AudioController* audio = AudioController.Get()) audio->SetPauseVolume();
    ChangeTimeScale(0.f, 0.f, -1.f);

    SetAllActive(ui->ActivateOnPause, true);
    SetAllActive(ui->DeactivateOnPause, false);
    if (velmora::EnemyManager* waves = EnemyManager.Get()) waves->ShowEnemyHealthbars(false);
}

void GameController::Unpause() {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    // The negative start keeps the present alpha: resuming while the overlay has only reached 0.1
    // fades from 0.1 and does not jump to 0.25 first.
    FadePauseOverlay(-1.f, 0.f, true);

    if (velmora::AudioController* audio = AudioController.Get()) audio->SetInGameVolume();
    SetAllActive(ui->ActivateOnPause, false);
    SetAllActive(ui->DeactivateOnPause, true);
    // The scale returns to 1 whatever it was before the pause; Pause ended any running ease and
    // does not store the old value.
    ChangeTimeScale(1.f, 0.f, -1.f);
    if (velmora::EnemyManager* waves = EnemyManager.Get()) waves->ShowEnemyHealthbars(true);
}

// True only while a stage can be paused: the HUD is showing, the crystal still stands and the
// pause button is visible. PauseOnFocusLoss depends on this to leave menus and an already paused
// game alone.
bool GameController::InPlay() const {
    const UIHolder* ui = UI.Get();
    if (!ui || GameOvered || !ui->InGameUI || !ui->InGameUI->ActiveInHierarchy()) return false;
    // The pause button goes while paused and when the stage ends.
    const engine::Button* pause = ui->PauseButton.Get();
    return pause && pause->GetGameObject().ActiveInHierarchy();
}

void GameController::PauseOnFocusLoss() {
    // Only the loss itself pauses: focus coming back leaves the game paused until
    // the player presses resume.
    if (GetInput().FocusLost() && InPlay()) Pause();
}

// Shared by the pause and the options menu, which use the same overlay and the same tween. A
// negative from means starting at the present alpha; switchOffAtEnd marks a fade-out, after which
// the object is switched off.
void GameController::FadePauseOverlay(float from, float to, bool switchOffAtEnd) {
    UIHolder* ui = UI.Get();
    engine::Image* overlay = ui ? ui->PauseOverlay.Get() : nullptr;
    if (!overlay) return;
    // A new fade replaces the running one, so a fade-out never switches off an
    // overlay that a later pause has brought back.
    KillIfActive(pauseOverlayTween);
    // Without this return the next line would switch a hidden overlay on just to fade it away
    // again.
    if (switchOffAtEnd && !overlay->GetGameObject().ActiveSelf()) return;  // nothing shown to fade
    overlay->GetGameObject().SetActive(true);
    if (from >= 0.f) overlay->Color.a = from;
    engine::Handle<engine::Image> image(overlay);
    pauseOverlayTween = GetTweens()
                            .To<float>([image] { return image ? image->Color.a : 0.f; },
                                       [image](float a) {
                                           if (image) image->Color.a = a;
                                       },
                                       to, OVERLAY_FADE_SECONDS)
                            .SetEase(engine::Ease::InOutCubic)
                            .SetUpdate(true)
                            .SetLink(overlay);
    if (switchOffAtEnd)
        pauseOverlayTween.OnComplete([image] {
            if (image) image->GetGameObject().SetActive(false);
        });
}

// ---- upgrade, skin and options menus ------------------------------------------------

void GameController::ShowUpgradeMenu() {
    // The main menu's root stays switched on under the upgrade menu; no delayed switch-off is set
    // here as in HideMenu. HideUpgradeMenu therefore looks for active elements only when it slides
    // them back.
    if (UIHolder* ui = UI.Get()) SlideOut(HidersIn(ui->MainMenu, false));
    if (velmora::UpgradeMenuController* upgrades = UpgradeMenuController.Get()) upgrades->Show();
}

void GameController::HideUpgradeMenu() {
    if (UIHolder* ui = UI.Get()) SlideBack(HidersIn(ui->MainMenu, false));
    if (velmora::UpgradeMenuController* upgrades = UpgradeMenuController.Get()) upgrades->Hide();
}

void GameController::ShowSkinMenu() {
    if (UIHolder* ui = UI.Get()) SlideOut(HidersIn(ui->MainMenu, false));
    if (velmora::SkinMenuController* skins = SkinMenuController.Get()) skins->Show();
}

void GameController::HideSkinMenu() {
    if (UIHolder* ui = UI.Get()) SlideBack(HidersIn(ui->MainMenu, false));
    if (velmora::SkinMenuController* skins = SkinMenuController.Get()) skins->Hide();
}

void GameController::OpenOptionsMenu() {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    velmora::ContactMenuController* options = ContactMenuController.Get();
    if (!options) return;  // nothing to come back from: the main menu stays
    // The options object is switched on before its elements are told to slide in; the search also
    // takes in children that are themselves off.
    options->GetGameObject().SetActive(true);
    FadePauseOverlay(0.f, OPTIONS_OVERLAY_ALPHA, false);
    SlideIn(options->GetGameObject().GetComponentsInChildren<Hider>(true));
    SlideOut(HidersIn(ui->MainMenu, false));
}

void GameController::CloseOptionsMenu() {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    FadePauseOverlay(-1.f, 0.f, true);
    // The options object is not switched off here, only its elements slide out. The search
    // includes inactive ones so that none is missed.
    if (velmora::ContactMenuController* options = ContactMenuController.Get())
        SlideOut(options->GetGameObject().GetComponentsInChildren<Hider>(true));
    SlideBack(HidersIn(ui->MainMenu, false));
}

// ---- time scale --------------------------------------------------------------------

void GameController::ChangeTimeScale(float timeScale, float duration, float from) {
    // An older ease left running would go on writing its own scale over the one set here.
    if (TimeTween.IsActive() && !TimeTween.IsComplete()) TimeTween.Kill();

    engine::Time* time = &GetTime();
    auto apply = [time](float scale) {
        // The physics step shrinks with the scale, so slow motion keeps the same number of steps
        // per real second: at 0.5, half the game time passes in steps half as long.
        time->SetTimeScale(scale);
        time->SetFixedDeltaTime(PHYSICS_STEP * scale);
    };
    if (duration <= 0.f) {
        apply(timeScale);
        return;
    }
    if (from >= 0.f) apply(from);
    // The ease starts slowly: from 0.2 to 1, half the duration covers an eighth of the way, giving
    // 0.3. It has to run on real time, since on game time it would slow itself down and could
    // never leave scale 0.
    TimeTween = GetTweens()
                    .To<float>([time] { return time->TimeScale(); }, apply, timeScale, duration)
                    .SetEase(engine::Ease::InCubic)
                    .SetUpdate(true)
                    .SetLink(this);
}

}  // namespace velmora

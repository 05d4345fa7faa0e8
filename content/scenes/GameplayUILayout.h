#pragma once
// Where the gameplay interface's elements stand on the 1920x1080 canvas, a row
// per element (name, anchor, anchored position, size, pivot), grouped by the
// panel that holds them. GameplayUIBuilder builds them in these places.
//
// The coin icon, the mana orb and the chest slots stand where the flow's camera
// anchors are (core/HudAnchors.h).
#include "content/widgets/UIBuilder.h"
#include "core/HudAnchors.h"

namespace velmora::gameplay_layout {

using A = glm::vec2;
namespace at = anchors;

// Placements shared with the flow's anchors.
using hud_anchors::CHEST_SLOT_X;
using hud_anchors::ChestSlotY;
using hud_anchors::COIN_ICON_FROM_TOP_RIGHT;
using hud_anchors::MANA_ORB_FROM_BOTTOM_RIGHT;
// Between the last spell button and the orb on the narrowest canvas (1920 wide).
inline constexpr A MANA_BAR_FROM_BOTTOM_RIGHT{-338.f, 71.f};
// The coin icon's centre within the gold counter.
inline constexpr A COIN_ICON_IN_GOLD{-82.f, 0.f};
inline constexpr A GOLD_FROM_TOP_RIGHT{COIN_ICON_FROM_TOP_RIGHT.x - COIN_ICON_IN_GOLD.x,
                                       COIN_ICON_FROM_TOP_RIGHT.y - COIN_ICON_IN_GOLD.y};

// The spell bar: button s stands at x = first + step s, bottom anchored.
inline constexpr float SPELL_BUTTON_FIRST_X = -345.f;
inline constexpr float SPELL_BUTTON_STEP = 230.f;
inline constexpr float SPELL_BUTTON_Y = 120.f;
inline constexpr A SPELL_BUTTON_SIZE{190.f, 190.f};
inline constexpr A SPELL_SELECT_SIZE{220.f, 220.f};
inline constexpr A SPELL_SELECT_GLOW_SIZE{240.f, 240.f};

// The HUD.
inline constexpr UIPlacement INSTRUCTION{"InstructionText", at::BOTTOM, {0.f, 300.f}, {900.f, 60.f}};
inline constexpr UIPlacement VICTORY_RESTART{
    "VictoryRestartButton", at::CENTER, {0.f, -320.f}, {420.f, 120.f}};
inline constexpr UIPlacement JOYSTICK{"Joystick", at::BOTTOM_LEFT, {300.f, 200.f}, {560.f, 380.f}};
// The ring stays below the chest column (its lowest slot ends 402 units above the bottom).
inline constexpr UIPlacement JOYSTICK_RING{"Ring", at::CENTER, {0.f, 0.f}, {360.f, 360.f}};
inline constexpr UIPlacement JOYSTICK_KNOB{"Knob", at::CENTER, {0.f, 0.f}, {150.f, 150.f}};
inline constexpr UIPlacement PAUSE_BUTTON{"PauseButton", at::TOP_LEFT, {80.f, -80.f}, {110.f, 110.f}};
inline constexpr UIPlacement HEALTH_HOLDER{"HealthHolder", at::TOP_LEFT, {460.f, -86.f}, {560.f, 64.f}};
inline constexpr UIPlacement HEALTH_BAR{"HealthBar", at::LEFT, {40.f, 0.f}, {500.f, 40.f}, {0.f, 0.5f}};
inline constexpr UIPlacement CRYSTAL_ICON{"CrystalIcon", at::LEFT, {0.f, 0.f}, {96.f, 96.f}};
inline constexpr UIPlacement WAVE_TEXT{"WaveText", at::TOP, {0.f, -86.f}, {300.f, 90.f}};
inline constexpr UIPlacement GOLD_HOLDER{"GoldHolder", at::TOP_RIGHT, GOLD_FROM_TOP_RIGHT, {300.f, 96.f}};
inline constexpr UIPlacement COIN_ICON{"CoinIcon", at::CENTER, COIN_ICON_IN_GOLD, {84.f, 84.f}};
inline constexpr UIPlacement GOLD_TEXT{"GoldText", at::CENTER, {60.f, 0.f}, {200.f, 80.f}};
inline constexpr UIPlacement MANA_BAR_HOLDER{
    "ManaBarHolder", at::BOTTOM_RIGHT, MANA_BAR_FROM_BOTTOM_RIGHT, {320.f, 48.f}};
inline constexpr UIPlacement MANA_BAR{"ManaBar", at::LEFT, {10.f, 0.f}, {300.f, 32.f}, {0.f, 0.5f}};
inline constexpr UIPlacement MANA_ORB{
    "ManaBall", at::BOTTOM_RIGHT, MANA_ORB_FROM_BOTTOM_RIGHT, {120.f, 120.f}};
inline constexpr A CHEST_SLOT_SIZE{130.f, 130.f};
inline constexpr UIPlacement CHEST_ICON{"ChestIcon", at::CENTER, {0.f, 0.f}, {110.f, 110.f}};
inline constexpr UIPlacement CHEST_SHINE{"Shine", at::CENTER, {0.f, 0.f}, {170.f, 170.f}};

// The pause menu.
inline constexpr UIPlacement PAUSE_MENU{"PauseMenu", at::CENTER, {0.f, 0.f}, {700.f, 560.f}};
inline constexpr UIPlacement PAUSE_TITLE{"Title", at::TOP, {0.f, -80.f}, {600.f, 100.f}};
inline constexpr UIPlacement RESUME_BUTTON{"ResumeButton", at::CENTER, {0.f, 20.f}, {420.f, 120.f}};
inline constexpr UIPlacement SOUND_TOGGLE{"SoundToggle", at::BOTTOM, {-110.f, 110.f}, {120.f, 120.f}};
inline constexpr UIPlacement MUSIC_TOGGLE{"MusicToggle", at::BOTTOM, {110.f, 110.f}, {120.f, 120.f}};

// The main menu. The stage word ends where its number starts, a space apart,
// the pair about the centre.
inline constexpr UIPlacement MENU_TITLE{"Title", at::TOP, {0.f, -140.f}, {1100.f, 180.f}};
inline constexpr UIPlacement STAGE_HOLDER{"StageHolder", at::TOP, {0.f, -300.f}, {600.f, 110.f}};
inline constexpr UIPlacement STAGE_LABEL{"StageLabel", at::LEFT, {330.f, 0.f}, {300.f, 100.f}, {1.f, 0.5f}};
inline constexpr UIPlacement STAGE_NUMBER{
    "StageNumberHolder", at::LEFT, {345.f, 0.f}, {260.f, 100.f}, {0.f, 0.5f}};
inline constexpr UIPlacement STAGE_DIGIT{"Digit", at::CENTER, {0.f, 0.f}, {64.f, 96.f}};
inline constexpr UIPlacement START_BUTTON{"StartButton", at::BOTTOM, {0.f, 190.f}, {520.f, 150.f}};
inline constexpr UIPlacement UPGRADE_BUTTON{"UpgradeButton", at::LEFT, {230.f, 200.f}, {380.f, 120.f}};
inline constexpr UIPlacement SKIN_BUTTON{"SkinButton", at::LEFT, {230.f, 50.f}, {380.f, 120.f}};
inline constexpr UIPlacement OPTIONS_BUTTON{"OptionsButton", at::LEFT, {230.f, -100.f}, {380.f, 120.f}};
inline constexpr UIPlacement CHANGE_SCENE{"ChangeSceneButton", at::LEFT, {230.f, -250.f}, {380.f, 120.f}};
inline constexpr UIPlacement QUIT_BUTTON{"QuitButton", at::BOTTOM_LEFT, {150.f, 80.f}, {220.f, 90.f}};
inline constexpr UIPlacement MENU_SOUND_TOGGLE{
    "MainMenuSoundToggle", at::TOP_RIGHT, {-230.f, -90.f}, {110.f, 110.f}};
inline constexpr UIPlacement MENU_MUSIC_TOGGLE{
    "MainMenuMusicToggle", at::TOP_RIGHT, {-90.f, -90.f}, {110.f, 110.f}};

// The loading screen.
inline constexpr UIPlacement LOADING_TITLE{"Title", at::CENTER, {0.f, 120.f}, {1100.f, 180.f}};
inline constexpr UIPlacement PROGRESS_BACK{"ProgressBack", at::CENTER, {0.f, -120.f}, {900.f, 44.f}};
inline constexpr UIPlacement PROGRESS_BAR{"ProgressBar", at::LEFT, {6.f, 0.f}, {888.f, 32.f}, {0.f, 0.5f}};

}  // namespace velmora::gameplay_layout

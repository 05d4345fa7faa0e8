#pragma once
// The pictures of the menus and the HUD, painted in code in the look of the
// world: flat shapes with soft gradients and dark outlines. Sprites that an
// image tints with its colour (buttons, panels, bars, the coin, the spell
// buttons) are painted in greys; the rest (switches, the skill ring, chests,
// cards and skin icons) carry the gold and arcane colours themselves.
//
// Buttons, panels, the parchment and the bar backs are nine-sliced so that
// they stretch to any size with their corners intact.
#include <string>

#include "core/SkillEnum.h"

namespace engine {
class SpriteRegistry;
}

namespace velmora {

class InterfaceSprites {
public:
    // Frames and controls.
    static constexpr const char* BUTTON = "UI/Button";
    static constexpr const char* PANEL = "UI/Panel";
    static constexpr const char* PARCHMENT = "UI/Parchment";  // rolled at its left and right edges
    static constexpr const char* BAR_BACK = "UI/BarBack";
    static constexpr const char* BAR_FILL = "UI/BarFill";  // even along its length, for filled bars
    static constexpr const char* SWITCH_BACK = "UI/SwitchBack";
    static constexpr const char* SWITCH_KNOB = "UI/SwitchKnob";
    static constexpr const char* SOUND = "UI/Sound";
    static constexpr const char* MUSIC = "UI/Music";
    static constexpr const char* PAUSE = "UI/Pause";
    static constexpr const char* CHEST_SLOT = "UI/ChestSlot";
    static constexpr const char* SKILL_SELECT = "UI/SkillSelect";
    static constexpr const char* SKILL_SELECT_GLOW = "UI/SkillSelectGlow";
    static constexpr const char* SKILL_COOLDOWN =
        "UI/SkillCooldown";  // the spell button's disc, for its fill
    static constexpr const char* LOCK = "UI/Lock";
    static constexpr const char* BADGE = "UI/Badge";
    static constexpr const char* VIGNETTE = "UI/Vignette";
    static constexpr const char* GLOW = "UI/Glow";
    static constexpr const char* SHINE = "UI/Shine";
    static constexpr const char* LOADING_BACKGROUND = "UI/LoadingBackground";
    // Icons.
    static constexpr const char* COIN = "UI/Coin";
    static constexpr const char* MANA_ORB = "UI/ManaOrb";
    static constexpr const char* CRYSTAL_ICON = "UI/CrystalIcon";
    static constexpr const char* APP_ICON = "UI/AppIcon";  // the home screen's, painted at any size
    static constexpr const char* SKIN_ICON_PATH = "UI/Skins/Icons/";

    // "UI/Skills/<spell>", the spell's button.
    static std::string Skill(SkillEnum skill);
    // "UI/Digits/<d>".
    static std::string Digit(int digit);

    // Adds every one of them that the registry does not hold yet, so a second
    // call changes nothing.
    static void Register(engine::SpriteRegistry& registry);

private:
    static void RegisterControls(engine::SpriteRegistry& registry);
    static void RegisterIcons(engine::SpriteRegistry& registry);
};

}  // namespace velmora

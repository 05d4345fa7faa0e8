/*
 * Builds the screen interface under one canvas named "UI" and records its parts in the UIHolder on
 * that canvas, through which the game flow reaches them. The HUD, pause menu, main menu and
 * loading screen are made here; the upgrade, skin and options panels come from their own builders.
 * Elements made later lie over earlier siblings, so the order of creation also decides what covers
 * what and what gets a touch first. Once the elements exist, click sounds are added, the opening
 * state is set, the projectile templates are handed over and FlowControls binds the controls.
 */
#include "content/scenes/GameplayUIBuilder.h"

#include <string>

#include "content/meshes/Palette.h"
#include "content/scenes/GameplayUILayout.h"
#include "content/scenes/OptionsBuilder.h"
#include "content/scenes/SkinMenuBuilder.h"
#include "content/scenes/UpgradeMenuBuilder.h"
#include "content/templates/ContentAssets.h"
#include "content/ui/FlowControls.h"
#include "content/ui/InterfaceSprites.h"
#include "content/ui/JoystickSprites.h"
#include "content/widgets/UIBuilder.h"
#include "core/ClickCatcher.h"
#include "core/Hider.h"
#include "core/SpellTable.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/ContactMenuController.h"
#include "flow/FlowParts.h"
#include "flow/GameController.h"
#include "flow/LoadingScreenScript.h"
#include "flow/UIAudioPlayer.h"
#include "flow/UIHolder.h"
#include "loot/UIChestSlot.h"
#include "menus/SkinMenuController.h"
#include "menus/UpgradeMenuController.h"
#include "spells/CameraRotationController.h"

namespace velmora {

namespace {

namespace layout = gameplay_layout;

// How far panels slide out of sight.
constexpr float PANEL_TRAVEL = 700.f;
constexpr float MENU_TRAVEL = 1200.f;

constexpr glm::vec4 PANEL{0.08f, 0.10f, 0.16f, 0.75f};
constexpr glm::vec4 DARK{0.05f, 0.05f, 0.08f, 0.9f};
// Invisible, yet an image with this colour can still take touches: the play area and the
// joystick's background use it that way.
constexpr glm::vec4 CLEAR{0.f, 0.f, 0.f, 0.f};
constexpr glm::vec4 BUTTON{0.22f, 0.30f, 0.55f, 1.f};
constexpr glm::vec4 START_BUTTON{0.95f, 0.65f, 0.15f, 1.f};

// The spell buttons' tints, by SkillEnum.
const glm::vec4 SKILL_COLORS[] = {palette::ARCANE, palette::FIRE, palette::ICE, palette::LIGHTNING};
// SpellBar indexes the tints with the SkillEnum value, so a spell added without a tint would read
// past the array's end. The check covers the count, not the order, which has to follow the enum by
// hand.
static_assert(std::size(SKILL_COLORS) == SKILL_COUNT, "a tint per spell");

// Makes a panel slide as a whole. The Hider sits on the parent and the children move along with
// it, which is why each group of controls below gets a stretched container of its own.
Hider* AddHider(engine::GameObject* panel, HideDirectionEnum direction, float travel) {
    auto* hider = panel->AddComponent<Hider>();
    hider->HideDirection = direction;
    hider->MoveAmount = travel;
    return hider;
}

// A sound or music switch: its picture, pressable (the flow binds what it does).
engine::Image* Switch(UIBuilder& ui, engine::GameObject* parent, const UIPlacement& at, const char* sprite) {
    engine::GameObject* element = ui.Element(parent, at);
    engine::Image* image = UIBuilder::AddImage(element, palette::WHITE, sprite);
    // The image is what callers store in the holder; the button is a component of the same object
    // and can be reached from there.
    UIBuilder::AddButton(element);
    return image;
}

// A digit of the menu's stage number: the digit's sprite, with its figure as text.
engine::Template Digit(int digit) {
    // The template keeps this function and runs it when a digit is created, after Digit has
    // returned. The number is therefore captured by value; a reference would dangle.
    return engine::Template("Digit" + std::to_string(digit), [digit](engine::GameObject& root) {
        // The digit and its figure are created without UIBuilder::Element, so the layer and the
        // RectTransform are set by hand on both objects.
        root.SetLayer(engine::Layers::UI);
        const UIPlacement& at = layout::STAGE_DIGIT;
        root.AddComponent<engine::RectTransform>()->Place(at.Anchor, at.Position, at.Size, at.Pivot);
        // The picture is tinted fully transparent, so what the player sees is the outlined figure
        // added below.
        UIBuilder::AddImage(&root, CLEAR, "UI/Digits/" + std::to_string(digit))->RaycastTarget = false;
        engine::GameObject* figure = root.GetWorld().CreateGameObject("Figure", &root.GetTransform());
        figure->SetLayer(engine::Layers::UI);
        figure->AddComponent<engine::RectTransform>()->Stretch();
        UIBuilder::Outline(UIBuilder::AddText(figure, std::to_string(digit), 88.f, palette::GOLD))->Bold =
            true;
    });
}

// Builds the in-stage interface as a set of groups that slide off towards their own screen edges.
// It keeps references only, so the UIBuilder, holder and controller must outlive it;
// GameplayUIBuilder::Build uses it as a temporary. Each private method adds one group under the
// HUD object and writes its parts into the holder or the controller.
class HudBuilder {
public:
    HudBuilder(UIBuilder& ui, UIHolder& holder, GameController& controller)
        : ui(ui), holder(holder), controller(controller) {}

    // The play area is created first and so lies beneath the other controls. Made later, it would
    // cover them and take the touches meant for the joystick and the spell buttons.
    engine::GameObject* Build(engine::GameObject* canvas) {
        engine::GameObject* hud = ui.Stretched(canvas, "InGameUI");
        holder.InGameUI = hud;

        // The play area takes every touch the controls above it do not.
        engine::GameObject* playArea = ui.Stretched(hud, "PlayArea");
        UIBuilder::AddImage(playArea, CLEAR);
        playArea->AddComponent<ClickCatcher>()->GameController = &controller;

        LookJoystick(hud);

        TopBar(hud);
        SpellBar(hud);
        ManaGroup(hud);
        ChestColumn(hud);

        engine::GameObject* instruction = ui.Element(hud, layout::INSTRUCTION);
        holder.InstructionText = UIBuilder::Outline(UIBuilder::AddText(instruction, "", 44.f));
        AddHider(instruction, HideDirectionEnum::Down, PANEL_TRAVEL);  // goes with the spell bar
        // and, like it, out of the way of the see-through pause panel.
        holder.ActivateOnGameStart.emplace_back(instruction);
        holder.DeactivateOnPause.emplace_back(instruction);

        // Placed directly under the HUD and not in one of the sliding groups, so it stays where it
        // is when those move away.
        engine::GameObject* victoryRestart =
            ui.LabelledButton(hud, layout::VICTORY_RESTART, "Continue", START_BUTTON);
        victoryRestart->SetActive(false);
        holder.VictoryRestartButton = victoryRestart;
        return hud;
    }

private:
    // The camera look area: a drag on it turns the view (enabled during a stage).
    void LookJoystick(engine::GameObject* hud) {
        // Registers the ring and knob pictures before the images that name them are made.
        JoystickSprites::Register(engine::SpriteRegistry::Default());
        engine::GameObject* joystick = ui.Element(hud, layout::JOYSTICK);
        holder.Joystick = joystick;
        AddHider(joystick, HideDirectionEnum::Left, PANEL_TRAVEL);
        UIBuilder::AddImage(joystick, CLEAR);  // takes the touches
        engine::GameObject* ring = ui.Element(joystick, layout::JOYSTICK_RING);
        // The ring and the knob let touches through, so a drag that starts on them still lands on
        // the joystick element, which carries the CameraRotationController.
        UIBuilder::AddImage(ring, {1.f, 1.f, 1.f, 0.5f}, JoystickSprites::RING)->RaycastTarget = false;
        engine::GameObject* knob = ui.Element(joystick, layout::JOYSTICK_KNOB);
        engine::Image* knobImage = UIBuilder::AddImage(knob, {1.f, 1.f, 1.f, 0.8f}, JoystickSprites::KNOB);
        knobImage->RaycastTarget = false;

        auto* look = joystick->AddComponent<CameraRotationController>();
        look->Joystick = knobImage;
        // The view turns around the gameplay pose of the camera holder.
        if (engine::GameObject* camera = controller.MainCameraHolder.Get()) {
            look->CameraHolder = camera;
            // The base angles are the holder's pose at build time, kept within -180 to 180; the
            // default pitch of 28 gives 28 and 0. Changing the holder's rotation afterwards does
            // not update them. Without a holder they stay at the component's own defaults.
            glm::vec3 pose = camera->GetTransform().LocalEulerAngles();
            look->BaseCameraXRotation = CameraRotationController::ClampAngle(pose.x, -180.f, 180.f);
            look->BaseCameraYRotation = CameraRotationController::ClampAngle(pose.y, -180.f, 180.f);
        }
        look->SetEnabled(false);  // the flow turns it on at stage start
        // GameplaySceneBuilder reads this after the interface is built, to give the joystick the
        // sunlight particles.
        controller.CameraRotation = look;
    }

    void TopBar(engine::GameObject* hud) {
        engine::GameObject* top = ui.Stretched(hud, "TopBar");
        // Pause button, health, wave and gold hang under this one container and slide up together.
        AddHider(top, HideDirectionEnum::Up, PANEL_TRAVEL);

        engine::GameObject* pause = ui.Element(top, layout::PAUSE_BUTTON);
        UIBuilder::AddImage(pause, BUTTON, "UI/Pause");
        holder.PauseButton = UIBuilder::AddButton(pause);
        // The button itself is listed, not the bar around it, so going by this list the health,
        // wave and gold displays stay visible behind the pause panel.
        holder.DeactivateOnPause.emplace_back(pause);

        engine::GameObject* health = ui.Element(top, layout::HEALTH_HOLDER);
        UIBuilder::AddImage(health, DARK, "UI/BarBack");
        engine::GameObject* fill = ui.Element(health, layout::HEALTH_BAR);
        holder.HealthBar = UIBuilder::AddFilledImage(fill, {0.f, 1.f, 0.f, 1.f}, false);
        // Set separately, as AddFilledImage is given just the colour and a flag; the other filled
        // images here are handled the same way.
        holder.HealthBar->Sprite = "UI/BarFill";
        engine::GameObject* icon = ui.Element(health, layout::CRYSTAL_ICON);
        UIBuilder::AddImage(icon, palette::CRYSTAL, "UI/CrystalIcon")->RaycastTarget = false;
        holder.CrystalIcon = icon;

        engine::GameObject* wave = ui.Element(top, layout::WAVE_TEXT);
        holder.WaveText = UIBuilder::Outline(UIBuilder::AddText(wave, "1/2", 72.f));
        holder.WaveText->Bold = true;

        // The gold counter: the coin icon's centre is where the coins fly to.
        engine::GameObject* gold = ui.Element(top, layout::GOLD_HOLDER);
        holder.GoldHolder = gold;
        engine::GameObject* coin = ui.Element(gold, layout::COIN_ICON);
        UIBuilder::AddImage(coin, palette::GOLD, "UI/Coin")->RaycastTarget = false;
        holder.CoinIcon = coin;
        engine::GameObject* text = ui.Element(gold, layout::GOLD_TEXT);
        holder.GoldText = UIBuilder::Outline(UIBuilder::AddText(text, "0", 64.f, palette::GOLD));
        holder.GoldText->Align = engine::TextAlignEnum::Left;
        holder.GoldText->Bold = true;
    }

    // Makes a button for each row of SPELLS, with selection frames, a cooldown cover and a lock on
    // top. The holder's arrays for these parts are indexed by the SkillEnum value, as are the
    // tints.
    void SpellBar(engine::GameObject* hud) {
        engine::GameObject* bar = ui.Stretched(hud, "SpellBar");
        AddHider(bar, HideDirectionEnum::Down, PANEL_TRAVEL);
        holder.ActivateOnGameStart.emplace_back(bar);
        holder.DeactivateOnPause.emplace_back(bar);
        for (const SpellRow& spell : SPELLS) {
            // The enum value, not the row's place in the table, decides both the position and the
            // array slot. A spell with value 2 stands two steps right of SPELL_BUTTON_FIRST_X, if
            // the step is positive, and takes the third tint, palette::ICE, even if its row came
            // first.
            auto i = static_cast<size_t>(spell.Skill);
            float x = layout::SPELL_BUTTON_FIRST_X + layout::SPELL_BUTTON_STEP * static_cast<float>(i);
            engine::GameObject* button = ui.Element(bar, SpellButtonName(spell.Skill), anchors::BOTTOM,
                                                    {x, layout::SPELL_BUTTON_Y}, layout::SPELL_BUTTON_SIZE);
            UIBuilder::AddImage(button, SKILL_COLORS[i], InterfaceSprites::Skill(spell.Skill));
            // The bolt fall's is cast as it is pressed.
            BindSpellButton(*UIBuilder::AddButton(button), &controller, spell.Skill);
            engine::GameObject* select =
                ui.Element(button, "Select", anchors::CENTER, {0.f, 0.f}, layout::SPELL_SELECT_SIZE);
            holder.SkillSelects[i] = UIBuilder::AddImage(select, palette::WHITE, "UI/SkillSelect");
            holder.SkillSelects[i]->RaycastTarget = false;
            // The spell with value 0 opens as the selected one: its frame and its glow are on,
            // those of the others off.
            select->SetActive(i == 0);
            engine::GameObject* select2 =
                ui.Element(button, "Select2", anchors::CENTER, {0.f, 0.f}, layout::SPELL_SELECT_GLOW_SIZE);
            holder.SkillSelects2[i] = UIBuilder::AddImage(select2, palette::LIGHTNING, "UI/SkillSelectGlow");
            holder.SkillSelects2[i]->RaycastTarget = false;
            select2->SetActive(i == 0);
            engine::GameObject* cooldown = ui.Stretched(button, "Cooldown");
            holder.SkillCooldowns[i] = UIBuilder::AddFilledImage(cooldown, {0.f, 0.f, 0.f, 0.6f}, true);
            // Zero fill means that no part of the button is covered, so the spells open without a
            // cooldown showing.
            holder.SkillCooldowns[i]->FillAmount = 0.f;
            holder.SkillCooldowns[i]->Sprite = "UI/SkillCooldown";
            // Created last and therefore drawn over the icon, the frames and the cooldown. It
            // takes no touches itself, so a press on a locked spell still reaches the button
            // underneath.
            engine::GameObject* lock = ui.Stretched(button, "Lock");
            holder.SkillLocks[i] = UIBuilder::AddImage(lock, {0.1f, 0.1f, 0.12f, 0.85f}, "UI/Lock");
            holder.SkillLocks[i]->RaycastTarget = false;
            lock->SetActive(spell.StartLevel == 0);  // the missile starts bought
        }
    }

    // The bar's fill is a child of ManaBarHolder, while the orb is its sibling: moving or hiding
    // the holder takes the fill along and leaves the orb in place. Sliding the whole group moves
    // both.
    void ManaGroup(engine::GameObject* hud) {
        engine::GameObject* group = ui.Stretched(hud, "ManaGroup");
        AddHider(group, HideDirectionEnum::Right, PANEL_TRAVEL);
        engine::GameObject* holderObject = ui.Element(group, layout::MANA_BAR_HOLDER);
        UIBuilder::AddImage(holderObject, DARK, "UI/BarBack")->RaycastTarget = false;
        holder.ManaBarHolder = holderObject;
        engine::GameObject* fill = ui.Element(holderObject, layout::MANA_BAR);
        holder.ManaBar = UIBuilder::AddFilledImage(fill, palette::MANA, false);
        holder.ManaBar->Sprite = "UI/BarFill";
        engine::GameObject* orb = ui.Element(group, layout::MANA_ORB);
        holder.ManaBall = UIBuilder::AddImage(orb, palette::MANA, "UI/ManaOrb");
        holder.ManaBall->RaycastTarget = false;
    }

    // Adds three chest slots from the top left and appends them in order, so ChestSlots[0] in the
    // holder is the object named ChestSlot0. The backgrounds, icons and shines ignore touches,
    // which pass on to what lies below.
    void ChestColumn(engine::GameObject* hud) {
        engine::GameObject* column = ui.Stretched(hud, "ChestColumn");
        AddHider(column, HideDirectionEnum::Left, PANEL_TRAVEL);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* slotObject =
                ui.Element(column, "ChestSlot" + std::to_string(i), anchors::TOP_LEFT,
                           {layout::CHEST_SLOT_X, layout::ChestSlotY(i)}, layout::CHEST_SLOT_SIZE);
            UIBuilder::AddImage(slotObject, PANEL, "UI/ChestSlot")->RaycastTarget = false;
            auto* slot = slotObject->AddComponent<UIChestSlot>();
            engine::GameObject* icon = ui.Element(slotObject, layout::CHEST_ICON);
            slot->ChestIcon = UIBuilder::AddImage(icon, palette::WHITE);
            slot->ChestIcon->RaycastTarget = false;
            // The icon has no sprite yet, so it stays off until a chest fills the slot. The shine
            // below is active but starts with zero alpha, so an empty slot shows just its panel.
            icon->SetActive(false);
            engine::GameObject* shine = ui.Element(slotObject, layout::CHEST_SHINE);
            slot->Shine = UIBuilder::AddImage(shine, {1.f, 1.f, 0.8f, 0.f}, "UI/Shine");
            slot->Shine->RaycastTarget = false;
            holder.ChestSlots.emplace_back(slot);
        }
    }

    UIBuilder& ui;
    UIHolder& holder;
    GameController& controller;
};

// The overlay and the menu are siblings, and the overlay is made first so that it lies beneath the
// menu. They are handed over differently: the menu joins the list of objects switched on by a
// pause, while the overlay is stored as an image, starting at zero alpha.
void BuildPause(UIBuilder& ui, UIHolder& holder, engine::GameObject* canvas) {
    engine::GameObject* overlay = ui.Stretched(canvas, "PauseOverlay");
    holder.PauseOverlay = UIBuilder::AddImage(overlay, {0.f, 0.f, 0.f, 0.f});
    overlay->SetActive(false);

    engine::GameObject* menu = ui.Element(canvas, layout::PAUSE_MENU);
    UIBuilder::AddImage(menu, PANEL, "UI/Panel");
    engine::GameObject* title = ui.Element(menu, layout::PAUSE_TITLE);
    UIBuilder::AddText(title, "Paused", 80.f)->Bold = true;
    ui.LabelledButton(menu, layout::RESUME_BUTTON, "Resume", START_BUTTON);
    holder.SoundToggle = Switch(ui, menu, layout::SOUND_TOGGLE, "UI/Sound");
    holder.MusicToggle = Switch(ui, menu, layout::MUSIC_TOGGLE, "UI/Music");
    menu->SetActive(false);
    holder.ActivateOnPause.emplace_back(menu);
}

// Divides the main menu into four full-screen containers, one per edge, each with a Hider pointing
// at its own edge, so the menu can part in four directions. The vignette has no Hider and, being
// made first, lies behind the panels.
void BuildMainMenu(UIBuilder& ui, UIHolder& holder, GameController& controller, engine::GameObject* canvas) {
    engine::GameObject* menu = ui.Stretched(canvas, "MainMenu");
    holder.MainMenu = menu;

    engine::GameObject* vignette = ui.Stretched(menu, "MenuVignette");
    UIBuilder::AddImage(vignette, {0.f, 0.f, 0.05f, 0.25f}, "UI/Vignette")->RaycastTarget = false;
    holder.ActivateOnFirstMenuEnter.emplace_back(vignette);

    // Top: the title and the stage reached.
    engine::GameObject* top = ui.Stretched(menu, "TopPanel");
    AddHider(top, HideDirectionEnum::Up, MENU_TRAVEL);
    engine::GameObject* title = ui.Element(top, layout::MENU_TITLE);
    UIBuilder::Outline(UIBuilder::AddText(title, "VELMORA", 150.f, palette::CRYSTAL))->Bold = true;
    engine::GameObject* stage = ui.Element(top, layout::STAGE_HOLDER);
    holder.StageHolder = stage;
    engine::GameObject* label = ui.Element(stage, layout::STAGE_LABEL);
    UIBuilder::Outline(UIBuilder::AddText(label, "Stage", 64.f))->Align = engine::TextAlignEnum::Right;
    engine::GameObject* numbers = ui.Element(stage, layout::STAGE_NUMBER);
    holder.StageNumberHolder = numbers;
    // These are templates, not finished objects: StageNumbers[d] creates the digit d on demand. A
    // stage number such as 27 can thus be put together from templates 2 and 7 under
    // StageNumberHolder, and a number like 11 can use the same template twice.
    for (int d = 0; d < 10; ++d)
        holder.StageNumbers[static_cast<size_t>(d)] = Digit(d);
    stage->SetActive(false);

    // Bottom: the start button.
    engine::GameObject* bottom = ui.Stretched(menu, "BottomPanel");
    AddHider(bottom, HideDirectionEnum::Down, MENU_TRAVEL);
    engine::GameObject* start = ui.LabelledButton(bottom, layout::START_BUTTON, "", START_BUTTON);
    // Relies on LabelledButton putting its label in the first child. The result is used on the
    // next line without a check, so a child placed before the label would break the build of the
    // menu.
    holder.NewGameText = start->Child(0)->GetComponent<engine::Text>();
    holder.NewGameText->Value = "Begin";

    // Left: the menus, the environment and quitting.
    engine::GameObject* left = ui.Stretched(menu, "LeftPanel");
    AddHider(left, HideDirectionEnum::Left, MENU_TRAVEL);
    // These three buttons are neither stored in the holder nor given listeners here, so code that
    // wires them has to find them in the tree. Take care when changing their names in the layout.
    ui.LabelledButton(left, layout::UPGRADE_BUTTON, "Upgrades", BUTTON);
    ui.LabelledButton(left, layout::SKIN_BUTTON, "Skins", BUTTON);
    ui.LabelledButton(left, layout::OPTIONS_BUTTON, "Options", BUTTON);
    engine::GameObject* change = ui.Element(left, layout::CHANGE_SCENE);
    UIBuilder::AddImage(change, BUTTON, "UI/Button");
    holder.ChangeSceneButtonGO = change;
    // The listeners below copy this handle and test it before use, so a press after the controller
    // is gone does nothing instead of following a dead pointer.
    engine::Handle<GameController> flow(&controller);
    UIBuilder::AddButton(change)->OnClick.AddListener([flow] {
        if (flow) flow->ChangeScene(false);
    });
    // Both captions fill the same button, so just one may be active at a time. The button opens on
    // "Day", with "Night" switched off below.
    engine::GameObject* day = ui.Stretched(change, "DayState");
    UIBuilder::AddText(day, "Day", 52.f, palette::GOLD);
    engine::GameObject* night = ui.Stretched(change, "NightState");
    UIBuilder::AddText(night, "Night", 52.f, palette::ICE);
    night->SetActive(false);
    engine::GameObject* quit = ui.LabelledButton(left, layout::QUIT_BUTTON, "Quit", DARK);
    quit->GetComponent<engine::Button>()->OnClick.AddListener([flow] {
        if (flow) flow->QuitGame();
    });
    // Where the game cannot close itself (a browser's page), a Quit button would only freeze it.
    if (!left->GetWorld().GetPlatform().CanQuit()) quit->SetActive(false);

    // Right: the sound and music switches (the ad-consent one is in the options panel).
    engine::GameObject* right = ui.Stretched(menu, "RightPanel");
    AddHider(right, HideDirectionEnum::Right, MENU_TRAVEL);
    // Separate images from the pause menu's switches, with holder fields of their own: a change of
    // the sound or music setting has to be shown on both pairs.
    holder.MainMenuSoundToggle = Switch(ui, right, layout::MENU_SOUND_TOGGLE, "UI/Sound");
    holder.MainMenuMusicToggle = Switch(ui, right, layout::MENU_MUSIC_TOGGLE, "UI/Music");
}

// The background is opaque and, unlike the bar's back, still takes touches, so it both hides and
// shields what lies beneath. The progress bar starts empty, and the script that owns it sits on
// the screen object itself.
void BuildLoadingScreen(UIBuilder& ui, UIHolder& holder, engine::GameObject* canvas) {
    engine::GameObject* screen = ui.Stretched(canvas, "LoadingScreen");
    UIBuilder::AddImage(screen, {0.04f, 0.05f, 0.10f, 1.f}, "UI/LoadingBackground");
    engine::GameObject* title = ui.Element(screen, layout::LOADING_TITLE);
    UIBuilder::AddText(title, "VELMORA", 150.f, palette::CRYSTAL)->Bold = true;
    engine::GameObject* back = ui.Element(screen, layout::PROGRESS_BACK);
    UIBuilder::AddImage(back, DARK, "UI/BarBack")->RaycastTarget = false;
    engine::GameObject* bar = ui.Element(back, layout::PROGRESS_BAR);
    auto* loading = screen->AddComponent<LoadingScreenScript>();
    loading->ProgressBar = UIBuilder::AddFilledImage(bar, palette::CRYSTAL, false);
    loading->ProgressBar->FillAmount = 0.f;
    loading->ProgressBar->Sprite = "UI/BarFill";
    holder.LoadingScreen = loading;
}

}  // namespace

// Expects the controller's MainCameraHolder to be set already. The returned holder is a component
// of the canvas object and belongs to it, so the caller must not delete it.
UIHolder* GameplayUIBuilder::Build(engine::World& world, GameController& controller,
                                   const ContentAssets& assets) {
    UIBuilder ui(world);
    engine::GameObject* canvas = ui.Canvas("UI");
    auto* holder = canvas->AddComponent<UIHolder>();

    // The first child of the canvas, so the enemies' health bars lie beneath the HUD and the
    // menus. The enemy manager's setup finds it by this name.
    ui.Stretched(canvas, "HealthBars");
    HudBuilder(ui, *holder, controller).Build(canvas);
    BuildPause(ui, *holder, canvas);
    BuildMainMenu(ui, *holder, controller, canvas);
    controller.UpgradeMenuController = UpgradeMenuBuilder::Build(world, *canvas, controller);
    controller.SkinMenuController = SkinMenuBuilder::Build(ui, *holder, controller, canvas);
    // Built after the HUD and the menus so that it covers them.
    BuildLoadingScreen(ui, *holder, canvas);
    // Every button clicks audibly (the spell buttons' own sounds come with their selection).
    for (engine::Button* button : canvas->GetComponentsInChildren<engine::Button>(true)) {
        // The test matches names that begin with "Skill" and not ones that merely contain it.
        // "Skins" or "SkinButton" would not match either, as the fourth letter differs, so such
        // buttons do get the click.
        if (button->GetGameObject().Name().rfind("Skill", 0) == 0) continue;
        auto* sound = button->GetGameObject().AddComponent<UIAudioPlayer>();
        sound->playOnClick = true;
        sound->clickClip = UIClipsEnum::Click;
    }
    // After the click sounds: the popups' buttons play their own, and the panel adds its links'.
    controller.ContactMenuController = OptionsBuilder::Build(ui, *holder, controller, canvas);
    // The scene opens on the loading screen; the flow shows the rest when it is ready.
    holder->MainMenu->SetActive(false);
    // Switched off only after the builders have run; the loading screen is left active and is what
    // shows first.
    holder->InGameUI->SetActive(false);

    holder->MagicMissileTemplates = assets.Projectiles.MagicMissiles();
    holder->FireballTemplate = assets.Projectiles.Fireball();
    holder->MagicSpearTemplate = assets.Projectiles.MagicSpear();
    holder->BoltFallTemplate = assets.Projectiles.Bolt();
    holder->GroundTraceProjectileTemplate = assets.Projectiles.IceSpearhead();
    // Comes last because it is given nothing but the holder and the controller: whatever it needs
    // has to be stored in those two, or reachable from them, by now.
    FlowControls::Bind(*holder, controller);
    return holder;
}

}  // namespace velmora

/*
 * Builds the end-of-stage summary in one pass and wires it to GameOverSummaryScript, which
 * receives the panels, rows, buttons and effects as fields. Build creates the canvas and its
 * full-screen root, then the two panels, the buttons, the chest result box and finally the 3D
 * stage placed before the UI3DCamera. Button taps go out as flow commands to the component taken
 * from FlowParts. Order matters near the end: MakeRoomForPrompts reads fields that the earlier
 * steps fill, and the emblems must already be in the UIHolder. The root is left inactive and
 * recorded in the holder for whoever opens it.
 */
#include "content/scenes/SummaryBuilder.h"

#include <string>

#include "content/meshes/Palette.h"
#include "content/widgets/UIBuilder.h"
#include "core/Hider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/FlowParts.h"
#include "flow/UIAudioPlayer.h"
#include "flow/UIHolder.h"
#include "loot/GameOverSummaryScript.h"
#include "presentation/DefeatAnimationScript.h"
#include "presentation/VictoryAnimationScript.h"

namespace velmora {

namespace {

constexpr glm::vec4 CLEAR{0.f, 0.f, 0.f, 0.f};
constexpr glm::vec4 PANEL{0.08f, 0.10f, 0.16f, 0.85f};
constexpr glm::vec4 CLAIM{0.95f, 0.65f, 0.15f, 1.f};
constexpr glm::vec4 AD{0.25f, 0.65f, 0.30f, 1.f};
// Alpha 0, so activating a glow object does not show it yet; its colour has to be raised as well.
constexpr glm::vec4 GLOW{1.f, 1.f, 1.f, 0.f};
constexpr float PANEL_WIDTH = 900.f;
// Leaves 40 units of panel on either side of a row.
constexpr float ROW_WIDTH = 820.f;
constexpr float ROW_HEIGHT = 80.f;
// A row's figure, right-aligned in a column that ends where the doubling
// badge begins: the badge sits beside the digits, never over them.
constexpr float BADGE_WIDTH = 90.f;
constexpr float BADGE_X = -BADGE_WIDTH * 0.5f;  // from the row's right edge
constexpr float FIGURE_WIDTH = 240.f;           // five digits at the figure's size
// Works out to -(90 + 10 + 120) = -220. The figure's column then runs from 340 to 100 units left
// of the row's right edge, and the badge takes the last 90, which leaves a 10-unit gap.
constexpr float FIGURE_X = -(BADGE_WIDTH + 10.f + FIGURE_WIDTH * 0.5f);
constexpr float PROMPT_ROOM_TRAVEL = 1400.f;  // canvas units: off the 1080-high screen

// What the caller has to pass on to the summary script: the row as a whole and the text that shows
// its number.
struct Row {
    engine::GameObject* Object;
    engine::Text* Value;
};

// Here y is the row's centre measured from the panel's centre. Rows are placed at 45 and -45, so
// with a height of 80 they sit 10 units apart. The figure reads 0 until something else writes it.
Row AddRow(UIBuilder& ui, engine::GameObject* panel, const std::string& name, const std::string& label,
           float y, glm::vec4 color) {
    engine::GameObject* row = ui.Element(panel, name, anchors::CENTER, {0.f, y}, {ROW_WIDTH, ROW_HEIGHT});
    engine::GameObject* caption = ui.Element(row, "Label", anchors::LEFT, {260.f, 0.f}, {500.f, ROW_HEIGHT});
    UIBuilder::AddText(caption, label, 52.f)->Align = engine::TextAlignEnum::Left;
    engine::GameObject* value =
        ui.Element(row, "Value", anchors::RIGHT, {FIGURE_X, 0.f}, {FIGURE_WIDTH, ROW_HEIGHT});
    engine::Text* text = UIBuilder::AddText(value, "0", 60.f, color);
    text->Bold = true;
    text->Align = engine::TextAlignEnum::Right;
    return {row, text};
}

// A reward row's extras: the burst while counting, the doubling glow and its badge.
struct RewardExtras {
    engine::ParticleSystem* Particles;
    engine::Image* Glow;
    engine::GameObject* Badge;
};

// Goes on top of a row made by AddRow and relies on its layout: the burst is centred on the figure
// through FIGURE_X, and the badge fills the strip that FIGURE_X keeps free. Glow and badge start
// inactive.
RewardExtras AddRewardExtras(UIBuilder& ui, engine::GameObject* row, glm::vec4 color) {
    engine::GameObject* burst = ui.Element(row, "Particles", anchors::RIGHT, {FIGURE_X, 0.f}, {10.f, 10.f});
    auto* particles = burst->AddComponent<engine::ParticleSystem>();
    // With no looping and a rate of 0, the six particles at time 0 are the whole effect, so each
    // play gives one short puff. Unscaled time lets it run while the game is paused.
    particles->Looping = false;
    particles->PlayOnAwake = false;
    particles->UseUnscaledTime = true;
    particles->EmissionRate = 0.f;
    particles->Bursts.push_back({0.f, 6});
    particles->StartColor = color;
    particles->StartLifetime = engine::MinMax(0.4f, 0.6f);
    particles->StartSpeed = engine::MinMax(80.f, 160.f);
    particles->StartSize = engine::MinMax(12.f, 20.f);
    engine::GameObject* glowObject = ui.Stretched(row, "Glow");
    engine::Image* glow = UIBuilder::AddImage(glowObject, GLOW, "UI/Glow");
    glow->RaycastTarget = false;
    glowObject->SetActive(false);
    engine::GameObject* badge =
        ui.Element(row, "RewardMultiplierIcon", anchors::RIGHT, {BADGE_X, 0.f}, {BADGE_WIDTH, 70.f});
    UIBuilder::AddImage(badge, CLAIM, "UI/Badge")->RaycastTarget = false;
    UIBuilder::AddText(ui.Stretched(badge, "Label"), "x2", 44.f)->Bold = true;
    badge->SetActive(false);
    return {particles, glow, badge};
}

// Adds look and click sound but no action; the caller binds the command, and a button left unbound
// would click audibly and do nothing.
engine::GameObject* AddButton(UIBuilder& ui, engine::GameObject* parent, const std::string& name,
                              const std::string& label, glm::vec2 position, glm::vec4 color) {
    engine::GameObject* button =
        ui.LabelledButton(parent, name, label, anchors::CENTER, position, {420.f, 120.f}, color);
    auto* sound = button->AddComponent<UIAudioPlayer>();
    sound->playOnClick = true;
    sound->clickClip = UIClipsEnum::Click;
    return button;
}

// The gold holder, the mana holder and the card text are stacked at the centre of one box, so the
// script is given each of them separately to show the one that fits the chest. The enclosing
// canvas starts inactive, which hides them together.
void BuildChestSummary(UIBuilder& ui, GameOverSummaryScript& summary, engine::GameObject* root) {
    // Over the 3D chest stage, which draws over the rest of the summary.
    engine::GameObject* canvas = ui.Stretched(root, "OverOverUICanvas");
    summary.OverOverUICanvas = canvas->AddComponent<engine::Canvas>();
    // A nested canvas would otherwise sort with its parent at 5; the override puts it at 6.
    summary.OverOverUICanvas->OverrideSorting = true;
    summary.OverOverUICanvas->SortingOrder = SummaryBuilder::SORTING_ORDER + 1;
    engine::GameObject* box =
        ui.Element(canvas, "ChestSummary", anchors::CENTER, {0.f, 330.f}, {600.f, 200.f});
    summary.ChestSummary = box;
    engine::GameObject* background = ui.Stretched(box, "Background");
    summary.ChestSummaryBackground = UIBuilder::AddImage(background, PANEL, "UI/Panel");
    summary.ChestSummaryBackground->RaycastTarget = false;
    // Gold and mana differ just in name, icon, colour and the fields they are stored in, so one
    // body builds both. A change to the layout here moves the two alike.
    for (bool gold : {true, false}) {
        engine::GameObject* holder =
            ui.Element(box, gold ? "GoldHolder" : "ManaHolder", anchors::CENTER, {0.f, 0.f}, {500.f, 140.f});
        engine::GameObject* icon = ui.Element(holder, "Icon", anchors::LEFT, {70.f, 0.f}, {110.f, 110.f});
        UIBuilder::AddImage(icon, gold ? palette::GOLD : palette::MANA, gold ? "UI/Coin" : "UI/ManaOrb")
            ->RaycastTarget = false;
        engine::GameObject* amount =
            ui.Element(holder, "Amount", anchors::CENTER, {60.f, 0.f}, {300.f, 120.f});
        engine::Text* text = UIBuilder::AddText(amount, "0", 90.f, gold ? palette::GOLD : palette::MANA);
        text->Bold = true;
        if (gold) {
            summary.ChestSummaryGoldHolder = holder;
            summary.ChestSummaryGoldText = text;
        } else {
            summary.ChestSummaryManaHolder = holder;
            summary.ChestSummaryManaText = text;
        }
    }
    // Unlike the two holders, the card text is switched off itself, so activating the canvas does
    // not bring it up; it needs its own activation.
    engine::GameObject* card = ui.Element(box, "CardGift", anchors::CENTER, {0.f, 0.f}, {560.f, 140.f});
    summary.ChestSummaryCardText = UIBuilder::AddText(card, "", 56.f, palette::WHITE);
    summary.ChestSummaryCardText->Bold = true;
    card->SetActive(false);
    canvas->SetActive(false);
}

// The consent prompt that the video button may open needs the screen to itself:
// the panels and buttons slide down out of it and the victory emblem up, and
// their buttons take no taps meanwhile. They stay put otherwise.
void MakeRoomForPrompts(GameOverSummaryScript& summary, UIHolder& holder) {
    // Skips a null object silently, so an element that is not set yet simply gets no Hider. The
    // travel is generous: Panel, centred at -40, would end at -1440, well past the screen's lower
    // edge at -540.
    auto slide = [](engine::GameObject* object, HideDirectionEnum direction) {
        if (!object) return;
        auto* hider = object->AddComponent<Hider>();
        hider->HideDirection = direction;
        hider->MoveAmount = PROMPT_ROOM_TRAVEL;
    };
    // The fields have different component types, so they are cast to their common base to share
    // one loop. The ad button is stored as an object and the victory emblem lives in the UIHolder,
    // hence their separate calls.
    for (engine::Component* part : {static_cast<engine::Component*>(summary.Panel.Get()),
                                    static_cast<engine::Component*>(summary.Panel2.Get()),
                                    static_cast<engine::Component*>(summary.ClaimButton.Get())})
        slide(part ? &part->GetGameObject() : nullptr, HideDirectionEnum::Down);
    slide(summary.AdButton.Get(), HideDirectionEnum::Down);
    if (VictoryAnimationScript* victory = holder.VictoryAnimation.Get())
        slide(&victory->GetGameObject(), HideDirectionEnum::Up);
}

}  // namespace

// Needs the controller's flow parts and the emblems in place beforehand. An absent emblem or
// UI3DCamera is tolerated: the matching field stays unset and the rest is still built.
GameOverSummaryScript* SummaryBuilder::Build(engine::World& world, GameController& controller,
                                             UIHolder& holder) {
    UIBuilder ui(world);
    engine::GameObject* canvas = ui.Canvas("Summary", SORTING_ORDER);
    engine::GameObject* root = ui.Stretched(canvas, "GameOverSummary");
    UIBuilder::AddImage(root, CLEAR);  // takes the taps of the chest choice
    auto* summary = root->AddComponent<GameOverSummaryScript>();
    FlowParts flow = FlowParts::Of(controller);
    summary->GameController = flow.Flow;
    summary->UI3DCamera = flow.UI3DCamera;
    // The emblems shrink to the top of the screen while the panels come in.
    if (VictoryAnimationScript* victory = holder.VictoryAnimation.Get())
        summary->VictoryAnimation = &victory->GetGameObject();
    if (DefeatAnimationScript* defeat = holder.DefeatAnimation.Get())
        summary->DefeatAnimation = &defeat->GetGameObject();

    engine::GameObject* prompt =
        ui.Element(root, "ChestChoiceText", anchors::TOP, {0.f, -170.f}, {1200.f, 120.f});
    summary->ChestChoiceText = UIBuilder::AddText(prompt, "Choose a chest", 80.f, palette::GOLD);
    summary->ChestChoiceText->Bold = true;

    // Built with zero height, and Panel2 with zero size, so their backgrounds cover nothing at
    // first; the script gets the RectTransforms to size them. Rows are anchored to the panel's
    // centre and have fixed sizes, so resizing a panel neither moves nor stretches them.
    engine::GameObject* panel = ui.Element(root, "Panel", anchors::CENTER, {0.f, -40.f}, {PANEL_WIDTH, 0.f});
    UIBuilder::AddImage(panel, PANEL, "UI/Panel")->RaycastTarget = false;
    summary->Panel = panel->GetComponent<engine::RectTransform>();
    Row enemies = AddRow(ui, panel, "CreaturesDefeated", "Enemies defeated", 45.f, palette::WHITE);
    summary->CreaturesDefeated = enemies.Object;
    summary->CreaturesDefeatedText = enemies.Value;
    Row crystal = AddRow(ui, panel, "CrystalHealthRemaining", "Crystal health", -45.f, palette::CRYSTAL);
    summary->CrystalHealthRemaining = crystal.Object;
    summary->CrystalHealthRemainingText = crystal.Value;

    // Far enough below the first panel for the rewards heading to stand between them.
    engine::GameObject* panel2 = ui.Element(root, "Panel2", anchors::CENTER, {0.f, -297.f}, {0.f, 0.f});
    UIBuilder::AddImage(panel2, PANEL, "UI/Panel")->RaycastTarget = false;
    summary->Panel2 = panel2->GetComponent<engine::RectTransform>();
    // Lands at -297 + 128.5 = -168.5 on the root, midway between the first panel's lowest row edge
    // at -125 and the top of the gold row at -212. Moving either panel or its rows means working
    // this out again.
    engine::GameObject* heading =
        ui.Element(panel2, "RewardsText", anchors::CENTER, {0.f, 128.5f}, {600.f, 52.f});
    summary->RewardsText = UIBuilder::AddText(heading, "Rewards", 50.f, palette::GOLD);
    Row gold = AddRow(ui, panel2, "GoldGained", "Gold", 45.f, palette::GOLD);
    summary->GoldGained = gold.Object;
    summary->GoldGainedText = gold.Value;
    RewardExtras goldExtras = AddRewardExtras(ui, gold.Object, palette::GOLD);
    summary->GoldParticles = goldExtras.Particles;
    summary->GoldGlow = goldExtras.Glow;
    summary->RewardMultiplierIconGold = goldExtras.Badge;
    Row mana = AddRow(ui, panel2, "ManaGained", "Mana", -45.f, palette::MANA);
    summary->ManaGained = mana.Object;
    summary->ManaGainedText = mana.Value;
    RewardExtras manaExtras = AddRewardExtras(ui, mana.Object, palette::MANA);
    summary->ManaParticles = manaExtras.Particles;
    summary->ManaGlow = manaExtras.Glow;
    summary->RewardMultiplierIconMana = manaExtras.Badge;

    // Covers -410 to -530, which is 28 units below the mana row's edge at -382 and 10 above the
    // bottom of a 1080-high screen.
    engine::GameObject* claim = AddButton(ui, root, "ClaimButton", "Claim", {0.f, -470.f}, CLAIM);
    summary->ClaimButton = claim->GetComponent<engine::Button>();
    BindFlowCommand(*summary->ClaimButton, flow.Flow, FlowCommandEnum::ClaimChests);
    // At 420 wide, the claim button ends at 210 and this one starts at 260, so 50 units separate
    // them.
    summary->AdButton = AddButton(ui, root, "AdButton", "Double", {470.f, -470.f}, AD);
    summary->Ads = flow.AdController;
    BindFlowCommand(*summary->AdButton->GetComponent<engine::Button>(), flow.Flow,
                    FlowCommandEnum::WatchGameOverAd);
    // Where the claim button was (shrunk to nothing by then, it takes no taps), below the rising card.
    engine::GameObject* next = AddButton(ui, root, "ContinueButton", "Continue", {0.f, -455.f}, CLAIM);
    BindFlowCommand(*next->GetComponent<engine::Button>(), flow.Flow, FlowCommandEnum::Restart);
    // Over the chest stage too: the opened chest comes forward over the bottom of the screen.
    auto* overChests = next->AddComponent<engine::Canvas>();
    overChests->OverrideSorting = true;
    overChests->SortingOrder = SORTING_ORDER + 1;
    summary->ContinueButton = next;

    BuildChestSummary(ui, *summary, root);
    // Has to follow the assignments of Panel, Panel2, ClaimButton and AdButton: run earlier, it
    // would find them empty and add no Hiders, without any message.
    MakeRoomForPrompts(*summary, holder);

    // The chest stage: the chests drop onto it from 10 units above.
    if (engine::Camera* camera = flow.UI3DCamera.Get()) {
        engine::GameObject* stage = world.CreateGameObject("ChestHolder3D");
        stage->SetLayer(engine::Layers::OverUI);
        engine::Transform& eye = camera->GetTransform();
        // Measured along the camera's own axes, 9 units ahead and 0.9 below its line of sight, so
        // it holds for any camera direction. It is worked out once and the stage is not parented
        // to the camera, so moving the camera later would leave the stage behind.
        stage->GetTransform().SetPosition(eye.Position() + eye.Forward() * STAGE_DISTANCE +
                                          eye.Up() * STAGE_DROP);
        // Taking over the camera's rotation lines the stage's axes up with the view, so things
        // placed in its local space sit straight on screen.
        stage->GetTransform().SetRotation(eye.Rotation());
        stage->SetActive(false);
        summary->ChestHolder3D = stage;
    }

    // Switched off after the whole tree is built. Canvas and chest stage are separate objects: the
    // canvas stays active, and the stage, which is not under this root, was switched off on its
    // own and has to be activated separately.
    root->SetActive(false);
    holder.GameOverSummaryScript = summary;
    return summary;
}

}  // namespace velmora

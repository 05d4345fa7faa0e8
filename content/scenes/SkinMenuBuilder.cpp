/*
 * Builds the skin menu as an object tree and hands its parts to SkinMenuController, which gets
 * pointers to the elements and a template for the cards instead of finished cards. Build lays out
 * backdrop, parchment, card holder, hint and close button, then BuildClaim adds the claim scene on
 * top of the same root. Taps travel two ways: the close button and the main menu's SkinButton send
 * flow commands, while a card's select button calls its own SkinCard. The main menu has to be in
 * the UIHolder before Build runs, because its button is looked up there. The root is switched off
 * at the end, so the menu starts closed.
 */
#include "content/scenes/SkinMenuBuilder.h"

#include <string>

#include "content/meshes/Palette.h"
#include "content/ui/InterfaceSprites.h"
#include "content/widgets/UIBuilder.h"
#include "core/Hider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "flow/FlowParts.h"
#include "flow/UIAudioPlayer.h"
#include "flow/UIHolder.h"
#include "menus/SkinCard.h"
#include "menus/SkinCardTaps.h"
#include "menus/SkinMenuController.h"
#include "spells/DecorativeProjectile.h"

namespace velmora {

namespace {

// Three rows of cards between the title and the parchment's lower roller.
constexpr glm::vec2 CARD_SIZE{200.f, 260.f};
// A name of at least 11 pixels on a 360-pixel-high phone (the canvas is a third
// of its size there), on two lines when it is long; regular weight keeps the
// longest single word ("Mesmerize") inside the card.
constexpr float NAME_SIZE = 34.f;
constexpr glm::vec2 PARCHMENT_SIZE{1920.f, 1000.f};
constexpr glm::vec4 CLEAR{0.f, 0.f, 0.f, 0.f};
constexpr glm::vec4 FRAME{0.30f, 0.18f, 0.42f, 1.f};
constexpr glm::vec4 BUTTON{0.95f, 0.65f, 0.15f, 1.f};
constexpr glm::vec4 BAR_BACK{0.10f, 0.08f, 0.12f, 0.9f};
constexpr glm::vec4 INK{0.25f, 0.15f, 0.08f, 1.f};
// The close button is centred 190 units in from the right edge and is 300 wide, so it reaches 340
// units inward; 400 carries it fully off the screen with 60 to spare.
constexpr float CLOSE_TRAVEL = 400.f;

void AddClickSound(engine::GameObject* button) {
    auto* sound = button->AddComponent<UIAudioPlayer>();
    sound->playOnClick = true;
    sound->clickClip = UIClipsEnum::Click;
}

// The claim's sparks: from half `speed` up to it.
engine::ParticleSystem* AddBurst(engine::GameObject* element, glm::vec4 color, int count, float speed) {
    return UIBuilder::AddBurst(element, color, count, speed * 0.5f, speed);
}

// A harmless missile look-alike that flies into the claim card.
void AddSpark(UIBuilder& ui, engine::GameObject* holder, int index) {
    // Each spark starts at the holder's centre, and its index only serves to give it a distinct
    // name, Spark0 to Spark11.
    engine::GameObject* spark =
        ui.Element(holder, "Spark" + std::to_string(index), anchors::CENTER, {0.f, 0.f}, {10.f, 10.f});
    auto* projectile = spark->AddComponent<DecorativeProjectile>();
    auto* trail = spark->AddComponent<engine::ParticleSystem>();
    // Nothing is emitted until the trail is played explicitly, and unscaled time keeps it moving
    // even while the game's time scale is zero.
    trail->PlayOnAwake = false;
    trail->UseUnscaledTime = true;
    trail->EmissionRate = 40.f;
    // World space leaves emitted particles where they were born as the spark moves on; in local
    // space they would travel along with it and draw no trail.
    trail->SimulationSpace = engine::SimulationSpaceEnum::World;
    trail->StartColor = palette::ARCANE;
    trail->StartLifetime = engine::MinMax(0.2f, 0.3f);
    trail->StartSpeed = engine::MinMax(0.f, 10.f);
    trail->StartSize = engine::MinMax(10.f, 18.f);
    projectile->Trail = trail;
    engine::GameObject* burst = ui.Element(spark, "Explosion", anchors::CENTER, {0.f, 0.f}, {10.f, 10.f});
    projectile->Explosion = AddBurst(burst, palette::LIGHTNING, 8, 200.f);
    spark->SetActive(false);  // idle until launched
}

// Adds shadow, card and sparks in that order, after the parchment and the close button, so they
// come last among the root's children. Shadow and card start inactive; the spark holder stays
// active while the sparks in it are switched off one by one, so a single spark can be woken
// without touching the others.
void BuildClaim(UIBuilder& ui, SkinMenuController& menu, engine::GameObject* root) {
    engine::GameObject* shadow = ui.Stretched(root, "ClaimShadow");
    menu.ClaimShadow = UIBuilder::AddImage(shadow, CLEAR);  // takes every tap while the claim plays
    shadow->SetActive(false);

    engine::GameObject* card = ui.Element(root, "ClaimCard", anchors::CENTER, {0.f, 0.f}, CARD_SIZE);
    engine::GameObject* frame = ui.Stretched(card, "Frame");
    menu.ClaimCardFrame = UIBuilder::AddImage(frame, FRAME, "UI/Panel");
    engine::GameObject* icon = ui.Element(card, "Icon", anchors::CENTER, {0.f, 30.f}, {160.f, 160.f});
    menu.ClaimCardIcon = UIBuilder::AddImage(icon, palette::WHITE, SkinMenuBuilder::DefaultIcon());
    menu.ClaimCardIcon->PreserveAspect = true;
    engine::GameObject* name = ui.Element(card, "Name", anchors::BOTTOM, {0.f, 50.f}, {190.f, 60.f});
    menu.ClaimCardDescriptionText = UIBuilder::AddText(name, "", 30.f);
    menu.ClaimCardDescriptionText->Bold = true;
    engine::GameObject* shine = ui.Stretched(card, "Shine");
    // White at alpha 0, so the shine is invisible until its colour is changed; it covers the whole
    // card and therefore must not catch taps.
    menu.ClaimCardShine = UIBuilder::AddImage(shine, {1.f, 1.f, 1.f, 0.f}, "UI/Shine");
    menu.ClaimCardShine->RaycastTarget = false;
    engine::GameObject* burst = ui.Element(card, "Explosion", anchors::CENTER, {0.f, 0.f}, {10.f, 10.f});
    menu.ExplosionParticle = AddBurst(burst, palette::GOLD, 40, 600.f);
    menu.ClaimCard = card;
    card->SetActive(false);

    // Over the claim card's parent, so the sparks share its local space.
    engine::GameObject* sparks = ui.Stretched(root, "ClaimSparks");
    for (int i = 0; i < SkinMenuBuilder::SPARK_COUNT; ++i)
        AddSpark(ui, sparks, i);
    menu.ClaimProjectileEffectHolder = sparks;
}

}  // namespace

// Shared by the card template and the claim card, so both start with the same picture.
std::string SkinMenuBuilder::DefaultIcon() {
    return InterfaceSprites::Skill(SkillEnum::MagicMissile);
}

// Returns a recipe, not a card: the function makes its own UIBuilder from the world of the root it
// is given, so it does not depend on the builder passed to Build, which may be gone when a card is
// made. Face must be created before Controls, since the two are known by child index.
engine::Template SkinMenuBuilder::CardTemplate() {
    return engine::Template("SkinCard", [](engine::GameObject& root) {
        UIBuilder ui(root.GetWorld());
        root.AddComponent<engine::RectTransform>()->Place(anchors::CENTER, {0.f, 0.f}, CARD_SIZE);
        auto* card = root.AddComponent<SkinCard>();

        // Child 0: the face.
        engine::GameObject* face = ui.Stretched(&root, "Face");
        card->Frame = UIBuilder::AddImage(face, FRAME, "UI/Panel");
        card->Frame->RaycastTarget = false;  // the card holder takes a tap on the card
        engine::GameObject* icon = ui.Element(face, "Icon", anchors::CENTER, {0.f, 62.f}, {112.f, 112.f});
        card->Icon = UIBuilder::AddImage(icon, palette::WHITE, SkinMenuBuilder::DefaultIcon());
        card->Icon->PreserveAspect = true;
        card->Icon->RaycastTarget = false;
        card->Icon->Shine = true;
        engine::GameObject* name = ui.Element(face, "Name", anchors::CENTER, {0.f, -26.f}, {196.f, 82.f});
        card->Description = UIBuilder::AddText(name, "", NAME_SIZE);

        // Child 1: the controls.
        engine::GameObject* controls = ui.Stretched(&root, "Controls");
        // Glow and button share a centre 36 units above the card's bottom. At 200 by 80 against
        // 170 by 52, the glow shows 15 units at the sides and 14 above and below.
        engine::GameObject* glow = ui.Element(controls, "Glow", anchors::BOTTOM, {0.f, 36.f}, {200.f, 80.f});
        card->SelectButtonGlow = UIBuilder::AddImage(glow, palette::GOLD, "UI/Glow");
        card->SelectButtonGlow->RaycastTarget = false;
        engine::GameObject* button =
            ui.Element(controls, "SelectButton", anchors::BOTTOM, {0.f, 36.f}, {170.f, 52.f});
        card->SelectButton = UIBuilder::AddImage(button, BUTTON, "UI/Button");
        // The listener holds a handle and tests it, so a click arriving after the card is gone
        // does nothing; a raw pointer would dangle.
        engine::Handle<SkinCard> self(card);
        UIBuilder::AddButton(button)->OnClick.AddListener([self] {
            if (self) self->Select();
        });
        AddClickSound(button);
        card->SelectButtonText = UIBuilder::AddText(ui.Stretched(button, "Label"), "", 30.f);
        card->SelectButtonText->Bold = true;

        // Takes the same place as the select button, so the two would cover each other if shown
        // together. The holder is passed to SkinCard so that the bar can be switched as a whole,
        // fill and text included.
        engine::GameObject* bar =
            ui.Element(controls, "ProgressBar", anchors::BOTTOM, {0.f, 36.f}, {170.f, 36.f});
        UIBuilder::AddImage(bar, BAR_BACK, "UI/BarBack")->RaycastTarget = false;
        card->UnlockProgressBarHolder = bar;
        // The pivot on the left edge keeps that end fixed. Starting 4 units in, 162 wide and 28
        // high, the fill leaves a 4-unit rim inside the 170 by 36 bar.
        engine::GameObject* fill =
            ui.Element(bar, "Fill", anchors::LEFT, {4.f, 0.f}, {162.f, 28.f}, {0.f, 0.5f});
        card->UnlockProgressBar = UIBuilder::AddFilledImage(fill, palette::ARCANE, false);
        card->UnlockProgressBar->Sprite = "UI/BarFill";
        card->UnlockProgressBarText = UIBuilder::AddText(ui.Stretched(bar, "Progress"), "", 26.f);
        // Works from the card's root, so it comes after the button has been added.
        UIBuilder::GrowTouchTargets(root);
    });
}

SkinMenuController* SkinMenuBuilder::Build(UIBuilder& ui, UIHolder& holder, GameController& controller,
                                           engine::GameObject* canvas) {
    engine::GameObject* root = ui.Stretched(canvas, "SkinMenu");
    auto* menu = root->AddComponent<SkinMenuController>();
    menu->Backdrop = UIBuilder::AddImage(root, CLEAR);  // keeps taps off the game while open
    menu->CardTemplate = CardTemplate();

    engine::GameObject* parchment =
        ui.Element(root, "Parchment", anchors::CENTER, {0.f, 0.f}, PARCHMENT_SIZE);
    UIBuilder::AddImage(parchment, palette::WHITE, "UI/Parchment");
    menu->Parchment = parchment->GetComponent<engine::RectTransform>();
    engine::GameObject* title = ui.Element(parchment, "Title", anchors::TOP, {0.f, -70.f}, {800.f, 90.f});
    UIBuilder::AddText(title, "Skins", 72.f, INK)->Bold = true;
    // Spans 375 above to 445 below the parchment's centre. Three rows of 260-unit cards take 780
    // of the 820 units, leaving 40 for gaps; the title ends 10 units above the holder.
    menu->CardHolder = ui.Element(parchment, "CardHolder", anchors::CENTER, {0.f, -35.f}, {1800.f, 820.f});
    // One catcher under every card: a tap on a locked card says what it needs.
    UIBuilder::AddImage(menu->CardHolder.Get(), CLEAR);
    menu->CardHolder->AddComponent<SkinCardTaps>()->Menu = menu;
    // Between the last row and the parchment's lower roller.
    engine::GameObject* hint = ui.Element(parchment, "Hint", anchors::BOTTOM, {0.f, 30.f}, {1600.f, 44.f});
    // The hint covers 8 to 52 units above the parchment's bottom edge and the card holder ends at
    // 55, so making either taller means moving the other.
    menu->HintText = UIBuilder::AddText(hint, "", 34.f, INK);

    engine::GameObject* close = ui.LabelledButton(root, "CloseButton", "Close", anchors::TOP_RIGHT,
                                                  {-190.f, -70.f}, {300.f, 100.f}, BUTTON);
    auto* hider = close->AddComponent<Hider>();
    hider->HideDirection = HideDirectionEnum::Right;
    hider->MoveAmount = CLOSE_TRAVEL;
    menu->CloseButton = hider;
    engine::Handle<engine::Component> flow = FlowParts::Of(controller).Flow;
    BindFlowCommand(*close->GetComponent<engine::Button>(), flow, FlowCommandEnum::HideSkinMenu);

    BuildClaim(ui, *menu, root);
    root->SetActive(false);

    // A missing main menu, a missing SkinButton and one without a Button component all end in the
    // same warning. The menu is still built and returned in that case, so callers get a valid
    // pointer either way.
    engine::GameObject* skins = holder.MainMenu ? holder.MainMenu->FindInDescendants("SkinButton") : nullptr;
    if (engine::Button* button = skins ? skins->GetComponent<engine::Button>() : nullptr)
        BindFlowCommand(*button, flow, FlowCommandEnum::ShowSkinMenu);
    else
        engine::Log::Warning("The main menu has no SkinButton; the skin menu cannot open");
    return menu;
}

}  // namespace velmora

/*
 * Builds three panels that start switched off: the options menu, the share popup and the ads
 * consent popup. The first two go on the caller's canvas and the third on a canvas of its own. The
 * popups and the consent switch's knob are recorded in the UIHolder, while the options menu's
 * ContactMenuController is returned to the caller. Opening the consent popup and closing the menu
 * go through flow commands, and the link buttons call the ContactMenuController directly.
 */
#include "content/scenes/OptionsBuilder.h"

#include <functional>
#include <string>

#include "content/meshes/Palette.h"
#include "content/scenes/SummaryBuilder.h"
#include "content/widgets/UIBuilder.h"
#include "core/Hider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/AdsTargetingConsentPopup.h"
#include "flow/ContactMenuController.h"
#include "flow/FlowParts.h"
#include "flow/ShareGamePopup.h"
#include "flow/UIAudioPlayer.h"
#include "flow/UIHolder.h"

namespace velmora {

namespace {

// Far enough for a centred panel to clear the widest screen: at 21:9 the canvas is
// 2520 units wide, so half of it plus half the widest panel (1000) and a margin.
constexpr float PANEL_TRAVEL = 1800.f;
constexpr glm::vec4 PANEL{0.08f, 0.10f, 0.16f, 0.92f};
constexpr glm::vec4 DARK{0.05f, 0.05f, 0.08f, 0.9f};
constexpr glm::vec4 BUTTON{0.22f, 0.30f, 0.55f, 1.f};
constexpr glm::vec4 ACCEPT{0.95f, 0.65f, 0.15f, 1.f};

// The same travel serves every direction. Sideways, a centred panel 1000 wide needs 1260 + 500 =
// 1760 units on the 2520-wide canvas, which leaves 40 to spare. A panel wider than 1080 moved left
// or right would need a larger PANEL_TRAVEL.
Hider* AddHider(engine::GameObject* panel, HideDirectionEnum direction) {
    auto* hider = panel->AddComponent<Hider>();
    hider->HideDirection = direction;
    hider->MoveAmount = PANEL_TRAVEL;
    return hider;
}

// Callers dereference the result or store it unchecked, so the object must already have its Button
// component.
engine::Button* ButtonOf(engine::GameObject* object) {
    return object->GetComponent<engine::Button>();
}

// Buttons whose action plays no sound of its own click as the rest of the interface does.
void ClickAudibly(engine::GameObject* button) {
    auto* sound = button->AddComponent<UIAudioPlayer>();
    sound->playOnClick = true;
    sound->clickClip = UIClipsEnum::Click;
}

// Adds a click listener that calls a member function of the target. It adds to the button's
// listeners and replaces none.
template <class Target>
void Bind(engine::GameObject* button, Target* target, void (Target::*action)()) {
    // The listener keeps a handle by value instead of the raw pointer, so a click that finds the
    // target gone does nothing.
    engine::Handle<Target> ref(target);
    ButtonOf(button)->OnClick.AddListener([ref, action] {
        if (Target* t = ref.Get()) (t->*action)();
    });
}

ContactMenuController* BuildOptionsPanel(UIBuilder& ui, UIHolder& holder, const FlowParts& flow,
                                         engine::GameObject* canvas) {
    engine::GameObject* menu = ui.Stretched(canvas, "OptionsMenu");
    // Sits on the menu's root and is created before the link rows, since each of them is bound to
    // it.
    auto* contact = menu->AddComponent<ContactMenuController>();

    // Tall enough for a thumb-sized hit area on every row (UIBuilder::MIN_TOUCH_SIZE).
    engine::GameObject* panel =
        ui.Element(menu, "OptionsPanel", anchors::CENTER, {0.f, 0.f}, {900.f, 1020.f});
    UIBuilder::AddImage(panel, PANEL, "UI/Panel");
    AddHider(panel, HideDirectionEnum::Right);
    engine::GameObject* title = ui.Element(panel, "Title", anchors::TOP, {0.f, -75.f}, {800.f, 100.f});
    UIBuilder::AddText(title, "Options", 80.f)->Bold = true;

    engine::GameObject* label =
        ui.Element(panel, "AdsConsentLabel", anchors::TOP, {-120.f, -195.f}, {520.f, 80.f});
    UIBuilder::AddText(label, "Personalised ads", 48.f);
    engine::GameObject* consent =
        ui.Element(panel, "AdsConsentSwitch", anchors::TOP, {250.f, -195.f}, {200.f, 90.f});
    UIBuilder::AddImage(consent, DARK, "UI/SwitchBack");
    // The button must be added before the next line, which looks it up and dereferences it.
    UIBuilder::AddButton(consent);
    // A press does not move the knob here; it asks the flow to show the consent popup, where the
    // player makes the choice.
    BindFlowCommand(*ButtonOf(consent), flow.Flow, FlowCommandEnum::ShowAdsTargetingConsentPopup);
    // The knob starts at the left end: centred at -50 and 84 wide, it reaches -92, which is 8
    // units inside the switch's edge at -100. The mirrored place on the right is +50.
    engine::GameObject* knob = ui.Element(consent, "Knob", anchors::CENTER, {-50.f, 0.f}, {84.f, 84.f});
    // Taps on the knob fall through to the switch behind it, which holds the button.
    UIBuilder::AddImage(knob, palette::WHITE, "UI/SwitchKnob")->RaycastTarget = false;
    holder.MainMenuAdsToggle = knob->GetComponent<engine::RectTransform>();

    // One row of the link list: the object's name, the text on the button and the member function
    // its click calls.
    struct Link {
        const char* name;
        const char* label;
        void (ContactMenuController::*open)();
    };
    const Link links[] = {{"TermsOfServiceButton", "Terms of Service", &ContactMenuController::OpenToS},
                          {"WebsiteButton", "Velmora website", &ContactMenuController::OpenSite},
                          {"StudioButton", "Tolvane's website", &ContactMenuController::OpenTolvane},
                          {"SupportButton", "Support", &ContactMenuController::OpenSupport}};
    // Centre of the first row, measured down from the panel's top. The Close button's centre is at
    // -940 (80 above the bottom of a 1020-tall panel), so the rows have to fit into the 600 units
    // between the two. Check that room before adding a link.
    float y = -340.f;
    for (const Link& link : links) {
        engine::GameObject* button =
            ui.LabelledButton(panel, link.name, link.label, anchors::TOP, {0.f, y}, {560.f, 96.f}, BUTTON);
        Bind(button, contact, link.open);
        ClickAudibly(button);
        // Steps by the touch size and not by the drawn height of 96, so hit areas of that size on
        // neighbouring rows stay 5 units apart.
        y -= UIBuilder::MIN_TOUCH_SIZE + 5.f;
    }
    engine::GameObject* close = ui.LabelledButton(panel, "CloseOptionsButton", "Close", anchors::BOTTOM,
                                                  {0.f, 80.f}, {360.f, 96.f}, DARK);
    BindFlowCommand(*ButtonOf(close), flow.Flow, FlowCommandEnum::CloseOptionsMenu);
    ClickAudibly(close);

    menu->SetActive(false);
    return contact;
}

// Builds the popup's widgets and hands them to the ShareGamePopup component. The description and
// the notice start empty, and neither button gets a listener here, so both are left to the
// component's fields.
void BuildSharePopup(UIBuilder& ui, UIHolder& holder, engine::GameObject* canvas) {
    engine::GameObject* root = ui.Stretched(canvas, "ShareGamePopup");
    auto* popup = root->AddComponent<ShareGamePopup>();
    engine::GameObject* panel = ui.Element(root, "Panel", anchors::CENTER, {0.f, 0.f}, {1000.f, 640.f});
    UIBuilder::AddImage(panel, PANEL, "UI/Panel");
    AddHider(panel, HideDirectionEnum::Up);
    engine::GameObject* title = ui.Element(panel, "Title", anchors::TOP, {0.f, -70.f}, {900.f, 90.f});
    UIBuilder::AddText(title, "Night mode", 72.f, palette::ICE)->Bold = true;
    engine::GameObject* icon = ui.Element(panel, "MageIcon", anchors::LEFT, {150.f, 20.f}, {170.f, 170.f});
    UIBuilder::AddImage(icon, palette::ARCANE, "UI/Skills/MagicMissile")->RaycastTarget = false;
    popup->MageIcon = icon->GetComponent<engine::RectTransform>();
    engine::GameObject* description =
        ui.Element(panel, "Description", anchors::CENTER, {110.f, 20.f}, {680.f, 260.f});
    popup->Description = UIBuilder::AddText(description, "", 46.f);
    engine::GameObject* notice = ui.Element(panel, "Notice", anchors::CENTER, {110.f, -140.f}, {680.f, 60.f});
    popup->Notice = UIBuilder::AddText(notice, "", 40.f);
    popup->Notice->Bold = true;
    // Centred at +180 and -180 and 320 wide, the two buttons leave a gap of 40 units between them.
    // The consent popup uses the same spacing.
    popup->ShareButton = ButtonOf(ui.LabelledButton(panel, "ShareButton", "Share", anchors::BOTTOM,
                                                    {180.f, 90.f}, {320.f, 110.f}, ACCEPT));
    popup->BackButton = ButtonOf(ui.LabelledButton(panel, "BackButton", "Back", anchors::BOTTOM,
                                                   {-180.f, 90.f}, {320.f, 110.f}, DARK));
    root->SetActive(false);
    holder.ShareGamePopup = popup;
}

// Takes no canvas because it makes its own, which lets it be sorted apart from the menu. Only the
// root beneath that canvas is switched off at the end.
void BuildConsentPopup(UIBuilder& ui, UIHolder& holder) {
    // Over the summary and its chest result box, which ask for consent too.
    engine::GameObject* canvas = ui.Canvas("ConsentPopupCanvas", SummaryBuilder::SORTING_ORDER + 2);
    engine::GameObject* root = ui.Stretched(canvas, "AdsTargetingConsentPopup");
    auto* popup = root->AddComponent<AdsTargetingConsentPopup>();
    engine::GameObject* panel = ui.Element(root, "Panel", anchors::CENTER, {0.f, 0.f}, {1000.f, 600.f});
    UIBuilder::AddImage(panel, PANEL, "UI/Panel");
    // The popup keeps its panel's hider as well as its two buttons, so it can reach them without
    // searching its children.
    popup->Hider = AddHider(panel, HideDirectionEnum::Down);
    engine::GameObject* title = ui.Element(panel, "Title", anchors::TOP, {0.f, -70.f}, {900.f, 90.f});
    UIBuilder::AddText(title, "Personalised ads", 72.f)->Bold = true;
    engine::GameObject* text = ui.Element(panel, "Text", anchors::CENTER, {0.f, 30.f}, {860.f, 220.f});
    UIBuilder::AddText(text, "May the ad network use your data to show ads that suit you?", 44.f);
    popup->AcceptButton = ButtonOf(ui.LabelledButton(panel, "AcceptButton", "Accept", anchors::BOTTOM,
                                                     {180.f, 90.f}, {320.f, 110.f}, ACCEPT));
    popup->DeclineButton = ButtonOf(ui.LabelledButton(panel, "DeclineButton", "Decline", anchors::BOTTOM,
                                                      {-180.f, 90.f}, {320.f, 110.f}, DARK));
    root->SetActive(false);
    holder.AdsTargetingConsentPopup = popup;
}

}  // namespace

// The order matters on the shared canvas: the share popup is added after the options menu and so
// is drawn over it.
ContactMenuController* OptionsBuilder::Build(UIBuilder& builder, UIHolder& ui, GameController& controller,
                                             engine::GameObject* canvas) {
    ContactMenuController* contact = BuildOptionsPanel(builder, ui, FlowParts::Of(controller), canvas);
    BuildSharePopup(builder, ui, canvas);
    BuildConsentPopup(builder, ui);
    return contact;
}

}  // namespace velmora

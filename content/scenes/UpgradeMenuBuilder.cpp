/*
 * Assembles the upgrade menu under an existing canvas and gives UpgradeMenuController and its
 * SpellCards pointers to the pieces they work with. Build lays out the frame and, through
 * MenuBuilder, fills two pages of spell cards and one crystal panel; the small helpers above it
 * make the labels, bursts and buttons. Presses travel back through callbacks that hold a handle to
 * the controller and do nothing once it is empty, while opening and closing are bound to flow
 * commands. The main menu's button has to be looked up before any object of this menu exists, and
 * the root is switched off last.
 */
#include "content/scenes/UpgradeMenuBuilder.h"

#include <iterator>
#include <string>

#include "content/meshes/Palette.h"
#include "content/ui/InterfaceSprites.h"
#include "content/widgets/UIBuilder.h"
#include "core/Hider.h"
#include "core/SkillEnum.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/AudioController.h"
#include "flow/FlowParts.h"
#include "menus/SpellCard.h"
#include "menus/UpgradeMenuController.h"

namespace velmora {

namespace {

constexpr glm::vec4 CLEAR{0.f, 0.f, 0.f, 0.f};
constexpr glm::vec4 INK{0.25f, 0.15f, 0.08f, 1.f};
constexpr glm::vec4 BUY{0.25f, 0.62f, 0.30f, 1.f};
constexpr glm::vec4 COMBINE{0.95f, 0.65f, 0.15f, 1.f};
constexpr glm::vec4 ARROW{0.22f, 0.30f, 0.55f, 1.f};
constexpr glm::vec2 PARCHMENT_SIZE{1920.f, 900.f};
constexpr glm::vec2 CARD_SIZE{300.f, 420.f};
// Taking positions as centres, the cards span -760 to -460 and -200 to 100 on the parchment, the
// crystal panel 300 to 820, and the right arrow starts at 825. Widening or moving one of them
// means checking its neighbours.
constexpr float TAB_X = -330.f;
constexpr float CARD_SPACING = 560.f;
constexpr float CRYSTAL_PANEL_X = 560.f;
// The close button reaches at most 230 in from the right edge (110 offset plus 120 width), so a
// travel of 400 takes it fully out of view.
constexpr float CLOSE_TRAVEL = 400.f;
constexpr float PROMPT_TRAVEL = 500.f;

// One row of fixed art and wording for a spell's card; Card picks the row by the spell's enum
// value, so the order of rows matters.
struct CardLook {
    // Serves twice: as the title printed on the card and as the ending of the card object's name.
    const char* Name;
    const char* Frame;
    // May be null; Card then falls back to the spell's interface icon in the lightning colour.
    const char* Picture;
    glm::vec4 Tint;  // over the frame sprite; the bolt fall has no card of its own
};

// The upgrade cards, by SkillEnum.
const CardLook CARD_LOOKS[] = {
    {"Magic Missile", "UI/UpgradeStore/upgrade_card_magic_missile",
     "UI/UpgradeStore/upgrade_skill_image_crystal", palette::WHITE},
    {"Fireball", "UI/UpgradeStore/upgrade_card_fireball", "UI/UpgradeStore/upgrade_skill_image_fireball",
     palette::WHITE},
    {"Ice Spear", "UI/UpgradeStore/upgrade_card_ice_spearhead",
     "UI/UpgradeStore/upgrade_skill_image_ice_spear", palette::WHITE},
    {"Bolt Fall", InterfaceSprites::PANEL, nullptr, palette::LIGHTNING},
};
// The array takes its size from its rows, so a spell added to the enum without a row stops the
// build here instead of reading past the end in Card. It checks the number of rows, not their
// order.
static_assert(std::size(CARD_LOOKS) == SKILL_COUNT, "a card per spell");

// Makes a bold text on a child element of its own, anchored to the parent's centre, so positions
// are offsets from the middle of the parent.
engine::Text* Label(UIBuilder& ui, engine::GameObject* parent, const std::string& name,
                    const std::string& value, glm::vec2 position, glm::vec2 size, float fontSize,
                    glm::vec4 color = INK) {
    engine::GameObject* element = ui.Element(parent, name, anchors::CENTER, position, size);
    engine::Text* text = UIBuilder::AddText(element, value, fontSize, color);
    text->Bold = true;
    return text;
}

// Puts a burst on a small element of its own, so its place is set apart from the image it
// decorates. Callers vary only the colour and the particle count; the last two burst arguments are
// the same for all.
engine::ParticleSystem* Shine(UIBuilder& ui, engine::GameObject* parent, const std::string& name,
                              glm::vec2 position, glm::vec4 color, int count) {
    engine::GameObject* element = ui.Element(parent, name, anchors::CENTER, position, {10.f, 10.f});
    return UIBuilder::AddBurst(element, color, count, 120.f, 260.f);
}

// Returns the Button component rather than its object; callers that switch the whole button on and
// off take GetGameObject() from it.
engine::Button* ActionButton(UIBuilder& ui, engine::GameObject* parent, const std::string& name,
                             const std::string& label, glm::vec2 position, glm::vec2 size, glm::vec4 color,
                             std::function<void()> action) {
    engine::GameObject* object =
        ui.LabelledButton(parent, name, label, anchors::CENTER, position, size, color);
    // Used unchecked, so LabelledButton must leave a Button on the object it returns.
    auto* button = object->GetComponent<engine::Button>();
    button->OnClick.AddListener(std::move(action));
    return button;
}

// A purchase button: its label above and the price with a coin below.
struct PriceButton {
    // The button's background image, not its Button component: the click is already bound when
    // BuyButton returns.
    engine::Image* Image;
    engine::Text* Label;
    engine::Text* Cost;
};

// Builds the button by hand instead of through LabelledButton because it needs two lines of text
// and a coin. The label starts as "Upgrade" and the cost as "0"; both texts are returned so that
// the owner can rewrite them.
PriceButton BuyButton(UIBuilder& ui, engine::GameObject* parent, const std::string& name, glm::vec2 position,
                      std::function<void()> action) {
    engine::GameObject* object = ui.Element(parent, name, anchors::CENTER, position, {300.f, 130.f});
    engine::Image* image = UIBuilder::AddImage(object, BUY, InterfaceSprites::BUTTON);
    UIBuilder::AddButton(object)->OnClick.AddListener(std::move(action));
    engine::Text* label =
        Label(ui, object, "Label", "Upgrade", {0.f, 28.f}, {280.f, 60.f}, 44.f, palette::WHITE);
    engine::GameObject* coin = ui.Element(object, "Coin", anchors::CENTER, {-70.f, -30.f}, {44.f, 44.f});
    // The coin lies on top of the button, so it must not take the tap itself.
    UIBuilder::AddImage(coin, palette::GOLD, InterfaceSprites::COIN)->RaycastTarget = false;
    engine::Text* cost =
        UIBuilder::Outline(Label(ui, object, "Cost", "0", {50.f, -30.f}, {180.f, 54.f}, 40.f, palette::GOLD));
    // The coin ends at x -48 and the text box starts at -40. Aligned left, the price keeps that
    // gap of 8 however many digits it has; centred, a short price would drift away from the coin.
    cost->Align = engine::TextAlignEnum::Left;
    return {image, label, cost};
}

// Holds what the card and panel builders share during one Build call. It lives on Build's stack,
// so nothing that stays in the scene may keep a pointer to it.
class MenuBuilder {
public:
    MenuBuilder(UIBuilder& ui, UpgradeMenuController& menu) : ui(ui), menu(menu), self(&menu) {}

    // Builds one spell's column and returns its filled SpellCard. Within the 760 tall root the
    // card covers y -90 to 330, the count -160 to -100, the combine row -240 to -160 and the buy
    // button -375 to -245, so there is little room to grow any of them.
    SpellCard* Card(engine::GameObject* tab, SkillEnum skill, float x) {
        const CardLook& look = CARD_LOOKS[static_cast<int>(skill)];
        engine::GameObject* root = ui.Element(tab, std::string("SpellCard") + look.Name, anchors::CENTER,
                                              {x, 0.f}, {CARD_SIZE.x, 760.f});
        auto* card = root->AddComponent<SpellCard>();

        engine::GameObject* cardObject = ui.Element(root, "Card", anchors::CENTER, {0.f, 120.f}, CARD_SIZE);
        card->Card = UIBuilder::AddImage(cardObject, look.Tint, look.Frame);
        card->Card->RaycastTarget = false;
        // Both fields name the same image, so a change made through one shows through the other.
        card->CardFrame = card->Card;
        engine::GameObject* picture =
            ui.Element(cardObject, "Picture", anchors::CENTER, {0.f, 30.f}, {210.f, 210.f});
        // The tint and the sprite are chosen by the same test and must stay in step: card art
        // keeps its own colours under white, while the fallback icon is coloured here.
        engine::Image* pictureImage =
            UIBuilder::AddImage(picture, look.Picture ? palette::WHITE : palette::LIGHTNING,
                                look.Picture ? std::string(look.Picture) : InterfaceSprites::Skill(skill));
        pictureImage->RaycastTarget = false;
        pictureImage->Shine = true;
        Label(ui, cardObject, "Name", look.Name, {0.f, -150.f}, {260.f, 50.f}, 36.f, palette::WHITE);
        // A child of the root, not of the card, so it needs the card's own offset of 120 to sit
        // over its centre.
        card->UpgradeShine = Shine(ui, root, "UpgradeShine", {0.f, 120.f}, palette::LIGHTNING, 16);

        engine::GameObject* badge =
            ui.Element(cardObject, "LevelHolder", anchors::TOP_LEFT, {20.f, -20.f}, {90.f, 90.f});
        card->LevelHolder = UIBuilder::AddImage(badge, COMBINE, InterfaceSprites::BADGE);
        card->LevelHolder->RaycastTarget = false;
        card->LevelText = Label(ui, badge, "LevelText", "1", {0.f, 0.f}, {90.f, 80.f}, 48.f, palette::WHITE);
        card->LevelChangeShine = Shine(ui, badge, "LevelChangeShine", {0.f, 0.f}, palette::GOLD, 10);

        engine::GameObject* count =
            ui.Element(root, "CardCount", anchors::CENTER, {0.f, -130.f}, {300.f, 60.f});
        card->CardCount = count;
        // White, or green once full: outlined to read on the parchment.
        card->CombineCount =
            UIBuilder::Outline(Label(ui, count, "CombineCount", "0/100", {0.f, 0.f}, {300.f, 60.f}, 44.f));
        // Has exactly the place and size of the count above, so the two would overprint if shown
        // together.
        card->CombineBonus = Label(ui, count, "CombineBonus", "Bonus unlocked", {0.f, 0.f}, {300.f, 60.f},
                                   40.f, SpellCard::COMBINE_READY_COLOR);
        card->FragmentChangeShine = Shine(ui, count, "FragmentChangeShine", {0.f, 0.f}, palette::GOLD, 12);

        engine::GameObject* combine =
            ui.Element(root, "CombineHolder", anchors::CENTER, {0.f, -200.f}, {300.f, 80.f});
        card->CombineHolder = combine;
        // The callbacks copy this local handle. Capturing the builder's member would capture the
        // builder itself, which is gone by the time a button is pressed.
        engine::Handle<UpgradeMenuController> owner = self;
        // The button and the instructions below share one spot in the holder, as the count and the
        // bonus do. The skill is captured by value, so each card's button acts on its own spell.
        card->CombineButton = ActionButton(ui, combine, "CombineButton", "Combine", {0.f, 0.f}, {260.f, 80.f},
                                           COMBINE, [owner, skill] {
                                               if (owner) owner->CombineSpellCardFragments(skill);
                                           });
        card->CombineInstructions =
            Label(ui, combine, "CombineInstructions", "Collect 100 cards", {0.f, 0.f}, {300.f, 60.f}, 32.f);

        PriceButton buy = BuyButton(ui, root, "BuyButton", {0.f, -310.f}, [owner, skill] {
            if (owner) owner->PurchaseSpellUpgrade(skill);
        });
        card->UpgradeButton = buy.Image;
        card->UpgradeButtonText = buy.Label;
        card->CostText = buy.Cost;
        return card;
    }

    // The crystal's counterpart of Card: the same pieces, but stored straight in the menu's
    // fields, since there is one crystal and no SpellCard for it. A second call would overwrite
    // those fields and leave the first panel without an owner.
    void CrystalPanel(engine::GameObject* parchment) {
        engine::GameObject* panel =
            ui.Element(parchment, "CrystalPanel", anchors::CENTER, {CRYSTAL_PANEL_X, 0.f}, {520.f, 760.f});
        engine::GameObject* card =
            ui.Element(panel, "CrystalCard", anchors::CENTER, {0.f, 190.f}, {260.f, 260.f});
        card->GetTransform().SetLocalScale({-1.f, 1.f, 1.f});  // mirrored at rest
        menu.CrystalCard = UIBuilder::AddImage(card, palette::CRYSTAL, InterfaceSprites::CRYSTAL_ICON);
        menu.CrystalCard->RaycastTarget = false;
        menu.CrystalUpgradeShine =
            Shine(ui, panel, "CrystalUpgradeShine", {0.f, 190.f}, palette::CRYSTAL, 16);
        menu.CrystalUpgradeBurstParticles =
            Shine(ui, panel, "CrystalUpgradeBurstParticles", {0.f, 190.f}, palette::WHITE, 24);
        // Attached to the panel, not to the mirrored card: as a child of the card its number would
        // read backwards.
        engine::GameObject* badge =
            ui.Element(panel, "CrystalLevelHolder", anchors::CENTER, {-150.f, 300.f}, {90.f, 90.f});
        UIBuilder::AddImage(badge, COMBINE, InterfaceSprites::BADGE)->RaycastTarget = false;
        menu.CrystalLevelText =
            Label(ui, badge, "CrystalLevelText", "1", {0.f, 0.f}, {90.f, 80.f}, 48.f, palette::WHITE);
        menu.CrystalUpgradeLevelShine =
            Shine(ui, badge, "CrystalUpgradeLevelShine", {0.f, 0.f}, palette::GOLD, 10);

        // The row reads from left to right: the current value spans -230 to -70, the arrows -50 to
        // 50 and the next value 70 to 230, which leaves gaps of 20 for long numbers.
        engine::GameObject* health =
            ui.Element(panel, "CrystalHealthUpgradeHolder", anchors::CENTER, {0.f, 10.f}, {480.f, 70.f});
        menu.CrystalHealthUpgradeHolder = health;
        menu.CurrentHealthText =
            Label(ui, health, "CurrentHealthText", "100", {-150.f, 0.f}, {160.f, 70.f}, 52.f);
        engine::GameObject* arrows =
            ui.Element(health, "HealthUpgradeArrows", anchors::CENTER, {0.f, 0.f}, {100.f, 70.f});
        UIBuilder::AddText(arrows, ">>", 52.f, SpellCard::COMBINE_READY_COLOR)->Bold = true;
        menu.HealthUpgradeArrows = arrows;
        menu.NextHealthText = Label(ui, health, "NextHealthText", "110", {150.f, 0.f}, {160.f, 70.f}, 52.f,
                                    SpellCard::COMBINE_READY_COLOR);

        engine::GameObject* count =
            ui.Element(panel, "CrystalCardCountHolder", anchors::CENTER, {0.f, -70.f}, {480.f, 60.f});
        menu.CrystalCardCountHolder = count;
        menu.CrystalCombineCountText = UIBuilder::Outline(
            Label(ui, count, "CrystalCombineCountText", "0/100", {0.f, 0.f}, {300.f, 60.f}, 44.f));
        engine::Text* bonus = Label(ui, count, "CrystalCombineBonus", "Bonus unlocked", {0.f, 0.f},
                                    {400.f, 60.f}, 40.f, SpellCard::COMBINE_READY_COLOR);
        // The menu keeps the object here, as it does for the combine button and its hint below, so
        // the whole element can be switched rather than its text.
        menu.CrystalCombineBonus = &bonus->GetGameObject();
        menu.CrystalFragmentShine = Shine(ui, count, "CrystalFragmentShine", {0.f, 0.f}, palette::GOLD, 12);

        engine::GameObject* combine =
            ui.Element(panel, "CrystalCombineHolder", anchors::CENTER, {0.f, -140.f}, {480.f, 80.f});
        menu.CrystalCombineHolder = combine;
        engine::Handle<UpgradeMenuController> owner = self;
        engine::Button* combineButton = ActionButton(ui, combine, "CrystalCombineButton", "Combine",
                                                     {0.f, 0.f}, {260.f, 80.f}, COMBINE, [owner] {
                                                         if (owner) owner->CombineCrystalCardFragments();
                                                     });
        menu.CrystalCombineButton = &combineButton->GetGameObject();
        engine::Text* hint = Label(ui, combine, "CrystalCombineInstructions", "Collect 100 cards", {0.f, 0.f},
                                   {400.f, 60.f}, 32.f);
        menu.CrystalCombineInstructions = &hint->GetGameObject();

        PriceButton buy = BuyButton(ui, panel, "HealthUpgradeButton", {0.f, -250.f}, [owner] {
            if (owner) owner->PurchaseCrystalUpgrade();
        });
        // Replaces the "Upgrade" that BuyButton gives to each button it makes.
        buy.Label->Value = "Max health";
        menu.HealthUpgradeButton = buy.Image;
        menu.HealthUpgradeCostText = buy.Cost;
    }

private:
    // Both references must stay valid while the builder is in use; Build guarantees it by creating
    // them first.
    UIBuilder& ui;
    UpgradeMenuController& menu;
    engine::Handle<UpgradeMenuController> self;
};

}  // namespace

// Returns the controller on an inactive root. The canvas must already hold the main menu if its
// button is to be bound.
UpgradeMenuController* UpgradeMenuBuilder::Build(engine::World& world, engine::GameObject& canvas,
                                                 GameController& controller) {
    UIBuilder ui(world);
    // The main menu's button opens it (found before this menu adds buttons of its own).
    FlowParts flow = FlowParts::Of(controller);
    engine::GameObject* opener = canvas.FindInDescendants("UpgradeButton");
    // Without an object of that name, or without a Button on it, the binding is skipped and the
    // menu is still built, but nothing here will open it.
    if (engine::Button* button = opener ? opener->GetComponent<engine::Button>() : nullptr)
        BindFlowCommand(*button, flow.Flow, FlowCommandEnum::ShowUpgradeMenu);

    engine::GameObject* root = ui.Stretched(&canvas, "UpgradeMenu");
    UIBuilder::AddImage(root, CLEAR);  // the backdrop: it keeps taps off the main menu below
    auto* menu = root->AddComponent<UpgradeMenuController>();
    menu->AudioController = flow.AudioController;
    engine::Handle<UpgradeMenuController> owner(menu);
    MenuBuilder cards(ui, *menu);

    // The width comes from the controller's OpenWidth instead of a number here, so the built size
    // agrees with the width the controller holds.
    engine::GameObject* parchment =
        ui.Element(root, "Parchment", anchors::CENTER, {0.f, 0.f}, {menu->OpenWidth, PARCHMENT_SIZE.y});
    UIBuilder::AddImage(parchment, palette::WHITE, InterfaceSprites::PARCHMENT)->RaycastTarget = false;
    menu->Parchment = parchment->GetComponent<engine::RectTransform>();

    engine::GameObject* gold = ui.Element(parchment, "GoldHolder", anchors::TOP, {0.f, -70.f}, {360.f, 90.f});
    engine::GameObject* coin = ui.Element(gold, "CoinIcon", anchors::CENTER, {-110.f, 0.f}, {72.f, 72.f});
    UIBuilder::AddImage(coin, palette::GOLD, InterfaceSprites::COIN)->RaycastTarget = false;
    menu->PlayerGold = UIBuilder::Outline(
        Label(ui, gold, "PlayerGold", "0", {40.f, 0.f}, {240.f, 80.f}, 60.f, palette::GOLD));
    // Keeps the amount starting beside the coin as it gains digits.
    menu->PlayerGold->Align = engine::TextAlignEnum::Left;

    // Two spells a page, the crystal panel beside them on every page.
    for (int t = 0; t < 2; ++t) {
        engine::GameObject* tab = ui.Element(parchment, "Tab" + std::to_string(t + 1), anchors::CENTER,
                                             {TAB_X, -20.f}, {1100.f, 780.f});
        // Both pages start switched off, so no cards show until one of them is turned on.
        tab->SetActive(false);
        menu->Tabs.emplace_back(tab);
        for (int c = 0; c < 2; ++c) {
            // Page 0 gives spells 0 and 1, page 1 gives 2 and 3. Cards are appended in that order,
            // so SpellCards[i] belongs to spell i. Both loop bounds are fixed at two: a fifth
            // spell needs another page here as well as a row in CARD_LOOKS.
            auto skill = static_cast<SkillEnum>(t * 2 + c);
            // Centres the pair on the tab: c = 0 gives -0.5 x 560 = -280 and c = 1 gives 280.
            float x = (static_cast<float>(c) - 0.5f) * CARD_SPACING;
            menu->SpellCards.emplace_back(cards.Card(tab, skill, x));
        }
    }
    cards.CrystalPanel(parchment);

    engine::Button* left =
        ActionButton(ui, parchment, "LeftButton", "<", {-880.f, 0.f}, {110.f, 140.f}, ARROW, [owner] {
            if (owner) owner->PressLeftButton();
        });
    engine::Button* right =
        ActionButton(ui, parchment, "RightButton", ">", {880.f, 0.f}, {110.f, 140.f}, ARROW, [owner] {
            if (owner) owner->PressRightButton();
        });
    menu->LeftButton = &left->GetGameObject();
    menu->RightButton = &right->GetGameObject();
    // Neither arrow shows until it is switched on through the objects stored above.
    left->GetGameObject().SetActive(false);
    right->GetGameObject().SetActive(false);

    // Hangs on the root rather than the parchment, so its place does not depend on the parchment's
    // movement or width.
    engine::GameObject* close = ui.LabelledButton(root, "CloseButton", "X", anchors::TOP_RIGHT,
                                                  {-110.f, -110.f}, {120.f, 120.f}, ARROW);
    // Closing is sent to the same flow that the opener uses, not to this menu through its handle
    // like the other buttons.
    BindFlowCommand(*close->GetComponent<engine::Button>(), flow.Flow, FlowCommandEnum::HideUpgradeMenu);
    auto* closeHider = close->AddComponent<Hider>();
    closeHider->HideDirection = HideDirectionEnum::Right;
    closeHider->MoveAmount = CLOSE_TRAVEL;
    menu->CloseButton = closeHider;

    // The video-for-gold prompt: built switched off; the menu only ever hides it.
    engine::GameObject* prompt =
        ui.Element(root, "RewardedVideoPrompt", anchors::BOTTOM, {0.f, 110.f}, {760.f, 150.f});
    UIBuilder::AddImage(prompt, {0.08f, 0.10f, 0.16f, 0.85f}, InterfaceSprites::PANEL);
    auto* promptHider = prompt->AddComponent<Hider>();
    promptHider->HideDirection = HideDirectionEnum::Down;
    // The prompt's top edge is at most 260 above the bottom (110 offset plus 150 height), so 500
    // clears the screen.
    promptHider->MoveAmount = PROMPT_TRAVEL;
    ActionButton(ui, prompt, "PlayButton", "Watch for gold", {-110.f, 0.f}, {440.f, 110.f}, BUY, [owner] {
        if (owner) owner->PlayRewardedVideoPrompt();
    });
    ActionButton(ui, prompt, "ClosePromptButton", "X", {290.f, 0.f}, {110.f, 110.f}, ARROW, [owner] {
        if (owner) owner->HideRewardedVideoPrompt();
    });
    menu->RewardedVideoPrompt = prompt;
    prompt->SetActive(false);

    // Stretched over the whole root and added after the other children. Overlay, card holder and
    // burst are all inside it, so switching this one object starts or ends their presence
    // together, including the overlay's hold on taps.
    engine::GameObject* stage = ui.Stretched(root, "CombineAnimation");
    menu->CombineAnimationHolder = stage;
    engine::GameObject* overlay = ui.Stretched(stage, "CombineOverlay");
    menu->CombineOverlay =
        UIBuilder::AddImage(overlay, {0.f, 0.f, 0.f, 0.f});  // takes taps during the effect
    engine::GameObject* holder = ui.Stretched(stage, "CombineCardHolder");
    menu->CombineCardHolder = holder;
    menu->CombineAnimationBurstParticles =
        Shine(ui, stage, "CombineAnimationBurstParticles", {0.f, 0.f}, palette::GOLD, 40);
    stage->SetActive(false);

    // Turning the root on later does not wake the tabs, arrows, prompt or combine stage, which
    // were each switched off on their own.
    root->SetActive(false);
    return menu;
}

}  // namespace velmora

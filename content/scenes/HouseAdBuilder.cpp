/*
 * Builds the house ad on a canvas of its own and returns a view with the three parts needed while
 * the ad runs: the root, the countdown text and the Skip button. The text and the button are only
 * prepared here, and no click listener is bound to Skip. Whoever holds the view drives them.
 */
#include "content/scenes/HouseAdBuilder.h"

#include <glm/vec4.hpp>

#include "content/widgets/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace velmora {

namespace {
constexpr glm::vec4 BACKDROP{0.02f, 0.02f, 0.05f, 0.92f};
constexpr glm::vec4 PANEL{0.22f, 0.14f, 0.38f, 1.f};
constexpr glm::vec4 CAPTION{0.8f, 0.8f, 0.85f, 1.f};
constexpr glm::vec4 HEADLINE{1.f, 0.84f, 0.35f, 1.f};
constexpr glm::vec4 SKIP{0.35f, 0.35f, 0.4f, 1.f};
}  // namespace

HouseAdView HouseAdBuilder::Build(engine::World& world) {
    UIBuilder ui(world);
    HouseAdView view;
    engine::GameObject* canvas = ui.Canvas("HouseAd", SORTING_ORDER);
    view.Root = canvas;

    // The backdrop takes the taps so that nothing under the ad reacts.
    UIBuilder::AddImage(ui.Stretched(canvas, "Backdrop"), BACKDROP);

    engine::GameObject* panel = ui.Element(canvas, "Panel", anchors::CENTER, {0.f, 0.f}, {1200.f, 640.f});
    // Not a raycast target, so a tap on the panel goes to the backdrop beneath it.
    UIBuilder::AddImage(panel, PANEL, "UI/Panel")->RaycastTarget = false;
    UIBuilder::AddText(ui.Element(panel, "Headline", anchors::TOP, {0.f, -140.f}, {1100.f, 120.f}),
                       "New missile skins!", 84.f, HEADLINE)
        ->Bold = true;
    UIBuilder::AddText(ui.Element(panel, "Pitch", anchors::CENTER, {0.f, -20.f}, {1100.f, 200.f}),
                       "Collect skin fragments from chests and\ngive your magic missile a new look.", 48.f);
    view.Countdown = UIBuilder::AddText(
        ui.Element(panel, "Countdown", anchors::BOTTOM, {0.f, 90.f}, {300.f, 100.f}), "", 64.f);

    // The pivot is the top-left corner as well, so {40, -40} is the margin of the box's corner. A
    // centred pivot would start the 500-wide box 210 units off the left edge (40 - 250).
    UIBuilder::AddText(
        ui.Element(canvas, "Caption", anchors::TOP_LEFT, {40.f, -40.f}, {500.f, 60.f}, anchors::TOP_LEFT),
        "Advertisement", 40.f, CAPTION)
        ->Align = engine::TextAlignEnum::Left;

    engine::GameObject* skip =
        ui.LabelledButton(canvas, "Skip", "Skip", anchors::TOP_RIGHT, {-180.f, -80.f}, {260.f, 100.f}, SKIP);
    skip->SetActive(false);
    UIBuilder::GrowTouchTargets(*skip);
    view.SkipButton = skip;
    return view;
}

}  // namespace velmora

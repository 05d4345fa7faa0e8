// The skin menu in the window at the shapes of phones, tablets and desktops:
// every card stands on the parchment, and every skin's name is drawn whole, at
// a readable size, inside its own box (not under the card's count bar). Where a
// name's ink lies is found by drawing the menu again with the names blank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "menus/SkinCard.h"
#include "menus/SkinMenuController.h"
#include "tests/app/ScreenWindowFixture.h"

namespace velmora {
namespace {

// The smallest name a player on a phone can read, in screen pixels (CSS pixels in a page).
constexpr float SMALLEST_NAME_PIXELS = 11.f;

struct Shape {
    int Width, Height;
};

class SkinMenuWindowTest : public ScreenWindowFixture, public ::testing::WithParamInterface<Shape> {};

TEST_P(SkinMenuWindowTest, EveryNameIsWholeReadableAndClearOfItsBar) {
    Open(GetParam().Width, GetParam().Height);
    RunToMenu();
    Controller().ShowSkinMenu();
    Frames(150);
    SkinMenuController& menu = *Controller().SkinMenuController;
    ASSERT_GT(menu.MagicMissileSkinCards.size(), 20u);
    app->World().GetTime().SetTimeScale(0.f);
    for (const auto& [skin, card] : menu.MagicMissileSkinCards)
        card->Icon->Shine = false;  // the selected icon's shine sweeps across on real time
    Frames(2);
    Picture named = Shot("skins");
    Frames(1);
    Picture again = Shot("skins-again");  // what moves by itself (the selected icon's shine) is left out

    const engine::Rect parchment = menu.Parchment->ScreenRect();
    const float inset = 20.f * menu.Parchment->GetCanvas()->ScaleFactor();
    std::vector<engine::Rect> boxes;
    std::vector<std::string> names;
    for (const auto& [skin, handle] : menu.MagicMissileSkinCards) {
        SkinCard& card = *handle;
        const engine::Rect rect = card.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(rect.min.y, parchment.min.y + inset)
            << card.Description->Value << " hangs below the parchment";
        EXPECT_LE(rect.max.y, parchment.max.y - inset)
            << card.Description->Value << " stands above the parchment";
        const float pixels =
            card.Description->FontSize * card.Description->GetRect()->GetCanvas()->ScaleFactor();
        EXPECT_GE(pixels, SMALLEST_NAME_PIXELS) << card.Description->Value << " is too small to read";
        boxes.push_back(card.Description->GetRect()->ScreenRect());
        names.push_back(card.Description->Value);
        card.Description->Value = "";
    }
    Frames(1);
    Picture blank = Shot("skins-blank");

    // Every pixel a name changed lies in that name's box: none spills out,
    // under the bar or the button, or past the card's edge.
    std::vector<int> spilled(boxes.size(), 0);
    int inked = 0;
    for (int y = 0; y < named.Height; ++y)
        for (int x = 0; x < named.Width; ++x) {
            if (glm::length(named.At(x, y) - blank.At(x, y)) < 0.08f) continue;
            if (glm::length(named.At(x, y) - again.At(x, y)) > 0.02f) continue;
            ++inked;
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            bool inside = false;
            size_t nearest = 0;
            float best = 1e9f;
            for (size_t i = 0; i < boxes.size() && !inside; ++i) {
                const engine::Rect& r = boxes[i];
                inside = p.x >= r.min.x - 1.f && p.x <= r.max.x + 1.f && p.y >= r.min.y - 1.f &&
                         p.y <= r.max.y + 1.f;
                const float d = glm::length(p - r.Center());
                if (d < best) best = d, nearest = i;
            }
            if (!inside) ++spilled[nearest];
        }
    EXPECT_GT(inked, static_cast<int>(boxes.size()) * 20) << "the names should be drawn";
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(spilled[i], 0) << "\"" << names[i] << "\" spills out of its box";
}

INSTANTIATE_TEST_SUITE_P(Shapes, SkinMenuWindowTest,
                         ::testing::Values(Shape{844, 390}, Shape{740, 360}, Shape{667, 375}, Shape{932, 430},
                                           Shape{1024, 768}, Shape{1280, 720}, Shape{1560, 720},
                                           Shape{960, 720}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.Width) + "x" +
                                    std::to_string(info.param.Height);
                         });

}  // namespace
}  // namespace velmora

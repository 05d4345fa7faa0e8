// Texts a player must read, as the window draws them on a phone's screen:
// between a text's own pixels and the pixels just around them (its outline
// where it has one) the contrast reaches 4.5:1, and 3:1 for the large titles.
// Prints the lowest contrast of each screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "tests/app/GameWindowFixture.h"
#include "tests/support/ScreenTour.h"

namespace velmora {
namespace {

constexpr float TEXT_RATIO = 4.5f, TITLE_RATIO = 3.f;
constexpr float TITLE_SIZE = 100.f;  // canvas units: the game's large titles

float Luminance(glm::vec3 c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Median(std::vector<float> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.f : values[values.size() / 2];
}

// The text's core: pixels of its own colour in its box. For each, what lies
// just around it: of the pixels within 3 px that are not of the text's colour,
// the one that stands out from it most (its outline, where it has one, else
// the background). The text's contrast is the median over the core's edge.
float Contrast(const windowtest::Picture& picture, const engine::Text& text, int& corePixels) {
    constexpr int AROUND = 3;
    engine::Rect box = text.GetRect()->ScreenRect();
    const int x0 = static_cast<int>(box.min.x) - 6, y0 = static_cast<int>(box.min.y) - 6;
    const int x1 = static_cast<int>(box.max.x) + 6, y1 = static_cast<int>(box.max.y) + 6;
    const glm::vec3 own(text.Color);
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < picture.Width && y < picture.Height; };
    auto core = [&](int x, int y) {
        glm::vec3 d = glm::abs(picture.At(x, y) - own);
        return std::max({d.x, d.y, d.z}) <= 0.1f;
    };
    std::vector<float> ratios;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (!inside(x, y) || !core(x, y)) continue;
            const float l = Luminance(picture.At(x, y));
            float best = 0.f;  // none around: inside a thick stroke, left out
            for (int dy = -AROUND; dy <= AROUND; ++dy)
                for (int dx = -AROUND; dx <= AROUND; ++dx) {
                    if (!inside(x + dx, y + dy) || core(x + dx, y + dy)) continue;
                    const float m = Luminance(picture.At(x + dx, y + dy));
                    best = std::max(best, (std::max(l, m) + 0.05f) / (std::min(l, m) + 0.05f));
                }
            if (best > 0.f) ratios.push_back(best);
        }
    corePixels = static_cast<int>(ratios.size());
    return Median(ratios);
}

// What each screen must show readably: texts named by their object, or by what they say.
const std::map<std::string, std::vector<std::string>> READ = {
    {"menu", {"VELMORA", "StageLabel", "Figure"}},  // the figure: the stage's digits
    {"upgrades page 1", {"CombineCount", "CrystalCombineCountText", "PlayerGold", "Cost"}},
    {"title card", {"STAGE"}},
    {"hud", {"GoldText", "WaveText", "InstructionText"}},
    {"options", {"*"}},  // every text on the screen
    {"consent prompt", {"*"}},
    {"share popup", {"*"}},
    {"pause", {"*"}},
};

struct Shape {
    const char* name;
    int width, height;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

class TextContrastWindowTest : public GameWindowFixture, public ::testing::WithParamInterface<Shape> {};

TEST_P(TextContrastWindowTest, EveryTextToReadStandsOutFromWhatIsAroundItOnAPhone) {
    const Shape shape = GetParam();
    testing::ScreenTour::PrepareStore(app->Store());  // before the first frame loads the profile
    backend->Resize(shape.width, shape.height);
    auto tick = [&](int frames) { app->RunFrames(*backend, frames); };
    testing::ScreenTour tour(app->World(), tick);
    std::map<std::string, float> lowest;
    tour.Run(
        [&](const std::string& screen) {
            auto wanted = READ.find(screen);
            if (wanted == READ.end()) return;
            Picture picture = Shot(std::string("contrast ") + shape.name + " " + screen);
            ASSERT_EQ(picture.Width, shape.width);
            std::vector<engine::Text*> texts;
            for (engine::Graphic* graphic : app->World().GetUI().CollectGraphics())
                if (auto* text = dynamic_cast<engine::Text*>(graphic))
                    for (const std::string& name : wanted->second)
                        if ((name == "*" || text->GetGameObject().Name() == name || text->Value == name) &&
                            !text->Value.empty() && text->Color.a > 0.99f)
                            texts.push_back(text);
            EXPECT_FALSE(texts.empty()) << "nothing to read on " << screen;
            const bool everyText = wanted->second.front() == "*";
            for (engine::Text* text : texts) {
                // Every text on the screen: those of panels slid away, or dimmed under a cover, are not on
                // it.
                const glm::vec2 centre = text->GetRect()->ScreenRect().Center();
                const bool onScreen = centre.x >= 0.f && centre.y >= 0.f && centre.x < picture.Width &&
                                      centre.y < picture.Height;
                if (everyText && !onScreen) continue;
                int core = 0;
                const float ratio = Contrast(picture, *text, core);
                if (everyText && core <= 10) continue;
                const float needed = text->FontSize >= TITLE_SIZE ? TITLE_RATIO : TEXT_RATIO;
                EXPECT_GT(core, 10) << screen << ": \"" << text->Value << "\" is not drawn in its colour";
                EXPECT_GE(ratio, needed) << screen << ": \"" << text->Value << "\" ("
                                         << text->GetGameObject().Name() << ") stands at " << ratio << ":1";
                auto [at, added] = lowest.emplace(screen, ratio);
                if (!added) at->second = std::min(at->second, ratio);
                std::printf("contrast %s: \"%s\" %.2f:1\n", screen.c_str(), text->Value.c_str(), ratio);
            }
        },
        /*playTheStage=*/false);
    for (const auto& [screen, ratio] : lowest)
        std::printf("lowest text contrast on %s at %s: %.2f:1\n", screen.c_str(), shape.name, ratio);
    EXPECT_EQ(lowest.size(), READ.size());
}

// CSS px of a phone held sideways and of a tablet; drawn at that size (the
// pixel ratio only scales everything alike).
INSTANTIATE_TEST_SUITE_P(Phones, TextContrastWindowTest,
                         ::testing::Values(Shape{"740x360", 740, 360}, Shape{"1024x768", 1024, 768}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora

// The living scene in the real game's window under a private Xvfb: with the
// game's clock stopped the valley is drawn the same frame after frame; a moment
// later the trees, the banners and the rune stones have moved and nothing else
// has. Where they stand on the screen is found by drawing the same moment with
// them switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "crystal/CrystalController.h"
#include "crystal/CrystalIdleRotation.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "flow/UIHolder.h"
#include "tests/app/GameWindowFixture.h"

namespace velmora {
namespace {

constexpr float CHANGED = 0.06f;  // colour distance that counts as a change

class LivingSceneWindowTest : public GameWindowFixture {
protected:
    // Pixels that differ between two pictures, as a mask.
    static std::vector<bool> Differ(const Picture& a, const Picture& b) {
        std::vector<bool> mask(static_cast<size_t>(a.Width * a.Height));
        for (int y = 0; y < a.Height; ++y)
            for (int x = 0; x < a.Width; ++x)
                mask[static_cast<size_t>(y * a.Width + x)] = glm::length(a.At(x, y) - b.At(x, y)) > CHANGED;
        return mask;
    }
    // The mask grown by `radius` pixels (the moving parts' edges wander a little).
    static std::vector<bool> Grow(const std::vector<bool>& mask, int width, int height, int radius) {
        std::vector<bool> grown(mask.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (!mask[static_cast<size_t>(y * width + x)]) continue;
                for (int dy = -radius; dy <= radius; ++dy)
                    for (int dx = -radius; dx <= radius; ++dx) {
                        int px = x + dx, py = y + dy;
                        if (px >= 0 && py >= 0 && px < width && py < height)
                            grown[static_cast<size_t>(py * width + px)] = true;
                    }
            }
        return grown;
    }
    // A mask as a grey picture, to look at what moved.
    static void SaveMask(const std::vector<bool>& mask, int width, int height, const std::string& path) {
        std::ofstream out(path, std::ios::binary);
        out << "P5 " << width << " " << height << " 255\n";
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x)
                out.put(mask[static_cast<size_t>(y * width + x)] ? static_cast<char>(255) : 0);
    }
    static int Count(const std::vector<bool>& mask) {
        return static_cast<int>(std::count(mask.begin(), mask.end(), true));
    }

    void StopTheClock() { app->World().GetTime().SetTimeScale(0.f); }
    void Frames(int n) { app->RunFrames(*backend, n); }
};

TEST_F(LivingSceneWindowTest, TheFoliageBannersAndRunesMoveWithTheGameClockAndNothingElseDoes) {
    Frames(200);
    ASSERT_TRUE(Controller().UI->MainMenu->ActiveInHierarchy());
    engine::GameObject* foliage = app->World().Find("Foliage");
    engine::GameObject* decorations = app->World().Find("Decorations");
    ASSERT_TRUE(foliage && decorations);
    // The crystal turns, its small crystals float and the menu's camera circles
    // it: all held still here, so that the valley alone is looked at.
    engine::GameObject& hub = Controller().Crystal->GetGameObject();
    for (auto* rotation : hub.GetComponentsInChildren<CrystalIdleRotation>())
        rotation->SetEnabled(false);
    for (auto* animator : hub.GetComponentsInChildren<engine::Animator>())
        animator->SetEnabled(false);

    StopTheClock();
    Frames(1);
    Picture first = Shot("living-first");
    Frames(3);
    Picture again = Shot("living-again");
    EXPECT_EQ(Count(Differ(first, again)), 0) << "a stopped clock draws the same valley";

    foliage->SetActive(false);
    decorations->SetActive(false);
    Frames(1);
    Picture bare = Shot("living-bare");
    foliage->SetActive(true);
    decorations->SetActive(true);
    const std::vector<bool> living = Differ(first, bare);
    ASSERT_GT(Count(living), first.Width * first.Height / 50) << "the menu's view should hold trees";

    // Half a second of game time later.
    app->World().GetTime().SetTimeScale(1.f);
    Frames(30);
    StopTheClock();
    Frames(1);
    Picture later = Shot("living-later");
    const std::vector<bool> moved = Differ(first, later);
    if (const char* dir = std::getenv("VELMORA_TEST_SHOTS"))
        SaveMask(moved, first.Width, first.Height, std::string(dir) + "/living-moved.pgm");
    const std::vector<bool> where = Grow(living, first.Width, first.Height, 2);
    int inside = 0, outside = 0;
    for (size_t i = 0; i < moved.size(); ++i)
        if (moved[i]) ++(where[i] ? inside : outside);
    EXPECT_GT(inside, Count(living) / 50) << "the living parts should have moved";
    EXPECT_LT(outside, first.Width * first.Height / 2000) << "something else moved too";
}

}  // namespace
}  // namespace velmora

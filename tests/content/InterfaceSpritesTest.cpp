// The interface's pictures: every sprite the menus and the HUD name is painted,
// and the painters draw what their images expect of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "content/templates/LootSettings.h"
#include "content/ui/InterfaceSprites.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "loot/SkillCard3D.h"
#include "loot/SkinCard3D.h"
#include "profile/SkinStore.h"
#include "tests/content/ContentWorld.h"

namespace velmora::testing {
namespace {

// Checks the interface's sprites from two sides: that the names in use are registered, and that
// the registered painters produce sensible pixels. CollectSprites adds to a set passed in by the
// caller, skipping images with no sprite name; the first test fills that one set from the loaded
// scenes, then from templates and chest data, and only then compares it with the default registry.
// The other tests need no world: each registers into a registry of its own and inspects the
// entries or the rasterized pixels.
void CollectSprites(const engine::GameObject& root, const std::string& where,
                    std::set<std::pair<std::string, std::string>>& names) {
    for (const engine::Image* image : root.GetComponentsInChildren<engine::Image>(true))
        if (!image->Sprite.empty()) names.emplace(image->Sprite, where + "/" + image->GetGameObject().Name());
}

TEST(InterfaceSprites, EverySpriteTheGameNamesIsRegistered) {
    ContentWorld content;
    // Keyed by the pair, so a sprite used in two places gives two entries and a missing one is
    // reported for both.
    std::set<std::pair<std::string, std::string>> names;  // sprite, where it is used
    for (auto& scene : content.world.GetScenes().LoadedScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            CollectSprites(*root, root->Name(), names);

    // And the sprites set at run time: the menu's stage digits, the chest slots'
    // icons, and the pictures of the cards that rise out of opened chests.
    engine::Container& services = content.Services();
    UIHolder& ui = *content.Find("GameController")->GetComponent<GameController>()->UI;
    for (const engine::Template& digit : ui.StageNumbers)
        CollectSprites(*services.Instantiate(digit, nullptr), "StageNumbers", names);
    // Chest icons are taken straight from the settings without building anything, so the chest's
    // name stands in for the place.
    for (const loot_settings::ChestKind& kind : loot_settings::ChestKinds())
        names.emplace(kind.Icon, kind.Name);
    for (SkillEnum skill : {SkillEnum::MagicMissile, SkillEnum::FireBall, SkillEnum::MagicSpear}) {
        auto* card = services.Instantiate(ui.SkillCardTemplate, nullptr)->GetComponent<SkillCard3D>();
        // The skill must be set before FillView, which chooses the card's contents from it.
        // Calling FillView directly means no frame has to run before the images are collected.
        card->Skill = skill;
        card->FillView();
        CollectSprites(card->GetGameObject(), "SkillCard", names);
    }
    const SkinStore& skins = services.Resolve<SkinStore>();
    for (MagicMissileSkinsEnum skin : skins.GetAllSkins()) {
        auto* card = services.Instantiate(ui.SkinCardTemplate, nullptr)->GetComponent<SkinCard3D>();
        card->Skin = skins.GetSkin(skin);
        card->FillView();
        CollectSprites(card->GetGameObject(), "SkinCard", names);
    }

    const engine::SpriteRegistry& registry = engine::SpriteRegistry::Default();
    // Counts names without their places. The minimum below keeps the test meaningful: a walk that
    // collected nothing would otherwise pass, having no name to look up.
    std::set<std::string> distinct;
    for (const auto& [sprite, where] : names) {
        distinct.insert(sprite);
        EXPECT_TRUE(registry.Contains(sprite)) << "\"" << sprite << "\" used by " << where;
    }
    // The HUD, the menus, the summary, the presentations, chests, cards and skins.
    EXPECT_GT(distinct.size(), 60u);
}

TEST(InterfaceSprites, RegisteringAgainChangesNothing) {
    engine::SpriteRegistry registry;
    InterfaceSprites::Register(registry);
    // Both numbers are taken after the first registration. The count would reveal added entries,
    // while the version can also reveal a change that leaves the count alone.
    uint64_t version = registry.Version();
    int count = registry.Count();
    InterfaceSprites::Register(registry);
    EXPECT_EQ(registry.Version(), version);
    EXPECT_EQ(registry.Count(), count);
}

// Either asks for no check at all, for pictures whose centre may be painted or open.
enum class Alpha { Clear, Solid, Either };

struct PainterCase {
    std::string Name;
    // One expectation serves all four corners, so a picture with differing corners cannot be
    // described by a single case.
    Alpha Center, Corners;
};

// Pixels lie row by row with alpha in the top byte. At width 64, the pixel x = 3, y = 2 is entry
// 131, and a value of 0x80FFFFFF gives alpha 128.
uint8_t AlphaAt(const std::vector<uint32_t>& pixels, int w, int x, int y) {
    return static_cast<uint8_t>(
        pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] >> 24);
}

// Clear means exactly zero and Solid means above 200, so a half-transparent 120 fails either one.
void ExpectAlpha(Alpha expected, uint8_t alpha, const std::string& what) {
    if (expected == Alpha::Clear) {
        EXPECT_EQ(alpha, 0) << what;
    } else if (expected == Alpha::Solid) {
        EXPECT_GT(alpha, 200) << what;
    }
}

TEST(InterfaceSprites, PaintersFillTheirShapes) {
    const std::vector<PainterCase> cases{
        {InterfaceSprites::COIN, Alpha::Solid, Alpha::Clear},
        {InterfaceSprites::MANA_ORB, Alpha::Solid, Alpha::Clear},
        {InterfaceSprites::CRYSTAL_ICON, Alpha::Solid, Alpha::Clear},
        {InterfaceSprites::Skill(SkillEnum::MagicMissile), Alpha::Solid, Alpha::Clear},
        {InterfaceSprites::Skill(SkillEnum::BoltFall), Alpha::Solid, Alpha::Clear},
        {InterfaceSprites::PAUSE, Alpha::Solid, Alpha::Clear},
        {InterfaceSprites::SOUND, Alpha::Solid, Alpha::Clear},
        {InterfaceSprites::SKILL_COOLDOWN, Alpha::Solid, Alpha::Clear},
        {InterfaceSprites::SHINE, Alpha::Solid, Alpha::Clear},
        {"UI/Chests/Golden", Alpha::Solid, Alpha::Clear},
        {"UI/Skins/Icons/Magic_Missile_Spaz", Alpha::Either, Alpha::Clear},
        {"UI/UpgradeStore/upgrade_card_fireball", Alpha::Solid, Alpha::Clear},
        // A ring round the selected spell, open in the middle.
        {InterfaceSprites::SKILL_SELECT, Alpha::Clear, Alpha::Clear},
        // Dark at the edges of the screen only.
        {InterfaceSprites::VIGNETTE, Alpha::Clear, Alpha::Solid},
        {InterfaceSprites::LOADING_BACKGROUND, Alpha::Solid, Alpha::Solid},
        // Nine-sliced frames: filled, with rounded corners.
        {InterfaceSprites::BUTTON, Alpha::Solid, Alpha::Clear},
        {InterfaceSprites::PANEL, Alpha::Solid, Alpha::Clear},
        {InterfaceSprites::BAR_BACK, Alpha::Solid, Alpha::Clear},
        {InterfaceSprites::PARCHMENT, Alpha::Solid, Alpha::Clear},
        {InterfaceSprites::BAR_FILL, Alpha::Solid, Alpha::Solid},
    };
    engine::SpriteRegistry registry;
    InterfaceSprites::Register(registry);
    for (const PainterCase& c : cases) {
        SCOPED_TRACE(c.Name);
        int w = 0, h = 0;
        std::vector<uint32_t> pixels = registry.Rasterize(c.Name, &w, &h);
        // The size must match before any pixel is read, because AlphaAt computes its index from
        // the width without checking it.
        ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * static_cast<size_t>(h));
        ASSERT_FALSE(pixels.empty());
        ExpectAlpha(c.Center, AlphaAt(pixels, w, w / 2, h / 2), "centre");
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
            ExpectAlpha(c.Corners, AlphaAt(pixels, w, x, y),
                        "corner " + std::to_string(x) + "," + std::to_string(y));
        // Guards against a picture that is right at the five sampled points but nearly empty
        // elsewhere. Pixels with alpha above 32 must exceed a twentieth of the area: for 100 by
        // 100, more than 500.
        int visible = 0;
        for (uint32_t p : pixels)
            visible += (p >> 24) > 32;
        EXPECT_GT(visible, w * h / 20) << "paints hardly anything";
    }
}

// Stretching repeats the middle columns of a frame (all of a bar fill): they
// must be alike in every row, or the stretch smears the corners' detail.
TEST(InterfaceSprites, StretchedPartsAreEvenAcrossEachRow) {
    engine::SpriteRegistry registry;
    InterfaceSprites::Register(registry);
    for (const char* name : {InterfaceSprites::BUTTON, InterfaceSprites::PANEL, InterfaceSprites::BAR_BACK,
                             InterfaceSprites::PARCHMENT, InterfaceSprites::BAR_FILL}) {
        SCOPED_TRACE(name);
        const engine::SpriteDefinition* def = registry.Find(name);
        ASSERT_NE(def, nullptr);
        // The bar fill is excused from having a border; with a border of zero, the loop below
        // compares its whole width.
        if (std::string(name) != InterfaceSprites::BAR_FILL) {
            EXPECT_GT(def->Border, 0);
        }
        int w = 0, h = 0;
        std::vector<uint32_t> pixels = registry.Rasterize(name, &w, &h);
        // Mismatches are added up and checked once, so a bad frame gives one failure instead of
        // one for each pixel.
        int mismatches = 0;
        for (int y = 0; y < h; ++y)
            for (int x = def->Border; x < w - def->Border; ++x) {
                // Each pixel is compared with the first column inside the border on the same row.
                // With width 64 and border 16, columns 16 to 47 are compared with column 16, so
                // colours may still change from row to row.
                uint32_t a = pixels[static_cast<size_t>(y * w + x)],
                         b = pixels[static_cast<size_t>(y * w + def->Border)];
                // Channels are compared separately with a tolerance of 2, which forgives small
                // rounding: 100 against 102 passes, 100 against 103 counts as a mismatch.
                for (int channel = 0; channel < 4; ++channel) {
                    int da = static_cast<int>((a >> (8 * channel)) & 0xFF),
                        db = static_cast<int>((b >> (8 * channel)) & 0xFF);
                    mismatches += std::abs(da - db) > 2;
                }
            }
        EXPECT_EQ(mismatches, 0);
    }
}

}  // namespace
}  // namespace velmora::testing

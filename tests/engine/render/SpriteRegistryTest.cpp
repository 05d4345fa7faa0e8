/*
 * Registers paint callbacks under slash-separated names and checks what the registry gives back.
 * The first test follows one callback from Register through Rasterize to the finished pixels. The
 * second checks how sizes and borders are limited, how names are listed by prefix, and when the
 * version number moves.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRegistry.h"

using namespace engine;

TEST(SpriteRegistry, PaintsIntoAClearedBufferOfTheRegisteredSize) {
    SpriteRegistry registry;
    int calls = 0;
    registry.Register(
        "UI/Dot",
        [&](uint32_t* rgba, int w, int h) {
            ++calls;
            rgba[w * (h - 1)] = SpriteRegistry::Rgba(255, 0, 0);  // bottom-left corner (row 0 is the top)
        },
        4, 3);
    int w = 0, h = 0;
    std::vector<uint32_t> pixels = registry.Rasterize("UI/Dot", &w, &h);
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 3);
    ASSERT_EQ(pixels.size(), 12u);
    EXPECT_EQ(calls, 1);
    // Index 8 is w * (h - 1) = 4 * 2, the one pixel the painter writes. The loop below shows that
    // the other eleven start at zero.
    EXPECT_EQ(pixels[8], 0xFF0000FFu);  // red in the lowest byte, opaque
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i != 8) {
            EXPECT_EQ(pixels[i], 0u) << i;
        }
    }

    EXPECT_TRUE(registry.Rasterize("UI/Missing", &w, &h).empty());
    EXPECT_EQ(w, 0);
    // Channels are clamped to 0..1 before scaling, so 2 gives 255 and -1 gives 0; 0.5 * 255 =
    // 127.5 rounds up to 128.
    EXPECT_EQ(SpriteRegistry::Rgba(glm::vec4(2.f, 0.5f, -1.f, 1.f)), SpriteRegistry::Rgba(255, 128, 0, 255));
}

TEST(SpriteRegistry, ReplacingAndRemovingChangeTheVersionAndNamesListByFolder) {
    SpriteRegistry registry;
    auto none = [](uint32_t*, int, int) {};
    registry.Register("UI/Skins/Icons/Fire", none);
    registry.Register("UI/Skins/Icons/Arcane", none, 5000, 8, 100);
    registry.Register("UI/Button", none);
    const uint64_t before = registry.Version();

    const SpriteDefinition* big = registry.Find("UI/Skins/Icons/Arcane");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->Width, SpriteRegistry::MAX_SIZE);
    EXPECT_EQ(big->Border, 4);  // at most half the smaller side
    EXPECT_EQ(registry.Names("UI/Skins/Icons/"),
              (std::vector<std::string>{"UI/Skins/Icons/Arcane", "UI/Skins/Icons/Fire"}));

    registry.Register("UI/Button", none, 32, 32);
    EXPECT_GT(registry.Version(), before);
    EXPECT_EQ(registry.Find("UI/Button")->Width, 32);
    EXPECT_EQ(registry.Count(), 3);
    const uint64_t replaced = registry.Version();
    registry.Remove("UI/Nothing");
    // Removing an unknown name must leave the version alone, while replacing or removing a real
    // entry raises it.
    EXPECT_EQ(registry.Version(), replaced);
    registry.Remove("UI/Button");
    EXPECT_FALSE(registry.Contains("UI/Button"));
    EXPECT_GT(registry.Version(), replaced);
}

// The window backend's glyph atlas on a real context under a private Xvfb: the
// texture is read back through a framebuffer, and wherever no glyph lies it
// is clear (a glyph's linear filtering reaches into its padding, so leftover
// ink there shows as faint box edges around the letters).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/FontAtlas.h"
#include "engine/backends/sdl/GlApi.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/WindowTestSupport.h"
#include "engine/scene/World.h"

using namespace engine;
using namespace windowtest;

namespace {

// The atlas texture's red channel, row 0 first, read through a framebuffer.
std::vector<uint8_t> ReadTexture(GLuint texture) {
    // These five framebuffer entry points are fetched through SDL at run time, which needs a
    // current GL context. If one is null, the function returns an empty vector, and the size
    // assertions in both tests turn that into a failure.
    auto genFramebuffers =
        reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glGenFramebuffers"));
    auto bindFramebuffer =
        reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    auto attach =
        reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(SDL_GL_GetProcAddress("glFramebufferTexture2D"));
    auto status =
        reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(SDL_GL_GetProcAddress("glCheckFramebufferStatus"));
    auto deleteFramebuffers =
        reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glDeleteFramebuffers"));
    const int size = FontAtlas::TEXTURE_SIZE;
    // All four channels are read because RGBA with unsigned bytes is a pair glReadPixels accepts
    // for an ordinary colour buffer. Texel (x, y) starts at byte (y * size + x) * 4, and its first
    // byte is the red kept below.
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
    std::vector<uint8_t> red;
    if (!genFramebuffers || !bindFramebuffer || !attach || !status || !deleteFramebuffers) return red;
    GLuint fbo = 0;
    genFramebuffers(1, &fbo);
    bindFramebuffer(GL_FRAMEBUFFER, fbo);
    attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // Sized only on this path, so an incomplete framebuffer also gives the caller an empty vector
    // rather than a black picture that would pass for a clean atlas.
    if (status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.ReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        red.resize(static_cast<size_t>(size) * size);
        for (size_t i = 0; i < red.size(); ++i)
            red[i] = rgba[i * 4];
    }
    bindFramebuffer(GL_FRAMEBUFFER, 0);
    deleteFramebuffers(1, &fbo);
    return red;
}

class FontAtlasTest : public XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the backend would be opened after a failed start.
        if (HasFatalFailure()) return;
        SdlBackendSettings settings;
        settings.Multisample = 0;
        settings.FixedFrameTime = 1.f / 60.f;
        backend = std::make_unique<SdlBackend>(settings);
        // The window's context is current from here on: the atlas uses it.
        ASSERT_TRUE(backend->Open(world)) << backend->Error();
        std::string error;
        ASSERT_TRUE(atlas.Init(settings.FontPath, settings.BoldFontPath, error)) << error;
    }

    // Members are destroyed in reverse order: the atlas first, then the backend whose context it
    // uses, and the world last. Keep this order when adding members.
    World world;
    std::unique_ptr<SdlBackend> backend;
    FontAtlas atlas;
};

TEST_F(FontAtlasTest, AfterTheAtlasFillsUpAndStartsAgainOnlyTheNewGlyphsHaveInk) {
    int resets = 0;
    atlas.OnReset = [&resets] { ++resets; };
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    FontAtlas::Layout layout;
    std::vector<FontAtlas::Layout> live;  // laid out since the texture started again
    // Each size and weight needs glyphs of its own, so every pass adds to the texture until the
    // reset callback fires. The zero check ends the outer loop, and the break below ends the inner
    // one.
    for (int size = FontAtlas::MAX_PIXEL_SIZE; size >= 40 && resets == 0; size -= 2)
        for (bool bold : {false, true}) {
            atlas.LayOut(letters, bold, size, 0.f, layout);
            // The layout during which the reset came is kept, since its quads must lie in the
            // restarted texture. Earlier layouts are dropped: their places there are no longer
            // valid.
            if (resets > 0) {
                live.push_back(layout);
                break;
            }
        }
    ASSERT_EQ(resets, 1) << "the letters at every size should fill the texture once";
    // Size 31 lies below the loop's smallest, 40, so these glyphs cannot have been laid out before
    // and must be drawn into the restarted texture.
    atlas.LayOut("Victory! Stage 17", false, 31, 0.f, layout);
    live.push_back(layout);

    const int size = FontAtlas::TEXTURE_SIZE;
    std::vector<bool> inGlyph(static_cast<size_t>(size) * size, false);
    int quads = 0;
    for (const FontAtlas::Layout& l : live)
        for (const FontAtlas::GlyphQuad& q : l.Quads) {
            ++quads;
            // Adding a half before the cast rounds to the nearest texel: a product of 36.9999
            // gives 37, where plain truncation would give 36 and mark a column too many.
            const int x0 = static_cast<int>(q.UvMin.x * size + 0.5f),
                      x1 = static_cast<int>(q.UvMax.x * size + 0.5f);
            // Vertically the corners are swapped: UvMax.y holds the smaller texture row, so it
            // starts the range. Taken the other way round, the loop would mark nothing.
            const int y0 = static_cast<int>(q.UvMax.y * size + 0.5f),
                      y1 = static_cast<int>(q.UvMin.y * size + 0.5f);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    inGlyph[static_cast<size_t>(y) * size + x] = true;
        }
    // The 62 letters and digits alone fall short of this bound, so the second text's 15 visible
    // characters must have given quads too.
    ASSERT_GT(quads, 70);

    std::vector<uint8_t> texels = ReadTexture(atlas.Texture());
    ASSERT_EQ(texels.size(), inGlyph.size()) << "the atlas could not be read back";
    int inked = 0, stray = 0;
    for (size_t i = 0; i < texels.size(); ++i)
        if (texels[i] > 0) ++(inGlyph[i] ? inked : stray);
    EXPECT_GT(inked, 10000) << "the new glyphs should be in the texture";
    EXPECT_EQ(stray, 0) << "texels outside every glyph still hold ink from before the reset";
}

// A text laid out again is the same as the first time, but once the atlas has
// started again its glyphs lie elsewhere: the text then points at them there.
TEST_F(FontAtlasTest, TextLaidOutAgainAfterTheAtlasStartsAgainPointsAtItsNewGlyphs) {
    int resets = 0;
    atlas.OnReset = [&resets] { ++resets; };
    FontAtlas::Layout before, again, after, filler;
    atlas.LayOut("Wave 2/3", false, 40, 0.f, before);
    // Nothing has filled the atlas yet, so the repeated text must get the same places as the first
    // time.
    atlas.LayOut("Wave 2/3", false, 40, 0.f, again);
    ASSERT_EQ(again.Quads.size(), before.Quads.size());
    for (size_t i = 0; i < before.Quads.size(); ++i)
        ASSERT_EQ(again.Quads[i].UvMin, before.Quads[i].UvMin) << i;

    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The inner check keeps the bold pass from running once the regular one has caused the reset,
    // so the texture holds little else when the text is laid out again.
    for (int size = FontAtlas::MAX_PIXEL_SIZE; size >= 40 && resets == 0; size -= 2)
        for (bool bold : {false, true})
            if (resets == 0) atlas.LayOut(letters, bold, size, 0.f, filler);
    ASSERT_EQ(resets, 1);
    atlas.LayOut("Wave 2/3", false, 40, 0.f, after);
    ASSERT_EQ(after.Quads.size(), before.Quads.size());
    // One moved glyph is enough, as another may happen to land on its old place.
    bool moved = false;
    for (size_t i = 0; i < after.Quads.size(); ++i)
        moved = moved || after.Quads[i].UvMin != before.Quads[i].UvMin;
    EXPECT_TRUE(moved) << "the text still points where its glyphs lay before the atlas started again";

    const int size = FontAtlas::TEXTURE_SIZE;
    std::vector<uint8_t> texels = ReadTexture(atlas.Texture());
    ASSERT_EQ(texels.size(), static_cast<size_t>(size) * size) << "the atlas could not be read back";
    // New coordinates alone could still point at blank texels, so each quad is also checked for
    // ink.
    for (const FontAtlas::GlyphQuad& q : after.Quads) {
        const int x0 = static_cast<int>(q.UvMin.x * size + 0.5f),
                  x1 = static_cast<int>(q.UvMax.x * size + 0.5f);
        const int y0 = static_cast<int>(q.UvMax.y * size + 0.5f),
                  y1 = static_cast<int>(q.UvMin.y * size + 0.5f);
        // Counted per quad, so one blank glyph fails even when its neighbours are inked. The text
        // contains a space, so this also requires that a space gets no quad.
        int inked = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                inked += texels[static_cast<size_t>(y) * size + x] > 0 ? 1 : 0;
        EXPECT_GT(inked, 0) << "a glyph of the text points at empty texture";
    }
}

}  // namespace

#pragma once
// Private to the window backend. Glyphs of a TrueType font (regular and bold)
// rasterised by SDL2_ttf at the pixel sizes the screen needs, packed into one
// single-channel texture and laid out into lines for the interface.
//
// Sizes are whole pixels; a text drawn at a size between two is laid out in its
// own canvas units and scaled, so layout never depends on the rasterised size.
// When the texture fills up, every glyph is dropped and packing starts again
// (OnReset runs first, so a batch that points into the texture can be drawn).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/backends/sdl/GlApi.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontAtlas {
public:
    static constexpr int TEXTURE_SIZE = 1024;
    static constexpr int MIN_PIXEL_SIZE = 6;
    static constexpr int MAX_PIXEL_SIZE = 160;

    // One glyph placed on a line, in face pixels relative to the pen on the
    // baseline (y up), with its texture rectangle (0..1).
    struct GlyphQuad {
        glm::vec2 Min, Max;
        glm::vec2 UvMin, UvMax;
    };
    struct Line {
        int FirstQuad = 0;
        int QuadCount = 0;
        float Width = 0.f;  // face pixels
    };
    // A laid-out text: quads per line, in face pixels.
    struct Layout {
        std::vector<GlyphQuad> Quads;
        std::vector<Line> Lines;
        float Ascent = 0.f, LineSkip = 0.f;
        int PixelSize = 0;
    };

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Opens the fonts (the bold one falls back to the regular) and makes the
    // texture; false with the reason when the regular font cannot be opened.
    bool Init(const std::string& regularPath, const std::string& boldPath, std::string& error);
    bool Ready() const { return !fontData[0].empty(); }

    // The size to rasterise a text shown `pixelSize` pixels tall: exact when
    // small, in steps of a few percent above, so a text whose scale is tweened
    // reuses a handful of sizes instead of filling the texture with new ones.
    static int QuantizeSize(int pixelSize);
    // Lays out UTF-8 `text` at `pixelSize`, wrapping words at `maxWidth` face
    // pixels (0: only at line breaks). Reuses `out`'s storage.
    void LayOut(std::string_view text, bool bold, int pixelSize, float maxWidth, Layout& out);

    GLuint Texture() const { return texture; }
    // Called before the glyphs are dropped for lack of room.
    std::function<void()> OnReset;
    int GlyphCount() const { return static_cast<int>(glyphs.size()); }

private:
    struct Glyph {
        glm::vec2 Min{0.f}, Max{0.f};  // relative to the pen on the baseline
        glm::vec2 UvMin{0.f}, UvMax{0.f};
        float Advance = 0.f;
        bool Visible = false;
    };
    struct Face {
        TTF_Font* Font = nullptr;
        float Ascent = 0.f, LineSkip = 0.f;
    };

    Face* GetFace(bool bold, int pixelSize);
    const Glyph* GetGlyph(bool bold, int pixelSize, Face& face, uint32_t codepoint);
    void LayOutOnce(std::string_view text, bool bold, int pixelSize, float maxWidth, Layout& out);
    // A text laid out before at the same size and width, since the glyphs were last dropped.
    struct LaidOut {
        bool Bold;
        int PixelSize;
        float MaxWidth;
        Layout Value;
    };
    static constexpr size_t MAX_LAID_OUT = 512;  // texts kept; past it the memory starts afresh
    bool Pack(int w, int h, int& x, int& y);
    void Reset();

    // Font files stay in memory for the faces opened from them at each size.
    std::vector<uint8_t> fontData[2];
    std::map<int, Face> faces;                   // key: size * 2 + bold
    std::unordered_map<uint64_t, Glyph> glyphs;  // key: codepoint, size, bold
    GLuint texture = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::vector<uint8_t> scratch;
    uint64_t resets = 0;
    std::map<std::string, std::vector<LaidOut>, std::less<>> laidOut;
    size_t laidOutCount = 0;
    bool ttfStarted = false;
};

}  // namespace engine

/*
 * Rasterises glyphs with SDL_ttf into one shared GL texture and turns text into textured quads.
 * Init loads the font bytes and makes the texture. LayOut answers from a cache of finished layouts
 * or runs LayOutOnce, which asks GetGlyph for each character it places; GetGlyph finds room for
 * new ink with Pack. When the texture is full, Reset empties it along with the glyph and layout
 * caches and raises a counter, by which LayOut notices that earlier quads went stale and starts
 * over.
 */
#include "engine/backends/sdl/FontAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// An empty path, a file that will not open and an empty file all give an empty vector, so callers
// need one test for failure.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> data;
    if (path.empty()) return data;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return data;
    uint8_t buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.insert(data.end(), buffer, buffer + n);
    std::fclose(file);
    return data;
}

// The next code point of UTF-8 `text` from `i` (advanced); U+FFFD for a bad sequence.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t b = byte(i++);
    if (b < 0x80) return b;
    // The lead byte tells how many bytes follow, and the shift below drops its marker bits: for E2
    // 82 AC extra is 2, the mask 0x0F, and cp goes 0x2, 0x82, 0x20AC.
    int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call decodes it as a fresh start.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp > 0x10FFFF ? 0xFFFD : cp;
}

constexpr int PADDING = 1;

}  // namespace

// Steps widen with size, so near sizes share glyphs: within the limits 20 stays 20, 33 becomes (33
// + 1) / 2 * 2 = 34 and 70 becomes (70 + 2) / 4 * 4 = 72.
int FontAtlas::QuantizeSize(int pixelSize) {
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    const int step = pixelSize <= 24 ? 1 : pixelSize <= 64 ? 2 : 4;
    return (pixelSize + step / 2) / step * step;
}

// Fonts close before TTF_Quit, and while fontData still holds the bytes they read.
FontAtlas::~FontAtlas() {
    for (auto& [key, face] : faces)
        if (face.Font) TTF_CloseFont(face.Font);
    if (texture && gl.DeleteTextures) gl.DeleteTextures(1, &texture);
    if (ttfStarted) TTF_Quit();
}

bool FontAtlas::Init(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    if (!ttfStarted) {
        if (TTF_Init() != 0) {
            error = std::string("SDL_ttf: ") + TTF_GetError();
            return false;
        }
        ttfStarted = true;
    }
    fontData[0] = ReadFile(regularPath);
    if (fontData[0].empty()) {
        error = "cannot read the font file \"" + regularPath + "\"";
        return false;
    }
    fontData[1] = ReadFile(boldPath);
    if (fontData[1].empty()) fontData[1] = fontData[0];
    // A first face proves the file is a font SDL_ttf reads.
    if (!GetFace(false, 16)) {
        error = "\"" + regularPath + "\" is not a font SDL_ttf can open: " + TTF_GetError();
        fontData[0].clear();
        return false;
    }
    gl.GenTextures(1, &texture);
    BeginTextureUpload(texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> zero(static_cast<size_t>(TEXTURE_SIZE) * TEXTURE_SIZE, 0);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, TEXTURE_SIZE, TEXTURE_SIZE, 0, GL_RED, GL_UNSIGNED_BYTE,
                  zero.data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    EndTextureUpload();
    return true;
}

// Keys join size and weight: 32 is regular 16, 33 is bold 16. A failed open is stored too, so
// later calls return null without another try.
FontAtlas::Face* FontAtlas::GetFace(bool bold, int pixelSize) {
    int key = pixelSize * 2 + (bold ? 1 : 0);
    auto it = faces.find(key);
    if (it != faces.end()) return it->second.Font ? &it->second : nullptr;
    const std::vector<uint8_t>& data = fontData[bold ? 1 : 0];
    Face face;
    if (!data.empty()) {
        // The stream reads fontData in place, so those bytes must stay put while the face is open;
        // the 1 passed to TTF_OpenFontRW hands it the stream to close.
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        face.Font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    }
    if (face.Font) {
        TTF_SetFontHinting(face.Font, TTF_HINTING_LIGHT);
        face.Ascent = static_cast<float>(TTF_FontAscent(face.Font));
        face.LineSkip = static_cast<float>(TTF_FontLineSkip(face.Font));
    }
    Face& stored = faces[key] = face;
    return stored.Font ? &stored : nullptr;
}

// Fills shelves from left to right, each as tall as its tallest glyph plus padding. On an empty
// texture a 10 by 12 glyph lands at (0, 0) and leaves shelfX at 11 and shelfHeight at 13. On
// false, x and y are untouched.
bool FontAtlas::Pack(int w, int h, int& x, int& y) {
    if (w + PADDING > TEXTURE_SIZE || h + PADDING > TEXTURE_SIZE) return false;
    if (shelfX + w + PADDING > TEXTURE_SIZE) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (shelfY + h + PADDING > TEXTURE_SIZE) return false;
    x = shelfX;
    y = shelfY;
    shelfX += w + PADDING;
    shelfHeight = std::max(shelfHeight, h + PADDING);
    return true;
}

// OnReset runs first, while the old glyphs and pixels are still in place.
void FontAtlas::Reset() {
    if (OnReset) OnReset();
    ++resets;
    glyphs.clear();
    laidOut.clear();
    laidOutCount = 0;
    shelfX = shelfY = shelfHeight = 0;
    // A glyph's filtering reaches into its padding: ink left there by the
    // glyphs packed before would show as faint box edges around new ones.
    std::vector<uint8_t> zero(static_cast<size_t>(TEXTURE_SIZE) * TEXTURE_SIZE, 0);
    BeginTextureUpload(texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, TEXTURE_SIZE, TEXTURE_SIZE, GL_RED, GL_UNSIGNED_BYTE,
                     zero.data());
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    EndTextureUpload();
}

// A Reset in a later call kills the returned pointer, so use it before asking for another glyph.
// Failures are cached as well, and a '?' substitute is stored under the code point that was asked
// for.
const FontAtlas::Glyph* FontAtlas::GetGlyph(bool bold, int pixelSize, Face& face, uint32_t codepoint) {
    uint64_t key =
        (static_cast<uint64_t>(codepoint) << 16) | (static_cast<uint64_t>(pixelSize) << 1) | (bold ? 1u : 0u);
    if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;

    Glyph glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(face.Font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        if (codepoint == 0xFFFD ||
            TTF_GlyphMetrics32(face.Font, '?', &minx, &maxx, &miny, &maxy, &advance) != 0)
            return &(glyphs[key] = glyph);
        codepoint = '?';
    }
    glyph.Advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face.Font, codepoint, SDL_Color{255, 255, 255, 255});
    SDL_Surface* surface =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (!surface) return &(glyphs[key] = glyph);

    // Crop to the pixels the glyph covers.
    int x0 = surface->w, x1 = -1, y0 = surface->h, y1 = -1;
    auto alphaAt = [&](int x, int y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            static_cast<ptrdiff_t>(y) * surface->pitch);
        return static_cast<uint8_t>(row[x] >> 24);
    };
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // Without ink x1 is still -1, and the glyph takes no texture space but keeps its advance.
    if (x1 >= x0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int ax = 0, ay = 0;
        if (!Pack(w, h, ax, ay)) {
            Reset();
            // On an empty texture Pack refuses only a glyph too large for the whole texture; it is
            // then kept without a picture.
            if (!Pack(w, h, ax, ay)) {
                SDL_FreeSurface(surface);
                return &(glyphs[key] = glyph);
            }
        }
        scratch.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                scratch[static_cast<size_t>(y) * w + x] = alphaAt(x0 + x, y0 + y);
        BeginTextureUpload(texture);
        // Rows in scratch are w bytes with no filler; at the default alignment of 4 a row of 7
        // would be read as 8.
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w, h, GL_RED, GL_UNSIGNED_BYTE, scratch.data());
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        EndTextureUpload();
        // The surface's left edge sits at the pen (moved left for glyphs that
        // reach behind it) and its top at the ascent above the baseline. Texture
        // rows keep the surface's top-down order.
        float left = static_cast<float>(std::min(0, minx) + x0);
        float top = face.Ascent - static_cast<float>(y0);
        // y grows upwards from the baseline: with an ascent of 20, y0 of 5 and h of 10 the quad
        // spans 5 to 15.
        glyph.Min = {left, top - static_cast<float>(h)};
        glyph.Max = {left + static_cast<float>(w), top};
        const float size = static_cast<float>(TEXTURE_SIZE);
        // Min is the quad's bottom, which is the glyph's last texture row, so UvMin takes ay + h
        // and UvMax takes ay.
        glyph.UvMin = {static_cast<float>(ax) / size, static_cast<float>(ay + h) / size};
        glyph.UvMax = {static_cast<float>(ax + w) / size, static_cast<float>(ay) / size};
        glyph.Visible = true;
    }
    SDL_FreeSurface(surface);
    return &(glyphs[key] = glyph);
}

void FontAtlas::LayOut(std::string_view text, bool bold, int pixelSize, float maxWidth, Layout& out) {
    // The interface shows mostly the same texts frame after frame: one laid out
    // before, its glyphs still where they were, is the same again.
    auto same = laidOut.find(text);
    if (same != laidOut.end())
        for (const LaidOut& known : same->second)
            if (known.Bold == bold && known.PixelSize == pixelSize && known.MaxWidth == maxWidth) {
                out = known.Value;
                return;
            }
    // Dropping the glyphs half way would leave earlier quads pointing at reused
    // texture space: lay the whole text out again on a fresh texture.
    bool settled = false;
    for (int attempt = 0; attempt < 2 && !settled; ++attempt) {
        uint64_t before = resets;
        LayOutOnce(text, bold, pixelSize, maxWidth, out);
        settled = resets == before;
    }
    // A layout that met a reset in both attempts is not remembered, nor is one made before the
    // atlas was ready, so the next call works it out afresh.
    if (!settled || !Ready()) return;
    if (laidOutCount >= MAX_LAID_OUT) {
        laidOut.clear();
        laidOutCount = 0;
    }
    auto at = laidOut.find(text);
    if (at == laidOut.end()) at = laidOut.emplace(std::string(text), std::vector<LaidOut>()).first;
    at->second.push_back({bold, pixelSize, maxWidth, out});
    ++laidOutCount;
}

// Every line's quads start again at pen 0 on the same baseline; the Lines ranges tell them apart,
// and moving each line down is left to the user of the layout. Without a face both lists stay
// empty.
void FontAtlas::LayOutOnce(std::string_view text, bool bold, int pixelSize, float maxWidth, Layout& out) {
    out.Quads.clear();
    out.Lines.clear();
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    out.PixelSize = pixelSize;
    Face* face = Ready() ? GetFace(bold, pixelSize) : nullptr;
    if (!face) return;
    out.Ascent = face->Ascent;
    out.LineSkip = face->LineSkip;

    Line line;
    float pen = 0.f;
    float inked = 0.f;  // the pen after the last glyph that is not a space
    // The last break opportunity on this line: the first quad after the space,
    // the line's width before it and the pen after it.
    int breakQuad = -1;
    float breakWidth = 0.f, breakPen = 0.f;
    uint32_t previous = 0;
    // The width stops at the last glyph that is not a space, and clearing previous keeps kerning
    // from reaching across lines.
    auto endLine = [&] {
        line.Width = inked;
        line.QuadCount = static_cast<int>(out.Quads.size()) - line.FirstQuad;
        out.Lines.push_back(line);
        line = Line{};
        line.FirstQuad = static_cast<int>(out.Quads.size());
        pen = inked = 0.f;
        breakQuad = -1;
        previous = 0;
    };
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            endLine();
            continue;
        }
        if (cp == '\r') continue;
        if (cp == '\t') cp = ' ';
        const Glyph* glyph = GetGlyph(bold, pixelSize, *face, cp);
        if (previous) pen += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face->Font, previous, cp));
        previous = cp;
        if (cp == ' ') {
            breakQuad = static_cast<int>(out.Quads.size());
            breakWidth = inked;
            pen += glyph->Advance;
            breakPen = pen;
            continue;
        }
        if (glyph->Visible)
            out.Quads.push_back({glyph->Min + glm::vec2(pen, 0.f), glyph->Max + glm::vec2(pen, 0.f),
                                 glyph->UvMin, glyph->UvMax});
        pen += glyph->Advance;
        inked = pen;
        // With maxWidth 40, letters 10 wide and a space of 5, "ab cd" overflows at d with the pen
        // at 45: the first line gets width 20, and c and d move left by 25 to 0 and 10. A word
        // with no earlier break on its line runs over the limit instead.
        if (maxWidth > 0.f && pen > maxWidth && breakQuad > line.FirstQuad) {
            // Carry the word after the last space down to a new line.
            line.Width = breakWidth;
            line.QuadCount = breakQuad - line.FirstQuad;
            out.Lines.push_back(line);
            line = Line{};
            line.FirstQuad = breakQuad;
            for (size_t q = static_cast<size_t>(breakQuad); q < out.Quads.size(); ++q) {
                out.Quads[q].Min.x -= breakPen;
                out.Quads[q].Max.x -= breakPen;
            }
            pen -= breakPen;
            inked -= breakPen;
            breakQuad = -1;
        }
    }
    // Closes the last line, so empty text still gives one line.
    endLine();
}

}  // namespace engine

/*
 * Paints sprites by name through the SpriteRegistry and keeps the results on the GPU until the
 * registry's version changes. Get serves packed sprites: a name not yet in the frame map is
 * rasterized, handed to Add, which places it on the last page, and remembered. Texture does the
 * same for standalone textures in a map of its own. BeginFrame has to come before either one, so
 * both call it themselves if nothing has started yet. When it repaints, the pages, both maps and
 * any Frame reference handed out earlier are gone.
 */
#include "engine/backends/sdl/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteRegistry.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

constexpr int GAP = 2;  // between sprites: one pixel of extruded edge each side

// Alpha sits in the top byte. Adding 127 before dividing by 255 rounds to nearest: a channel of
// 200 at alpha 128 gives 25727 / 255 = 100. No channel can end up above alpha.
uint32_t Premultiply(uint32_t p) {
    uint32_t a = p >> 24;
    auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return scale(p & 0xFF) | scale((p >> 8) & 0xFF) << 8 | scale((p >> 16) & 0xFF) << 16 | a << 24;
}

// A white rounded rectangle with soft edges.
std::vector<uint32_t> RoundedRect(int size, float radius) {
    // Coverage comes from the distance to a rounded outline. Clamping the pixel centre to the
    // inner box gives the nearest corner centre, or the point straight inward along a side. With
    // size 48 and radius 16, pixel (0, 0) lies 5.9 outside and gets 0, while (0, 24) lies 0.5
    // inside and gets full alpha. The radius must not exceed half the size, or the clamp bounds
    // cross.
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float cx = std::clamp(px, radius, static_cast<float>(size) - radius);
            float cy = std::clamp(py, radius, static_cast<float>(size) - radius);
            float d = std::hypot(px - cx, py - cy) - radius;
            float a = std::clamp(0.5f - d, 0.f, 1.f);
            pixels[static_cast<size_t>(y) * size + x] =
                SpriteRegistry::Rgba(255, 255, 255, static_cast<uint8_t>(std::lround(a * 255.f)));
        }
    return pixels;
}

}  // namespace

SpriteAtlas::~SpriteAtlas() {
    Drop();
}

void SpriteAtlas::Drop() {
    if (!gl.DeleteTextures) return;
    for (Page& page : pages)
        gl.DeleteTextures(1, &page.Texture);
    // Names that had no painting are stored as texture 0, which glDeleteTextures ignores. The
    // warned set is kept, so a repaint does not log the same names again.
    for (auto& [name, texture] : textures)
        gl.DeleteTextures(1, &texture);
    pages.clear();
    frames.clear();
    textures.clear();
}

void SpriteAtlas::AddBuiltIns() {
    std::vector<uint32_t> white(16, SpriteRegistry::Rgba(255, 255, 255, 255));
    Frame plain = Add(white, 4, 4, 0.f);
    // Sample the middle of the block so filtering never reaches its edge.
    glm::vec2 texel = (plain.UvMax - plain.UvMin) / 4.f;
    // Leaves the range from 1.5 to 2.5 texels of the 4-texel block.
    plain.UvMin += texel * 1.5f;
    plain.UvMax -= texel * 1.5f;
    plain.Known = true;
    frames.emplace("", plain);
    Frame rounded = Add(RoundedRect(48, 16.f), 48, 48, 16.f);
    frames.emplace(ROUNDED_RECT, rounded);
}

void SpriteAtlas::BeginFrame() {
    // Without a registry the version stays 0, so the built-ins are made once and kept.
    uint64_t version = registry ? registry->Version() : 0;
    if (started && version == registryVersion) return;
    Drop();
    started = true;
    registryVersion = version;
    AddBuiltIns();
}

const SpriteAtlas::Frame& SpriteAtlas::Get(std::string_view name) {
    if (!started) BeginFrame();
    if (auto it = frames.find(name); it != frames.end()) return it->second;
    int w = 0, h = 0;
    std::vector<uint32_t> pixels = registry ? registry->Rasterize(name, &w, &h) : std::vector<uint32_t>{};
    if (pixels.empty()) {
        if (warned.insert(std::string(name)).second)
            Log::Warning("SpriteAtlas: no sprite named \"" + std::string(name) +
                         "\"; drawing a rounded rectangle");
        // The lookup needs no check, because AddBuiltIns has put this entry in before any Get
        // reaches here. Storing the copy under the missing name spares another Rasterize until the
        // next repaint.
        Frame stand = frames.find(std::string_view(ROUNDED_RECT))->second;
        return frames.emplace(std::string(name), stand).first->second;
    }
    const SpriteDefinition* def = registry->Find(name);
    Frame frame = Add(pixels, w, h, static_cast<float>(def ? def->Border : 0));
    frame.Known = true;
    return frames.emplace(std::string(name), frame).first->second;
}

SpriteAtlas::Frame SpriteAtlas::Add(const std::vector<uint32_t>& pixels, int w, int h, float border) {
    const int pw = w + GAP * 2, ph = h + GAP * 2;
    Page* page = pages.empty() ? nullptr : &pages.back();
    // Shelf packing, with a side effect: when the row is too narrow, the shelf cursor moves up by
    // the height of the tallest block in it and returns to the left edge. After the two built-ins,
    // 8 and 52 pixels wide with their gaps, the next block starts at x = 60.
    auto fits = [&](Page& p) {
        if (p.ShelfX + pw > PAGE_EDGE) {
            p.ShelfY += p.ShelfHeight;
            p.ShelfX = 0;
            p.ShelfHeight = 0;
        }
        return p.ShelfY + ph <= PAGE_EDGE;
    };
    if (!page || !fits(*page)) {
        Page fresh;
        gl.GenTextures(1, &fresh.Texture);
        BeginTextureUpload(fresh.Texture);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, PAGE_EDGE, PAGE_EDGE, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      nullptr);
        // The default minifying filter expects mipmaps, and a texture without them would be
        // incomplete.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        EndTextureUpload();
        pages.push_back(fresh);
        // Taken again after push_back, which may have moved the pages.
        page = &pages.back();
        fits(*page);
    }
    const int x = page->ShelfX, y = page->ShelfY;
    page->ShelfX += pw;
    page->ShelfHeight = std::max(page->ShelfHeight, ph);

    // Bottom row first (GL's order), premultiplied, edges extruded into the gap.
    upload.assign(static_cast<size_t>(pw) * ph, 0u);
    for (int ty = 0; ty < ph; ++ty) {
        int sy = std::clamp(ty - GAP, 0, h - 1);
        int srcRow = h - 1 - sy;
        for (int tx = 0; tx < pw; ++tx) {
            int sx = std::clamp(tx - GAP, 0, w - 1);
            // The outermost ring stays transparent and the ring inside it repeats the sprite's
            // nearest edge pixel, so linear filtering at the border blends with the same colour.
            // Two neighbours are thus separated by one repeated, two clear and one repeated pixel.
            bool edge = ty < GAP - 1 || ty >= ph - GAP + 1 || tx < GAP - 1 || tx >= pw - GAP + 1;
            upload[static_cast<size_t>(ty) * pw + tx] =
                edge ? 0u : Premultiply(pixels[static_cast<size_t>(srcRow) * w + sx]);
        }
    }
    BeginTextureUpload(page->Texture);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, upload.data());
    EndTextureUpload();

    Frame frame;
    // The block always went to the last page, whether it was old or fresh. The UVs leave out the
    // gap and cover just the w by h pixels.
    frame.Page = static_cast<int>(pages.size()) - 1;
    const float size = static_cast<float>(PAGE_EDGE);
    frame.UvMin = {static_cast<float>(x + GAP) / size, static_cast<float>(y + GAP) / size};
    frame.UvMax = {static_cast<float>(x + GAP + w) / size, static_cast<float>(y + GAP + h) / size};
    frame.Size = {static_cast<float>(w), static_cast<float>(h)};
    frame.Border = border;
    return frame;
}

GLuint SpriteAtlas::Texture(std::string_view name) {
    if (!started) BeginFrame();
    if (name.empty()) return 0;
    if (auto it = textures.find(name); it != textures.end()) return it->second;
    int w = 0, h = 0;
    std::vector<uint32_t> pixels = registry ? registry->Rasterize(name, &w, &h) : std::vector<uint32_t>{};
    // A name with no painting keeps 0 and is cached like the others, so it is not rasterized again
    // until a repaint.
    GLuint texture = 0;
    if (!pixels.empty()) {
        // Bottom row first, so v = 0 is the painting's bottom edge.
        upload.resize(pixels.size());
        for (int y = 0; y < h; ++y)
            std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(h - 1 - y) * w, w,
                        upload.begin() + static_cast<ptrdiff_t>(y) * w);
        gl.GenTextures(1, &texture);
        BeginTextureUpload(texture);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, upload.data());
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        EndTextureUpload();
    }
    textures.emplace(std::string(name), texture);
    return texture;
}

}  // namespace engine

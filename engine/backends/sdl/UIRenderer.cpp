/*
 * Draws Image and Text graphics in the order given, batching them as quads. After a successful
 * Init, DrawScreen or DrawWorld picks the matrix and calls Draw, which sets the GL state and
 * passes each graphic to AddImage or AddText. Those turn it into Quad calls, which transform the
 * corners on the CPU and append to one shared vertex list. Flush sends that list as one draw call
 * when the sprite page changes, the list is full, the font atlas resets or the graphics run out.
 * Since pending quads rely on the bound textures, a flush has to come before any change of them.
 */
#include "engine/backends/sdl/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/sdl/ShaderSources.h"
#include "engine/backends/sdl/SpriteAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// Bits of the first shader parameter. AddImage adds the fill method in bits 4 and 5 and the fill
// origin in bits 6 and 7. The sum travels as a float, which holds integers this small exactly.
constexpr int FLAG_GLYPH = 1;
constexpr int FLAG_GREY = 2;
constexpr int FLAG_SHINE = 4;
constexpr int FLAG_CLOCKWISE = 8;

// Clamping comes before the cast because a channel of 1.2 would become 306 and wrap to 50. A
// channel of 0.5 gives 127.5, which rounds to 128.
void PackColor(glm::vec4 c, uint8_t out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.f, 1.f) * 255.f));
}

// The 2D affine map of the canvas plane as a 4x4 one (z kept).
glm::mat4 Planar(const glm::mat3& m) {
    // The third column of the 3x3 matrix is the translation, so it moves to the fourth column
    // here.
    glm::mat4 out(1.f);
    out[0] = glm::vec4(m[0][0], m[0][1], 0.f, 0.f);
    out[1] = glm::vec4(m[1][0], m[1][1], 0.f, 0.f);
    out[3] = glm::vec4(m[2][0], m[2][1], 0.f, 1.f);
    return out;
}

}  // namespace

UIRenderer::~UIRenderer() {
    // With no GL functions loaded there is nothing to call. The names are tested one by one
    // because Init may have failed or never run.
    if (!gl.DeleteBuffers) return;
    if (vao) gl.DeleteVertexArrays(1, &vao);
    if (vbo) gl.DeleteBuffers(1, &vbo);
    if (ibo) gl.DeleteBuffers(1, &ibo);
}

bool UIRenderer::Init(bool desktop, std::string& error) {
    if (!shader.Build(shaders::UI_VS, shaders::UI_FS, desktop, error)) return false;
    shader.Use();
    // Sampler uniforms belong to the program in use, hence Use first. Unit 0 holds the sprite page
    // and unit 1 the glyphs, matching the bindings made in Draw and UsePage.
    gl.Uniform1i(shader.Uniform("uSprites"), 0);
    gl.Uniform1i(shader.Uniform("uGlyphs"), 1);
    toClipLocation = shader.Uniform("uToClip");
    timeLocation = shader.Uniform("uTime");

    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(MAX_QUADS) * 6);
    // The index pattern never changes, so it is built once for the largest batch. Quad 2 has base
    // 8 and gives 8, 9, 10, 8, 10, 11. The 16-bit indices allow at most 16384 quads.
    for (int q = 0; q < MAX_QUADS; ++q) {
        auto base = static_cast<uint16_t>(q * 4);
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<uint16_t>(base + i));
    }
    gl.GenVertexArrays(1, &vao);
    gl.GenBuffers(1, &vbo);
    gl.GenBuffers(1, &ibo);
    // The vertex array records the index buffer binding and, through each attribute pointer, the
    // vertex buffer. It must therefore be bound before both and unbound only after the last
    // attribute.
    gl.BindVertexArray(vao);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                  indices.data(), GL_STATIC_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(Vertex);
    auto attribute = [&](GLuint index, GLint size, GLenum type, GLboolean normalized, size_t offset) {
        gl.EnableVertexAttribArray(index);
        gl.VertexAttribPointer(index, size, type, normalized, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, Position));
    attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, UV));
    attribute(2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, Local));
    // Normalized, so the shader receives the colour bytes as 0 to 1.
    attribute(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, Color));
    attribute(4, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, Params));
    gl.BindVertexArray(0);
    vertices.reserve(4096);
    return true;
}

int UIRenderer::DrawScreen(World& world, const std::vector<Graphic*>& graphics, SpriteAtlas& sprites,
                           FontAtlas& fonts, int width, int height) {
    // Pixel (0, 0) is the bottom left corner and y grows upward.
    const glm::mat4 pixelsToClip =
        glm::ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f);
    return Draw(world, graphics, false, pixelsToClip, sprites, fonts, width, height);
}

// The caller's viewport stays in force here; width and height serve only to work out the raster
// size of text.
int UIRenderer::DrawWorld(World& world, const std::vector<Graphic*>& graphics,
                          const glm::mat4& viewProjection, SpriteAtlas& sprites, FontAtlas& fonts, int width,
                          int height) {
    return Draw(world, graphics, true, viewProjection, sprites, fonts, width, height);
}

int UIRenderer::Draw(World& world, const std::vector<Graphic*>& graphics, bool inWorld, const glm::mat4& clip,
                     SpriteAtlas& sprites, FontAtlas& fonts, int width, int height) {
    drawCalls = 0;
    // Returns before any GL state is touched.
    if (graphics.empty()) return 0;
    worldSpace = inWorld;
    toClip = clip;
    viewport = {static_cast<float>(width), static_cast<float>(height)};

    if (worldSpace) {
        // Behind what stands in front of it; the canvas's own layers by painting order.
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LEQUAL);
    } else {
        gl.Viewport(0, 0, width, height);
        gl.Disable(GL_DEPTH_TEST);
    }
    // Graphics of one canvas can lie in the same plane, so they must not write depth and the order
    // of the list decides what is on top.
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    // Blending for premultiplied colour, as the atlas pages hold it: the source is added whole and
    // the target is dimmed by the source alpha.
    gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader.Use();
    gl.UniformMatrix4fv(toClipLocation, 1, GL_FALSE, glm::value_ptr(toClip));
    // Wrapped at 1000 seconds in double, since a float of a large running time would be too coarse
    // for smooth animation.
    gl.Uniform1f(timeLocation, static_cast<float>(std::fmod(world.GetTime().UnscaledTime(), 1000.0)));
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, fonts.Texture());
    // Unit 0 has to be left active, because UsePage binds without choosing a unit.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
    // Matches no page, so the first image binds its own whatever was bound before this call.
    page = -1;
    // Waiting quads hold glyph coordinates of the atlas as it is now, so they are drawn when it
    // resets. The callback captures this renderer and is cleared again before Draw returns.
    fonts.OnReset = [this] { Flush(); };

    // Graphics of other types are passed over.
    for (Graphic* graphic : graphics) {
        if (const auto* image = dynamic_cast<const Image*>(graphic))
            AddImage(*image, sprites);
        else if (const auto* text = dynamic_cast<const Text*>(graphic))
            AddText(*text, fonts);
    }
    // The last batch needs the vertex array, blending and depth state set above, so it goes out
    // before they are restored.
    Flush();
    fonts.OnReset = nullptr;
    gl.BindVertexArray(0);
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
    if (worldSpace) gl.DepthFunc(GL_LESS);
    return drawCalls;
}

// Gives the space that toClip starts from: world space for DrawWorld, screen pixels for
// DrawScreen. With a scale factor of 2, canvas point (100, 50) lands on pixel (200, 100). The
// screen path uses the rectangle and its canvas unchecked, so callers test both first.
glm::mat4 UIRenderer::ToOutput(const Graphic& graphic) const {
    const RectTransform* rect = graphic.GetRect();
    if (worldSpace) return rect->LocalToWorldSpace();
    // Canvas units to screen pixels.
    const glm::mat4 scale = glm::scale(glm::mat4(1.f), glm::vec3(rect->GetCanvas()->ScaleFactor()));
    return scale * Planar(rect->LocalToCanvas());
}

// Text never comes through here, so images on one page stay in a single batch even with text
// between them.
void UIRenderer::UsePage(int wanted, SpriteAtlas& sprites) {
    if (wanted == page) return;
    Flush();
    page = wanted;
    gl.BindTexture(GL_TEXTURE_2D, sprites.PageTexture(wanted));
}

void UIRenderer::Flush() {
    if (vertices.empty()) return;
    // Four vertices and six indices make a quad. The buffer is given new storage each time, so
    // draws already issued keep their data.
    const auto quads = static_cast<GLsizei>(vertices.size() / 4);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                  GL_STREAM_DRAW);
    gl.DrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls;
    // Draw sets drawCalls back to 0 but leaves quadCount, which adds up over calls.
    quadCount += quads;
    vertices.clear();
}

// The rectangle is in the graphic's own units, while toOutput carries it to pixels or world space.
// Doing this per vertex lets graphics with different transforms share a draw call.
void UIRenderer::Quad(const glm::mat4& toOutput, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                      glm::vec2 uvMax, glm::vec2 localMin, glm::vec2 localMax, const uint8_t color[4],
                      const float params[4]) {
    // Checked before adding, so a batch never outgrows the index buffer built in Init.
    if (vertices.size() / 4 >= static_cast<size_t>(MAX_QUADS)) Flush();
    // Corners, UVs and local coordinates share one order, counterclockwise from the minimum. The
    // index pattern depends on it and splits the quad along the diagonal from min to max.
    const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    const glm::vec2 locals[4] = {localMin, {localMax.x, localMin.y}, localMax, {localMin.x, localMax.y}};
    for (int i = 0; i < 4; ++i) {
        glm::vec4 p = toOutput * glm::vec4(corners[i], 0.f, 1.f);
        Vertex v;
        v.Position[0] = p.x;
        v.Position[1] = p.y;
        v.Position[2] = p.z;
        v.UV[0] = uvs[i].x;
        v.UV[1] = uvs[i].y;
        v.Local[0] = locals[i].x;
        v.Local[1] = locals[i].y;
        std::copy_n(color, 4, v.Color);
        std::copy_n(params, 4, v.Params);
        vertices.push_back(v);
    }
}

void UIRenderer::AddImage(const Image& image, SpriteAtlas& sprites) {
    const RectTransform* rect = image.GetRect();
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    // Each early return skips an image that would show nothing. The size test below also protects
    // the divisions by size.
    if (!rect || !canvas || image.Color.a <= 0.f) return;
    if (image.Type == ImageTypeEnum::Filled && image.FillAmount <= 0.f) return;
    if (image.Dissolve >= 1.f) return;
    Rect local = rect->LocalRect();
    glm::vec2 size = local.Size();
    if (size.x <= 0.f || size.y <= 0.f) return;

    const SpriteAtlas::Frame& frame = sprites.Get(image.Sprite);
    // Fits the sprite's proportions inside the rectangle and centres it. A 48 by 48 sprite in a
    // 200 by 100 rectangle has aspect 1 against 2, so the height limits it and it is drawn 100 by
    // 100.
    if (image.PreserveAspect && frame.Size.x > 0.f && frame.Size.y > 0.f) {
        float aspect = frame.Size.x / frame.Size.y;
        glm::vec2 fitted = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y)
                                                    : glm::vec2(size.x, size.x / aspect);
        glm::vec2 center = local.Center();
        local = Rect{center - fitted * 0.5f, center + fitted * 0.5f};
        size = fitted;
    }
    // Has to precede the Quad calls, or they would join a batch drawn with another page.
    UsePage(frame.Page, sprites);

    uint8_t color[4];
    PackColor(image.Color, color);
    int flags = 0;
    if (image.Material == UIMaterialEnum::Disabled) flags |= FLAG_GREY;
    if (image.Shine) flags |= FLAG_SHINE;
    float amount = 1.f;
    if (image.Type == ImageTypeEnum::Filled) {
        int method = image.FillMethod == FillMethodEnum::Horizontal ? 1
                     : image.FillMethod == FillMethodEnum::Vertical ? 2
                                                                    : 3;
        // A filled image with method 3, origin 2 and the clockwise flag gives 48 + 128 + 8 = 184.
        // Clamping the origin keeps it within its two bits.
        flags |= method << 4 | (std::clamp(image.FillOrigin, 0, 3) << 6);
        if (image.FillClockwise) flags |= FLAG_CLOCKWISE;
        amount = image.FillAmount;
    }
    // In order: flags, fill amount (1 unless filled), dissolve and the width to height ratio.
    const float params[4] = {static_cast<float>(flags), amount, std::max(0.f, image.Dissolve),
                             size.x / size.y};
    const glm::mat4 toOutput = ToOutput(image);

    // Only simple images with a border are sliced; a filled one is a single stretched quad even if
    // its sprite has a border.
    if (frame.Border <= 0.f || image.Type != ImageTypeEnum::Simple) {
        Quad(toOutput, local.min, local.max, frame.UvMin, frame.UvMax, {0.f, 0.f}, {1.f, 1.f}, color, params);
        return;
    }
    // Nine-sliced: corners one sprite pixel per canvas unit, shrunk to fit small rectangles.
    float border = std::min({frame.Border, size.x * 0.5f, size.y * 0.5f});
    glm::vec2 uvBorder = (frame.UvMax - frame.UvMin) * (frame.Border / frame.Size);
    // The sampled border shrinks by the same ratio as the drawn one, which keeps the scale of one
    // sprite pixel per unit. The division is fine because a border of 0 has returned above.
    uvBorder *= border / frame.Border;
    const float xs[4] = {local.min.x, local.min.x + border, local.max.x - border, local.max.x};
    const float ys[4] = {local.min.y, local.min.y + border, local.max.y - border, local.max.y};
    const float us[4] = {frame.UvMin.x, frame.UvMin.x + uvBorder.x, frame.UvMax.x - uvBorder.x,
                         frame.UvMax.x};
    const float vs[4] = {frame.UvMin.y, frame.UvMin.y + uvBorder.y, frame.UvMax.y - uvBorder.y,
                         frame.UvMax.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips the middle column or row when the borders leave it no room.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            // Local coordinates span the whole image rather than the slice: with a width of 100
            // and a border of 16, the first column runs from 0 to 0.16. Shader effects can so run
            // across all nine slices unbroken.
            glm::vec2 lmin{(xs[i] - local.min.x) / size.x, (ys[j] - local.min.y) / size.y};
            glm::vec2 lmax{(xs[i + 1] - local.min.x) / size.x, (ys[j + 1] - local.min.y) / size.y};
            Quad(toOutput, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                 lmin, lmax, color, params);
        }
}

void UIRenderer::AddText(const Text& text, FontAtlas& fonts) {
    const RectTransform* rect = text.GetRect();
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!rect || !canvas || text.Color.a <= 0.f || text.Value.empty() || text.FontSize <= 0.f ||
        !fonts.Ready())
        return;
    const glm::mat4 toOutput = ToOutput(text);
    // Rasterise at the size the text shows on screen, scale, distance and all:
    // how large its em square lands on the screen about the rectangle's centre.
    const Rect box = rect->LocalRect();
    auto onScreen = [&](glm::vec2 p, glm::vec2& pixel) {
        glm::vec4 c = toClip * toOutput * glm::vec4(p, 0.f, 1.f);
        // A point at or behind the viewer's plane has no usable projection, and the text is then
        // skipped. The offset of the screen centre is left out below, since only differences
        // between points are used.
        if (c.w <= 1e-6f) return false;
        pixel = glm::vec2(c) / c.w * viewport * 0.5f;
        return true;
    };
    glm::vec2 origin, alongX, alongY;
    const glm::vec2 center = box.Center();
    if (!onScreen(center, origin) || !onScreen(center + glm::vec2(text.FontSize, 0.f), alongX) ||
        !onScreen(center + glm::vec2(0.f, text.FontSize), alongY))
        return;
    const glm::vec2 ex = alongX - origin, ey = alongY - origin;
    // The cross product is the area of the projected em square, so its root is a mean scale that
    // rotation does not change and mirroring cannot make negative. With font size 20 and edges 40
    // pixels long, the area is 1600 and the scale 40 / 20 = 2. Text seen edge on comes near 0 and
    // is dropped.
    float screenScale = std::sqrt(std::abs(ex.x * ey.y - ex.y * ey.x)) / text.FontSize;
    if (screenScale <= 1e-4f) return;
    int pixelSize = static_cast<int>(std::lround(text.FontSize * screenScale));
    if (pixelSize < 2) return;

    const Rect local = rect->LocalRect();
    pixelSize = FontAtlas::QuantizeSize(pixelSize);
    // Computed from the quantized size, so rounding the raster size alters sharpness but not the
    // size of the text in canvas units. At font size 20 and 40 raster pixels, one pixel is 0.5
    // units, and a 300-unit rectangle gives a wrapping width of 600.
    const float unitsPerPixel = text.FontSize / static_cast<float>(pixelSize);
    const float maxWidth = local.Size().x > 0.f ? local.Size().x / unitsPerPixel : 0.f;
    fonts.LayOut(text.Value, text.Bold, pixelSize, maxWidth, layout);
    if (layout.Quads.empty()) return;

    // Glyphs use the same vertex layout as images, with no fill or dissolve, so both can share a
    // batch.
    const float params[4] = {static_cast<float>(FLAG_GLYPH), 1.f, 0.f, 1.f};
    // Lines centred as a block in the rectangle, each aligned on its own.
    const float lineHeight = layout.LineSkip * unitsPerPixel;
    const float blockHeight = lineHeight * static_cast<float>(layout.Lines.size());
    auto drawGlyphs = [&](glm::vec2 offset, const uint8_t color[4]) {
        // Starts at the top of the block and goes down by the ascent. Two lines of 24 units
        // centred on 0 with an ascent of 18 have baselines at 6 and -18.
        float baseline = local.Center().y + blockHeight * 0.5f - layout.Ascent * unitsPerPixel;
        for (const FontAtlas::Line& line : layout.Lines) {
            float width = line.Width * unitsPerPixel;
            float x = text.Align == TextAlignEnum::Left    ? local.min.x
                      : text.Align == TextAlignEnum::Right ? local.max.x - width
                                                           : local.Center().x - width * 0.5f;
            for (int q = line.FirstQuad; q < line.FirstQuad + line.QuadCount; ++q) {
                const FontAtlas::GlyphQuad& g = layout.Quads[static_cast<size_t>(q)];
                glm::vec2 pen = glm::vec2(x, baseline) + offset;
                Quad(toOutput, pen + g.Min * unitsPerPixel, pen + g.Max * unitsPerPixel, g.UvMin, g.UvMax,
                     {0.f, 0.f}, {1.f, 1.f}, color, params);
            }
            baseline -= lineHeight;
        }
    };
    // The outline: the glyphs in its colour, shifted round a circle of its
    // width, under the glyphs themselves.
    if (text.OutlineColor.a > 0.f && text.OutlineWidth > 0.f) {
        uint8_t rim[4];
        // Multiplying by the text's alpha makes the outline fade together with the text.
        PackColor(glm::vec4(glm::vec3(text.OutlineColor), text.OutlineColor.a * text.Color.a), rim);
        constexpr int DIRECTIONS = 12;
        // Twelve copies, 30 degrees apart, so outlined text costs 13 quads per glyph: 100 glyphs
        // add 1300.
        for (int d = 0; d < DIRECTIONS; ++d) {
            const float angle = 6.2831853f * static_cast<float>(d) / DIRECTIONS;
            drawGlyphs(text.OutlineWidth * glm::vec2(std::cos(angle), std::sin(angle)), rim);
        }
    }
    uint8_t color[4];
    PackColor(text.Color, color);
    // Comes last because nothing but the order of the quads puts the glyphs above their outline.
    drawGlyphs({0.f, 0.f}, color);
}

}  // namespace engine

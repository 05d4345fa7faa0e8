#pragma once
// Private to the window backend. Draws the interface: the visible images and
// texts of a list of graphics, in the order given, as quads batched into as few
// draw calls as the sprite pages allow (usually one). Fill, greyscale, dissolve
// and shine are worked out per pixel from a few numbers per quad, so they never
// break a batch.
//
// Screen-space canvases draw flat over what is on screen; a world-space canvas
// draws in the 3D scene through a camera's view, hidden by what stands in front
// of it (depth-tested, without writing depth, like everything see-through).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/backends/sdl/FontAtlas.h"
#include "engine/backends/sdl/GlApi.h"
#include "engine/backends/sdl/GlShader.h"

namespace engine {

class World;
class Graphic;
class Image;
class Text;
class SpriteAtlas;

class UIRenderer {
public:
    static constexpr int MAX_QUADS = 16384;  // per draw call (16-bit indices)

    UIRenderer() = default;
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    bool Init(bool desktop, std::string& error);
    // Screen-space graphics over what is on a width x height screen. Returns the draw calls made.
    int DrawScreen(World& world, const std::vector<Graphic*>& graphics, SpriteAtlas& sprites,
                   FontAtlas& fonts, int width, int height);
    // The graphics of a world-space canvas seen through `viewProjection`. Returns the draw calls made.
    int DrawWorld(World& world, const std::vector<Graphic*>& graphics, const glm::mat4& viewProjection,
                  SpriteAtlas& sprites, FontAtlas& fonts, int width, int height);
    // Quads drawn since the frame's first Draw (see BeginFrame).
    int QuadCount() const { return quadCount; }
    void BeginFrame() { quadCount = 0; }

private:
    struct Vertex {
        float Position[3];
        float UV[2];
        float Local[2];
        uint8_t Color[4];
        float Params[4];
    };
    int Draw(World& world, const std::vector<Graphic*>& graphics, bool worldSpace, const glm::mat4& toClip,
             SpriteAtlas& sprites, FontAtlas& fonts, int width, int height);
    // From the graphic's local space (canvas units) to what the clip transform takes.
    glm::mat4 ToOutput(const Graphic& graphic) const;
    void AddImage(const Image& image, SpriteAtlas& sprites);
    void AddText(const Text& text, FontAtlas& fonts);
    // A quad from local-space corners (min, max) with texture and 0..1 rectangle coordinates.
    void Quad(const glm::mat4& toOutput, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
              glm::vec2 localMin, glm::vec2 localMax, const uint8_t color[4], const float params[4]);
    void UsePage(int page, SpriteAtlas& sprites);
    void Flush();

    GlShader shader;
    GLint toClipLocation = -1, timeLocation = -1;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<Vertex> vertices;
    FontAtlas::Layout layout;
    // The batch being drawn.
    glm::mat4 toClip{1.f};
    glm::vec2 viewport{1.f};
    bool worldSpace = false;
    int page = -1;
    int drawCalls = 0;
    int quadCount = 0;
};

}  // namespace engine

#pragma once
// Private to the window backend. Draws the interface: every visible image and
// text of every canvas, in the interface's draw order, as quads batched into as
// few draw calls as the sprite pages allow (usually one). Fill, greyscale,
// dissolve and shine are worked out per pixel from a few numbers per quad, so
// they never break a batch.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/backends/sdl/FontAtlas.h"
#include "engine/backends/sdl/GlApi.h"
#include "engine/backends/sdl/GlShader.h"

namespace engine {

class World;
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
    // Draws the interface over what is on screen. Returns the draw calls made.
    int Draw(World& world, SpriteAtlas& sprites, FontAtlas& fonts, int width, int height);
    int LastQuadCount() const { return quadCount; }

private:
    struct Vertex {
        float Position[2];
        float UV[2];
        float Local[2];
        uint8_t Color[4];
        float Params[4];
    };
    void AddImage(const Image& image, SpriteAtlas& sprites);
    void AddText(const Text& text, FontAtlas& fonts);
    // A quad from local-space corners (min, max) with texture and 0..1 rectangle coordinates.
    void Quad(const glm::mat3& toPixels, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
              glm::vec2 localMin, glm::vec2 localMax, const uint8_t color[4], const float params[4]);
    void UsePage(int page, SpriteAtlas& sprites);
    void Flush();

    GlShader shader;
    GLint screenSizeLocation = -1, timeLocation = -1;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<Vertex> vertices;
    FontAtlas::Layout layout;
    int page = -1;
    int drawCalls = 0;
    int quadCount = 0;
};

}  // namespace engine

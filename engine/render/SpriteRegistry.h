#pragma once
// Named pictures made by code: content registers a painter per sprite name
// ("UI/Button", "UI/Skills/FireBall", "Decals/Scorch"), and the window backend
// calls it once, the first time the name is drawn, to fill a pixel buffer that
// it keeps on the GPU. Headless runs never paint anything.
//
// Pixels: 32-bit RGBA, one uint32_t each with red in the lowest byte
// (Rgba(r, g, b, a) packs one), straight (not premultiplied) alpha, row 0 at the
// top, the buffer cleared to transparent before the painter runs. Paint shapes in
// white or greys where the interface should tint them with the image's colour.
//
// Images draw their sprite stretched over their rectangle; a sprite with a Border
// is drawn nine-sliced instead: its corners keep their size (one sprite pixel per
// canvas unit) and its edges and centre stretch.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

using SpritePainter = std::function<void(uint32_t* rgba, int width, int height)>;

struct SpriteDefinition {
    int Width = 64;  // pixels painted
    int Height = 64;
    int Border = 0;  // nine-slice border in sprite pixels; 0 stretches the whole sprite
    SpritePainter Paint;
};

class SpriteRegistry {
public:
    static constexpr int MAX_SIZE = 1024;  // larger sizes are clamped

    // The registry the window backend draws from unless it is given another.
    static SpriteRegistry& Default();

    // Adds or replaces the sprite `name`. Sizes are clamped to 1..MAX_SIZE.
    void Register(std::string name, SpritePainter painter, int width = 64, int height = 64, int border = 0);
    void Remove(std::string_view name);
    void Clear();

    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // The definition of `name`, or nullptr.
    const SpriteDefinition* Find(std::string_view name) const;
    // Every registered name that starts with `prefix`, sorted (assets loaded by folder).
    std::vector<std::string> Names(std::string_view prefix = {}) const;
    int Count() const { return static_cast<int>(sprites.size()); }
    // Changes with every registration or removal, so painted copies know to refresh.
    uint64_t Version() const { return version; }

    // Paints `name` into a fresh buffer of its size (transparent where it paints
    // nothing); empty when the name is unknown or has no painter.
    std::vector<uint32_t> Rasterize(std::string_view name, int* width = nullptr, int* height = nullptr) const;

    // One pixel from 8-bit channels, or from a 0..1 colour (clamped).
    static constexpr uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
               static_cast<uint32_t>(a) << 24;
    }
    static uint32_t Rgba(glm::vec4 color);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, SpriteDefinition, Hash, std::equal_to<>> sprites;
    uint64_t version = 0;
};

}  // namespace engine

#pragma once
// Private to the window backend. The interface's sprites on the GPU: each name
// of the SpriteRegistry is painted the first time it is drawn and packed into
// a page texture (premultiplied alpha, so the transparent space between sprites
// never darkens their edges). The empty name is a plain white rectangle; a name
// the registry does not know draws a rounded rectangle, nine-sliced so its
// corners stay round at any size.
//
// The same painters give whole textures to the 3D passes (decals, "_MainTex"),
// kept apart with straight alpha and repeat wrapping.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/backends/sdl/GlApi.h"

namespace engine {

class SpriteRegistry;

class SpriteAtlas {
public:
    static constexpr int PAGE_EDGE = 2048;
    static constexpr const char* ROUNDED_RECT = "__rounded_rect";

    struct Frame {
        int Page = 0;
        glm::vec2 UvMin{0.f}, UvMax{0.f};  // v grows upward, as the interface does
        glm::vec2 Size{1.f};               // pixels
        float Border = 0.f;                // nine-slice border in pixels (0: stretched)
        bool Known = false;                // false: the stand-in for an unknown name
    };

    explicit SpriteAtlas(const SpriteRegistry* registry) : registry(registry) {}
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Once per frame: repaints from scratch when the registry changed.
    void BeginFrame();
    // The sprite `name`, painted on first use.
    const Frame& Get(std::string_view name);
    GLuint PageTexture(int page) const { return pages[static_cast<size_t>(page)].Texture; }
    int PageCount() const { return static_cast<int>(pages.size()); }
    // A texture of its own for `name` (0 when the registry does not know it).
    GLuint Texture(std::string_view name);

private:
    struct Page {
        GLuint Texture = 0;
        int ShelfX = 0, ShelfY = 0, ShelfHeight = 0;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void Drop();
    // Packs `pixels` (w x h, straight alpha, row 0 at the top) into a page.
    Frame Add(const std::vector<uint32_t>& pixels, int w, int h, float border);
    void AddBuiltIns();

    const SpriteRegistry* registry;
    uint64_t registryVersion = 0;
    bool started = false;
    std::vector<Page> pages;
    std::unordered_map<std::string, Frame, Hash, std::equal_to<>> frames;
    std::unordered_map<std::string, GLuint, Hash, std::equal_to<>> textures;
    std::unordered_set<std::string, Hash, std::equal_to<>> warned;
    std::vector<uint32_t> upload;
};

}  // namespace engine

/*
 * Stores sprite painters by name and runs one on request into a new pixel buffer. Register, Remove
 * and Clear raise version when they change the map, which tells holders of painted copies that
 * they may be stale. Rasterize looks the name up through Find and keeps no pixels itself.
 */
#include "engine/render/SpriteRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

SpriteRegistry& SpriteRegistry::Default() {
    static SpriteRegistry registry;
    return registry;
}

void SpriteRegistry::Register(std::string name, SpritePainter painter, int width, int height, int border) {
    SpriteDefinition def;
    def.Width = std::clamp(width, 1, MAX_SIZE);
    def.Height = std::clamp(height, 1, MAX_SIZE);
    // Half the shorter side is the limit, so opposite borders cannot overlap: a 64 by 20 sprite
    // asking for 16 gets 10.
    def.Border = std::clamp(border, 0, std::min(def.Width, def.Height) / 2);
    def.Paint = std::move(painter);
    sprites.insert_or_assign(std::move(name), std::move(def));
    ++version;
}

void SpriteRegistry::Remove(std::string_view name) {
    auto it = sprites.find(name);
    if (it == sprites.end()) return;
    sprites.erase(it);
    ++version;
}

void SpriteRegistry::Clear() {
    if (sprites.empty()) return;
    sprites.clear();
    ++version;
}

const SpriteDefinition* SpriteRegistry::Find(std::string_view name) const {
    auto it = sprites.find(name);
    // The pointer refers into the map: it survives other registrations but dangles once this entry
    // is removed, and re-registering the name changes what it points to.
    return it == sprites.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteRegistry::Names(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& [name, def] : sprites)
        if (name.starts_with(prefix)) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<uint32_t> SpriteRegistry::Rasterize(std::string_view name, int* width, int* height) const {
    const SpriteDefinition* def = Find(name);
    // Sizes are written before the painter check, so a sprite without a painter reports its size
    // yet returns no pixels.
    if (width) *width = def ? def->Width : 0;
    if (height) *height = def ? def->Height : 0;
    if (!def || !def->Paint) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(def->Width) * static_cast<size_t>(def->Height), 0u);
    def->Paint(pixels.data(), def->Width, def->Height);
    return pixels;
}

uint32_t SpriteRegistry::Rgba(glm::vec4 color) {
    // Rounds to the nearest step: 0.5 becomes 127.5 and then 128.
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return Rgba(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
}

}  // namespace engine

// Paints the game's home-screen icons for the web page's manifest, with the
// same painter the interface draws from. Run under node at build time:
//   node velmora-icons.js OUT_DIR 192 512     writes OUT_DIR/icon-192.png, icon-512.png
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/ui/InterfaceSprites.h"
#include "engine/backends/sdl/Screenshot.h"
#include "engine/render/SpriteRegistry.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: velmora-icons OUT_DIR SIZE...\n");
        return 2;
    }
    engine::SpriteRegistry sprites;
    velmora::InterfaceSprites::Register(sprites);
    const engine::SpriteDefinition* icon = sprites.Find(velmora::InterfaceSprites::APP_ICON);
    if (!icon || !icon->Paint) {
        std::fprintf(stderr, "velmora-icons: no painter for %s\n", velmora::InterfaceSprites::APP_ICON);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "velmora-icons: %s is not a size from 16 to 1024\n", argv[i]);
            return 2;
        }
        std::vector<uint32_t> rgba(static_cast<size_t>(size) * size, 0);
        icon->Paint(rgba.data(), size, size);
        // The icon is opaque to its edges: keep the colour, drop the alpha.
        std::vector<uint8_t> rgb;
        rgb.reserve(rgba.size() * 3);
        for (uint32_t p : rgba)
            for (int channel = 0; channel < 3; ++channel)
                rgb.push_back(static_cast<uint8_t>(p >> (8 * channel)));
        std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        std::string error;
        if (!engine::Screenshot::WritePng(path, size, size, rgb, error)) {
            std::fprintf(stderr, "velmora-icons: %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}

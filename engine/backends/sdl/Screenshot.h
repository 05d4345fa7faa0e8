#pragma once
// Private to the window backend. The picture in the framebuffer as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
public:
    // Reads the current framebuffer (call before the swap: after it the back
    // buffer's content is undefined) into RGB rows, top row first.
    static std::vector<uint8_t> ReadFramebuffer(int width, int height);
    // Writes top-first RGB rows as a PNG; false with the reason.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                         std::string& error);
};

}  // namespace engine

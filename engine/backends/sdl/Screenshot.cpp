/*
 * Copies the current framebuffer into packed RGB rows and writes such rows to a PNG through
 * stb_image_write. The two steps share no state, so the pixels can be used without a file.
 */
#include "engine/backends/sdl/Screenshot.h"

#include <algorithm>

#include "engine/backends/sdl/GlApi.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC  // private to this file: no clash with another copy
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

std::vector<uint8_t> Screenshot::ReadFramebuffer(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Alignment 1 asks for rows without padding, matching the buffer's width * 4 bytes per row;
    // GL's default of 4 is restored after the read.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL's rows run bottom up; files run top down.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 comes from GL row 2 and output row 2 from GL row 0. The
        // inner loop copies three of each four bytes, dropping alpha.
        const uint8_t* src = rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;
        uint8_t* dst = rgb.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x)
            std::copy_n(src + x * 4, 3, dst + x * 3);
    }
    return rgb;
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                          std::string& error) {
    // A short buffer is refused here because the encoder trusts the dimensions and would read past
    // its end.
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) {
        error = "nothing to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace engine

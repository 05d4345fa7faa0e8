#pragma once
// How wide a text lies on the screen in the window's own font: SDL2_ttf over
// the font file the window backend draws with, at the text's size in canvas
// units, so the width comes back in canvas units too. For layout tests that
// must know where the ink of a right-aligned figure starts.
#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/ui/Graphic.h"

namespace velmora::testing {

class FontMeasure {
public:
    FontMeasure() {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) throw std::runtime_error(TTF_GetError());
        started = true;
    }
    ~FontMeasure() {
        if (started) TTF_Quit();
    }
    FontMeasure(const FontMeasure&) = delete;
    FontMeasure& operator=(const FontMeasure&) = delete;

    // The advance of `text`'s whole run as `style` draws it, in canvas units.
    float Width(const engine::Text& style, const std::string& text) const {
        engine::SdlBackendSettings window;
        const std::string& path = style.Bold ? window.BoldFontPath : window.FontPath;
        const int size = static_cast<int>(style.FontSize + 0.5f);
        TTF_Font* font = TTF_OpenFont(path.c_str(), size);
        if (!font) {
            ADD_FAILURE() << "the window's font " << path << " does not open: " << TTF_GetError();
            return 0.f;
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        TTF_CloseFont(font);
        return static_cast<float>(w) * style.FontSize / static_cast<float>(size);
    }

private:
    bool started = false;
};

}  // namespace velmora::testing

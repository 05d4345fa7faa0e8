/*
 * Hands web addresses and shared text to SDL, and turns its result codes into log lines and, for
 * sharing, the ShareResult the caller gets.
 */
#include "engine/backends/sdl/SdlPlatform.h"

#include <SDL.h>

#include "engine/util/Log.h"

namespace engine {

void SdlPlatform::OpenWebPage(const std::string& url) {
#if SDL_VERSION_ATLEAST(2, 0, 14)
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::Warning("Platform: the browser did not open (" + std::string(SDL_GetError()) + ")");
#else
    Log::Warning("Platform: this SDL cannot open web pages (2.0.14 or later needed)");
#endif
}

ShareResult SdlPlatform::ShowShareSheet(const std::string& subject, const std::string& text) {
    // Only the text is copied; the subject appears just in the log line.
    if (SDL_SetClipboardText(text.c_str()) == 0) {
        Log::Info("Platform: \"" + subject + "\" is on the clipboard to share");
        return ShareResult::Copied;
    }
    Log::Warning("Platform: nothing to share with (" + std::string(SDL_GetError()) + ")");
    return ShareResult::Unavailable;
}

}  // namespace engine

#pragma once
// The platform in the window: web pages open in the system browser
// (SDL_OpenURL, which hands the address to xdg-open); a desktop has no share
// sheet, so sharing puts the text on the clipboard for the player to paste
// where they like, and says so in the log. Quitting ends the frame loop, as
// the default does.
#include "engine/platform/Platform.h"

namespace engine {

class SdlPlatform final : public Platform {
protected:
    void OpenWebPage(const std::string& url) override;
    ShareResult ShowShareSheet(const std::string& subject, const std::string& text) override;
};

}  // namespace engine

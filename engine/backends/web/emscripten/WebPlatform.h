#pragma once
// The platform in the browser: web pages open in a new tab (the address was
// checked to be http or https, and the new tab gets no hold on the game's
// page); sharing goes through the browser's share sheet where it has one, and
// otherwise puts the text on the clipboard, saying which in the log. There is
// no quitting: the menu shows no Quit button in the browser. A buzz goes to
// navigator.vibrate where the browser has it and the player has touched the
// page (browsers refuse it before, with a complaint in the console).
#include "engine/platform/Platform.h"

namespace engine {

class WebPlatform final : public Platform {
public:
    // The page cannot close the tab it lives in: the player does.
    bool CanQuit() const override { return false; }

protected:
    void OpenWebPage(const std::string& url) override;
    ShareResult ShowShareSheet(const std::string& subject, const std::string& text) override;
    void StartVibration(int milliseconds) override;
};

}  // namespace engine

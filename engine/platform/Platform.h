#pragma once
// Services of the device the game runs on: opening a web page, the share sheet,
// quitting. The default implementation records the requests (headless, tests);
// the window backend replaces it with one that acts.
#include <string>
#include <vector>

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;

    virtual void OpenURL(const std::string& url) { openedUrls.push_back(url); }
    // Shows the share sheet; `onClosed` semantics are the caller's (the game
    // counts a share when the sheet was shown).
    virtual void Share(const std::string& subject, const std::string& text) {
        shares.push_back(subject + "\n" + text);
    }
    virtual void Quit() { quitRequested = true; }

    bool QuitRequested() const { return quitRequested; }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls; }
    const std::vector<std::string>& Shares() const { return shares; }

protected:
    bool quitRequested = false;
    std::vector<std::string> openedUrls;
    std::vector<std::string> shares;
};

}  // namespace engine

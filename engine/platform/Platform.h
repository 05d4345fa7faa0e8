#pragma once
// Services of the device the game runs on: opening a web page, the share sheet,
// quitting. This default records the requests (headless, tests); the window
// backend's SdlPlatform also acts on them.
//
// Only web addresses are opened: "http://" or "https://" (any case) followed by
// a host, with no spaces or control characters. Anything else (a file, a
// program's own scheme, an empty string) is refused with a warning in the log
// and neither recorded nor opened.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a share did, for the game to tell the player.
enum class ShareResult {
    SheetShown,  // the share sheet is up; the player chooses where it goes
    Copied,      // the text is on the clipboard to paste
    Unavailable  // nothing on this device to share with
};

class Platform {
public:
    virtual ~Platform() = default;

    // Opens `url` in the system browser, when it is a web address.
    void OpenURL(const std::string& url);
    // Shows the share sheet (the game counts a share when the sheet was shown,
    // whatever the player does with it) and says what it did.
    ShareResult Share(const std::string& subject, const std::string& text);
    virtual void Quit() { quitRequested = true; }
    // Whether the game can close itself (a page in a browser cannot close its tab).
    virtual bool CanQuit() const { return true; }

    bool QuitRequested() const { return quitRequested; }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls; }
    const std::vector<std::string>& Shares() const { return shares; }

    static bool IsWebAddress(std::string_view url);

protected:
    // What a platform does beyond recording: `url` has been checked.
    virtual void OpenWebPage(const std::string& url) {}
    virtual ShareResult ShowShareSheet(const std::string& subject, const std::string& text) {
        return ShareResult::SheetShown;
    }

    bool quitRequested = false;
    std::vector<std::string> openedUrls;
    std::vector<std::string> shares;
};

}  // namespace engine

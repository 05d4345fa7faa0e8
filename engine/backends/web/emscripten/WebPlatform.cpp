#include "engine/backends/web/emscripten/WebPlatform.h"

#include <emscripten.h>

#include "engine/util/Log.h"

namespace engine {

namespace {

// With noopener the browser hands back nothing, opened or blocked alike.
// The blocks are JavaScript: clang-format would take === apart.
// clang-format off
EM_JS(void, OpenInNewTab, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer'); });

// 2 the share sheet, 1 the clipboard, 0 nothing to share with. The outcome of
// the sheet (shared, dismissed) comes later and is only logged.
EM_JS(int, ShareThroughBrowser, (const char* subject, const char* text), {
    var title = UTF8ToString(subject);
    var body = UTF8ToString(text);
    if (navigator.share) {
        navigator.share({title : title, text : body})
            .then(
                function() { console.log('Platform: shared through the share sheet'); },
                function(error) { console.log('Platform: the share sheet closed (' + error.name + ')'); });
        return 2;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(body).catch(function(error) {
            console.log('Platform: the clipboard refused the text (' + error.name + ')');
        });
        return 1;
    }
    return 0;
});

EM_JS(void, VibrateDevice, (int milliseconds), {
    if (typeof navigator.vibrate != 'function') return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    navigator.vibrate(milliseconds);
});
// clang-format on

}  // namespace

void WebPlatform::StartVibration(int milliseconds) {
    VibrateDevice(milliseconds);
}

void WebPlatform::OpenWebPage(const std::string& url) {
    OpenInNewTab(url.c_str());
    Log::Info("Platform: opened " + url + " in a new tab");
}

ShareResult WebPlatform::ShowShareSheet(const std::string& subject, const std::string& text) {
    switch (ShareThroughBrowser(subject.c_str(), text.c_str())) {
        case 2:
            Log::Info("Platform: \"" + subject + "\" is in the share sheet");
            return ShareResult::SheetShown;
        case 1:
            Log::Info("Platform: \"" + subject + "\" is on the clipboard to share");
            return ShareResult::Copied;
        default:
            Log::Warning("Platform: this browser has neither a share sheet nor a clipboard");
            return ShareResult::Unavailable;
    }
}

}  // namespace engine

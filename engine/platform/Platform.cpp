/*
 * Checks and records requests to open a page or share text, then passes them to virtual hooks that
 * a platform can override. OpenURL drops an address that IsWebAddress refuses before it reaches
 * the list or the hook; Share passes everything on unchecked and returns the hook's answer.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/util/Log.h"

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The length test must come first, since std::equal reads prefix.size() characters of text.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// The refused address as the log shows it: one line, not too long.
std::string ForLog(std::string_view url) {
    constexpr size_t LONGEST = 200;
    std::string shown(url.substr(0, LONGEST));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    // A 250-byte address shows as its first 200 bytes plus the dots, 203 in all.
    if (url.size() > LONGEST) shown += "...";
    return shown;
}

}  // namespace

bool Platform::IsWebAddress(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    // A host must follow; a browser is never handed spaces or control characters.
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        // Being unsigned, bytes from 0x80 up pass instead of counting as negative.
        return u <= 0x20 || u == 0x7f;
    });
}

void Platform::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Platform: not opening \"" + ForLog(url) + "\": only http and https addresses open");
        return;
    }
    openedUrls.push_back(url);
    OpenWebPage(url);
}

ShareResult Platform::Share(const std::string& subject, const std::string& text) {
    shares.push_back(subject + "\n" + text);
    return ShowShareSheet(subject, text);
}

}  // namespace engine

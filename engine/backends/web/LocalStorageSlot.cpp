#include "engine/backends/web/LocalStorageSlot.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

namespace engine {

namespace {

// localStorage itself may be missing or throw on every touch (storage turned
// off, some private modes): those read as nothing saved and refuse writes.
// Chromium writes localStorage to disk only seconds after a change, so a
// browser killed right after a purchase would lose it: every save also goes
// to the page's IndexedDB copy (Module.velmoraDurable, page.js), committed
// within milliseconds, and a load takes whichever of the two was saved last
// ("<key>.savedAt" beside the text in localStorage).
// The blocks are JavaScript: clang-format would take === apart.
// clang-format off
EM_JS(char*, StorageGet, (const char* key), {
    var name = UTF8ToString(key);
    var value = null;
    var savedAt = -1;
    try {
        value = window.localStorage.getItem(name);
        savedAt = Number(window.localStorage.getItem(name + '.savedAt')) || 0;
    } catch (error) {
        value = null;
    }
    var durable = Module['velmoraDurable'];
    var kept = durable && durable.loaded[name];
    if (kept && (value === null || kept.savedAt > savedAt)) value = kept.text;
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var copy = _malloc(size);
    stringToUTF8(value, copy, size);
    return copy;
});

EM_JS(int, StorageSet, (const char* key, const char* value), {
    var name = UTF8ToString(key);
    var text = UTF8ToString(value);
    var durable = Module['velmoraDurable'];
    var savedAt = durable ? durable.stamp() : Date.now();
    var kept = 0;
    try {
        window.localStorage.setItem(name, text);
        window.localStorage.setItem(name + '.savedAt', String(savedAt));
        kept = 1;
    } catch (error) {
        kept = 0;
    }
    if (durable && durable.put(name, text, savedAt)) kept = 1;
    return kept;
});
// clang-format on

}  // namespace

std::string LocalStorageSlot::Name() const {
    return "localStorage \"" + key + "\"";
}

std::optional<std::string> LocalStorageSlot::Load() {
    char* value = StorageGet(key.c_str());
    if (!value) return std::nullopt;
    std::string text(value);
    std::free(value);
    return text;
}

bool LocalStorageSlot::Save(const std::string& text) {
    return StorageSet(key.c_str(), text.c_str()) != 0;
}

std::string LocalStorageSlot::KeepAside(const std::string& text) {
    std::string aside = key + ".unreadable." + std::to_string(static_cast<long long>(emscripten_date_now()));
    return StorageSet(aside.c_str(), text.c_str()) ? aside : std::string();
}

}  // namespace engine

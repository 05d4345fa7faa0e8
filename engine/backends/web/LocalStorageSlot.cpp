#include "engine/backends/web/LocalStorageSlot.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

namespace engine {

namespace {

// localStorage itself may be missing or throw on every touch (storage turned
// off, some private modes): those read as nothing saved and refuse writes.
// clang-format off (the blocks are JavaScript)
EM_JS(char*, StorageGet, (const char* key), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        if (value == null) return 0;
        var size = lengthBytesUTF8(value) + 1;
        var copy = _malloc(size);
        stringToUTF8(value, copy, size);
        return copy;
    } catch (error) {
        return 0;
    }
});

EM_JS(int, StorageSet, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (error) {
        return 0;
    }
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

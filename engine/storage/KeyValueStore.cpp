/*
 * Typed reads over the virtual Read: each getter fetches the variant once, checks which kind it
 * holds and otherwise gives the caller's default. Nothing is converted, so the text "5" read with
 * GetInt gives the default, not 5.
 */
#include "engine/storage/KeyValueStore.h"

#include <limits>

namespace engine {

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto value = Read(key);
    if (!value || !std::holds_alternative<int64_t>(*value)) return defaultValue;
    // A value written by a 64-bit writer (or by hand) saturates instead of wrapping.
    int64_t v = std::get<int64_t>(*value);
    // 3000000000 comes back as 2147483647 and -3000000000 as -2147483648, so the cast below sees
    // only values that fit.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int64_t KeyValueStore::GetInt64(std::string_view key, int64_t defaultValue) const {
    auto value = Read(key);
    if (!value || !std::holds_alternative<int64_t>(*value)) return defaultValue;
    return std::get<int64_t>(*value);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto value = Read(key);
    if (!value || !std::holds_alternative<std::string>(*value)) return std::string(defaultValue);
    return std::get<std::string>(*value);
}

}  // namespace engine

/*
 * Keeps the values in an ordered map whose transparent comparator finds a string_view without
 * building a std::string; a key is copied only when it is first inserted.
 */
#include "engine/storage/MemoryStore.h"

namespace engine {

void MemoryStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}

std::optional<StoreValue> MemoryStore::Read(std::string_view key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::Write(std::string_view key, const StoreValue& value) {
    auto it = values.find(key);
    if (it != values.end()) {
        it->second = value;
    } else {
        values.emplace(std::string(key), value);
    }
}

}  // namespace engine

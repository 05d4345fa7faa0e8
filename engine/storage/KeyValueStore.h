#pragma once
// The persistent key-value store: integer and text values under string keys.
// The game's profile and settings live here. Reading a missing key, or a key of
// the other kind (text read as an integer, integer read as text), gives the
// default; integers are 64-bit underneath and saturate when read as 32-bit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using StoreValue = std::variant<int64_t, std::string>;

// The two kinds of value a key may hold.
enum class StoreKind { Integer, Text };
inline StoreKind KindOf(const StoreValue& value) {
    return std::holds_alternative<int64_t>(value) ? StoreKind::Integer : StoreKind::Text;
}

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // True when the key holds any value.
    virtual bool HasKey(std::string_view key) const = 0;
    // Removes the key; nothing happens when it is absent.
    virtual void DeleteKey(std::string_view key) = 0;

    // The integer under key, clamped to the 32-bit range; the default when absent or not an integer.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    int64_t GetInt64(std::string_view key, int64_t defaultValue = 0) const;
    // The text under key; the default when absent or not a text.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Each write is durable when it returns.
    void SetInt(std::string_view key, int value) { Write(key, StoreValue(int64_t{value})); }
    void SetInt64(std::string_view key, int64_t value) { Write(key, StoreValue(value)); }
    void SetString(std::string_view key, std::string_view value) {
        Write(key, StoreValue(std::string(value)));
    }

protected:
    // The value under key, or nullopt when it is absent or of a kind we do not read.
    virtual std::optional<StoreValue> Read(std::string_view key) const = 0;
    virtual void Write(std::string_view key, const StoreValue& value) = 0;
};

}  // namespace engine

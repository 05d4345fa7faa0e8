#pragma once
// A key-value store that lives in memory only: for tests and for runs that must
// leave no file behind.
#include <map>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class MemoryStore : public KeyValueStore {
public:
    bool HasKey(std::string_view key) const override { return values.find(key) != values.end(); }
    void DeleteKey(std::string_view key) override;
    // Number of keys held.
    size_t Count() const { return values.size(); }

protected:
    std::optional<StoreValue> Read(std::string_view key) const override;
    void Write(std::string_view key, const StoreValue& value) override;

private:
    std::map<std::string, StoreValue, std::less<>> values;
};

}  // namespace engine

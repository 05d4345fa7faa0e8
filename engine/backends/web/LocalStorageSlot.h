#pragma once
// The profile's snapshot in the browser's localStorage, which writes through
// at once: what was saved survives a reload, a closed tab and a killed browser.
#include <string>

#include "engine/storage/SnapshotStore.h"

namespace engine {

class LocalStorageSlot final : public SnapshotSlot {
public:
    static constexpr const char* KEY = "velmora.profile";

    explicit LocalStorageSlot(std::string key = KEY) : key(std::move(key)) {}

    std::string Name() const override;
    std::optional<std::string> Load() override;
    bool Save(const std::string& text) override;
    // Kept as "<key>.unreadable.<time>".
    std::string KeepAside(const std::string& text) override;

private:
    std::string key;
};

}  // namespace engine

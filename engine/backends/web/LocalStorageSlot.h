#pragma once
// The profile's snapshot in the page's stores. localStorage survives reloads
// and closed tabs, but Chromium writes it to disk only seconds after a change,
// so a browser killed right after a purchase would lose it: every save also
// goes to the page's IndexedDB copy, committed within milliseconds, both under
// one stamp, and a load takes whichever of the two was saved last. A save
// counts as kept when either store took it.
#include <string>

#include "engine/storage/SnapshotStore.h"

namespace engine {

class Page;

class LocalStorageSlot final : public SnapshotSlot {
public:
    static constexpr const char* KEY = "velmora.profile";

    explicit LocalStorageSlot(Page& page, std::string key = KEY) : page(page), key(std::move(key)) {}

    std::string Name() const override;
    std::optional<std::string> Load() override;
    bool Save(const std::string& text) override;
    // Kept as "<key>.unreadable.<time>".
    std::string KeepAside(const std::string& text) override;

private:
    bool Put(const std::string& name, const std::string& text);

    Page& page;
    std::string key;
};

}  // namespace engine

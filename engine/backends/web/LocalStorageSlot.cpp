#include "engine/backends/web/LocalStorageSlot.h"

#include "engine/backends/web/Page.h"

namespace engine {

std::string LocalStorageSlot::Name() const {
    return "localStorage \"" + key + "\"";
}

std::optional<std::string> LocalStorageSlot::Load() {
    std::optional<Page::SavedCopy> local = page.ReadLocal(key);
    std::optional<Page::SavedCopy> durable = page.ReadDurable(key);
    // On a tie the first copy stands: both were written by the same save.
    if (durable && (!local || durable->SavedAt > local->SavedAt)) return durable->Text;
    if (local) return local->Text;
    return std::nullopt;
}

bool LocalStorageSlot::Put(const std::string& name, const std::string& text) {
    const Page::SavedCopy copy{text, page.NextSaveStamp()};
    // Both are tried: either one alone keeps the save.
    const bool local = page.WriteLocal(name, copy);
    const bool durable = page.WriteDurable(name, copy);
    return local || durable;
}

bool LocalStorageSlot::Save(const std::string& text) {
    return Put(key, text);
}

std::string LocalStorageSlot::KeepAside(const std::string& text) {
    std::string aside = key + ".unreadable." + std::to_string(static_cast<long long>(page.DateMs()));
    return Put(aside, text) ? aside : std::string();
}

}  // namespace engine

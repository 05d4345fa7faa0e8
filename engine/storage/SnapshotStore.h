#pragma once
// A key-value store kept whole as one text in a slot the platform provides (a
// browser's localStorage entry): every change writes the whole snapshot at
// once, so a tab closed or a browser killed right after it loses nothing.
//
// The text is a flat JSON object, integers as numbers and texts as strings:
//   {"Gold":120,"AdsConsent":"true"}
// A saved text we cannot read is kept aside in the slot under another name,
// never overwritten, and the store starts empty. A save that reads but holds a
// value of the wrong kind under a key the game knows (text where it keeps a
// number) is kept aside whole the same way, and the store starts without those
// values; the others stay. When the slot refuses to keep
// anything (private browsing, a full store), the store still works: it keeps
// the values for this session and says so in the log, once.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace engine {

// Where the snapshot lives.
class SnapshotSlot {
public:
    virtual ~SnapshotSlot() = default;
    // A short name for the log ("localStorage \"velmora.profile\"").
    virtual std::string Name() const = 0;
    // The saved text; nullopt when nothing was saved yet or it cannot be read at all.
    virtual std::optional<std::string> Load() = 0;
    // Replaces the saved text; false when the platform refused.
    virtual bool Save(const std::string& text) = 0;
    // Keeps `text` under a name of its own beside the slot; the name, or empty when refused.
    virtual std::string KeepAside(const std::string& text) = 0;
};

class SnapshotStore : public KeyValueStore {
public:
    // The kind of value the game keeps under `key`; nullopt for a key it does not know.
    using KeyKinds = std::function<std::optional<StoreKind>(std::string_view key)>;

    explicit SnapshotStore(std::unique_ptr<SnapshotSlot> slot, KeyKinds kinds = {});

    // False once the slot refused a write: what follows lasts only this session.
    bool IsPersistent() const { return persistent; }
    // Where an unreadable or mistyped snapshot was kept when this store opened (empty if none was).
    const std::string& KeptAsidePath() const { return keptAside; }

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;

    // The snapshot's text for `values`, and back (nullopt when it is not one).
    static std::string Encode(const std::map<std::string, StoreValue, std::less<>>& values);
    static std::optional<std::map<std::string, StoreValue, std::less<>>> Decode(const std::string& text);

protected:
    std::optional<StoreValue> Read(std::string_view key) const override;
    void Write(std::string_view key, const StoreValue& value) override;

private:
    void Flush();
    // Keeps `saved` aside and starts without the values of the wrong kind.
    void SetAsideMistyped(const std::string& saved, const KeyKinds& kinds);

    std::unique_ptr<SnapshotSlot> slot;
    std::map<std::string, StoreValue, std::less<>> values;
    std::string keptAside;
    bool persistent = true;
    bool warned = false;              // the refusal was logged
    bool guardingUnreadable = false;  // an unreadable save that could not be kept aside stays untouched
};

}  // namespace engine

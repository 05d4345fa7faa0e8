#pragma once
// The key-value store on disk: one SQLite file, `profile.db`, in the data
// directory, with one table kv(key TEXT PRIMARY KEY, value). Every write is its
// own transaction (WAL journal, synchronous=NORMAL), so a crash loses nothing
// that was written. A file we cannot use (not a database, damaged, or a kv table
// of another shape) is moved aside, never deleted, and an empty one takes its place.
#include <filesystem>
#include <memory>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class SqliteStore : public KeyValueStore {
public:
    static constexpr const char* FILE_NAME = "profile.db";

    // Opens (or creates) dataDirectory/profile.db; creates the directory when missing.
    // Never throws: when no file can be used at all, the store keeps its values in
    // memory for this run and logs why.
    explicit SqliteStore(const std::filesystem::path& dataDirectory);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // The database file.
    const std::filesystem::path& FilePath() const;
    // False when the store fell back to memory and nothing will survive the run.
    bool IsPersistent() const;
    // Where an unusable file was moved to when this store opened (empty if none was).
    const std::filesystem::path& MovedAsidePath() const;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;

protected:
    std::optional<StoreValue> Read(std::string_view key) const override;
    void Write(std::string_view key, const StoreValue& value) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine

/*
 * Keeps each key as one row of a SQLite table, through three statements prepared at opening and
 * reused by every read, write and delete. The constructor opens and checks the file; a bad file is
 * renamed and a fresh one opened, and if no file can be used an in-memory database takes its
 * place, so callers work the same without persistence. If even that fails, the statements stay
 * null and each operation returns early. The operations share these statements, so each one
 * resets, binds, steps and resets again before returning.
 */
#include "engine/storage/SqliteStore.h"

#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "engine/util/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr int BUSY_TIMEOUT_MS = 5000;

// Why a file could not be opened, and whether the file itself is to blame
// (then it is moved aside) or something around it (locks, rights, disk).
struct OpenFailure {
    std::string reason;
    bool fileIsBad = false;
};

// Extended result codes keep the primary code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
// Locks, missing rights and a full disk give other primary codes, so they never cause a file to be
// moved.
bool IsBadFileCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    // Eight digits, a dash and six digits make 15 characters plus the terminator, well within the
    // buffer.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Appends to the whole name instead of replacing the extension, because SQLite names its side
// files that way: profile.db has profile.db-wal.
fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    return fs::path(path.string() + suffix);
}

bool Exists(const fs::path& path) {
    std::error_code ignored;
    // symlink_status does not follow links, so a dangling link still counts as a taken name.
    return fs::exists(fs::symlink_status(path, ignored));
}

}  // namespace

struct SqliteStore::Impl {
    fs::path path;
    fs::path movedAside;
    bool persistent = false;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;

    ~Impl() { Close(); }

    // Works at any stage of opening and may run twice, since finalizing a null statement does
    // nothing. Statements go first: sqlite3_close_v2 keeps the connection alive until its last
    // statement is finalized.
    void Close() {
        for (sqlite3_stmt** statement : {&select, &upsert, &remove}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // One-shot SQL without parameters (pragmas, schema).
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Returns nullopt on success. On failure everything is closed again, so the file can be
    // renamed and the statements are null.
    std::optional<OpenFailure> Open(const fs::path& file, bool inMemory) {
        Close();
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        int rc = sqlite3_open_v2(inMemory ? ":memory:" : file.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            // The message belongs to the connection, so it is copied before Close.
            OpenFailure failure{Message(), IsBadFileCode(rc)};
            Close();
            return failure;
        }
        sqlite3_extended_result_codes(db, 1);
        // Set before Check, whose reads may already meet another process's lock.
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
        // Look before changing anything: a foreign or damaged file, and its journal,
        // must reach the move-aside intact (no checkpoint into it on close).
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (auto failure = Check()) {
            Close();
            return failure;
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        // WAL survives a killed process and lets a second reader in; NORMAL syncs at checkpoints.
        if (!inMemory) Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        // The value column has no declared type, so the integer 5 and the text "5" each keep their
        // kind. The primary key is what the upsert's ON CONFLICT(key) relies on. The table must
        // exist before Prepare, which compiles against it.
        rc = Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value)");
        if (rc == SQLITE_OK) rc = Prepare();
        if (rc != SQLITE_OK) {
            OpenFailure failure{Message(), IsBadFileCode(rc)};
            Close();
            return failure;
        }
        return std::nullopt;
    }

    int Prepare() {
        const char* sqlSelect = "SELECT value FROM kv WHERE key = ?1";
        const char* sqlUpsert =
            "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
        const char* sqlRemove = "DELETE FROM kv WHERE key = ?1";
        // The flag tells SQLite that the statement will be kept for long. The first failure skips
        // the rest, and Open then closes whatever was prepared.
        int rc = sqlite3_prepare_v3(db, sqlSelect, -1, SQLITE_PREPARE_PERSISTENT, &select, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db, sqlUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db, sqlRemove, -1, SQLITE_PREPARE_PERSISTENT, &remove, nullptr);
        return rc;
    }

    // Reads every row of a query, each column as text.
    int Rows(const char* sql, std::vector<std::vector<std::string>>& rows) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        // rc is SQLITE_OK at the start of each pass and then takes the step's result. Two rows
        // give ROW, ROW, DONE, and the final DONE is returned as SQLITE_OK. A failed prepare skips
        // the loop and its code is returned.
        while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const unsigned char* text = sqlite3_column_text(statement, i);
                // A NULL column becomes empty text, so a row keeps its column positions.
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(std::move(row));
            rc = SQLITE_OK;
        }
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Is this a database we can use? Damage is reported as a bad file; an empty
    // database is fine (the table gets created).
    std::optional<OpenFailure> Check() {
        std::vector<std::vector<std::string>> objects;
        // Opening alone does not read the file's content; this query does, so a file that is not a
        // database shows up here.
        int rc = Rows("SELECT type, name FROM sqlite_master", objects);
        if (rc != SQLITE_OK) return OpenFailure{Message(), IsBadFileCode(rc)};

        std::vector<std::vector<std::string>> check;
        // Stops at the first problem found; a sound database gives the single row "ok".
        rc = Rows("PRAGMA quick_check(1)", check);
        if (rc != SQLITE_OK) return OpenFailure{Message(), IsBadFileCode(rc)};
        if (check.empty() || check[0].empty() || check[0][0] != "ok") {
            std::string detail = check.empty() || check[0].empty() ? "no result" : check[0][0];
            std::replace(detail.begin(), detail.end(), '\n', ' ');  // one log line
            return OpenFailure{"damaged: " + detail, true};
        }

        std::string kvType;
        int otherTables = 0;
        // Searching backwards from position 0 makes rfind a test for a prefix, so SQLite's own
        // sqlite_ tables are not counted as foreign. Other tables matter only when kv is absent.
        for (auto& object : objects) {
            if (object.size() < 2) continue;
            if (object[1] == "kv")
                kvType = object[0];
            else if (object[0] == "table" && object[1].rfind("sqlite_", 0) != 0)
                ++otherTables;
        }
        if (kvType.empty()) {
            // Somebody else's database under our name: keep it intact rather than write into it.
            if (otherTables > 0) return OpenFailure{"no kv table, but other tables", true};
            return std::nullopt;
        }
        if (kvType != "table") return OpenFailure{"kv is a " + kvType + ", not a table", true};

        // cid, name, type, notnull, dflt_value, pk
        std::vector<std::vector<std::string>> columns;
        rc = Rows("PRAGMA table_info(kv)", columns);
        if (rc != SQLITE_OK) return OpenFailure{Message(), IsBadFileCode(rc)};
        if (!HasOurShape(columns)) {
            std::string names;
            for (auto& column : columns)
                names += (names.empty() ? "" : ", ") + column[1] + " " + column[2];
            return OpenFailure{"kv table has another shape (" + names + ")", true};
        }
        return std::nullopt;
    }

    static bool SameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

    // Accepts the rows (0, key, TEXT, 0, "", 1) and (1, value, "", 0, "", 0). A value column
    // declared INTEGER is refused because it would turn the text "007" into 7. The last field is
    // the column's place in the primary key, so a key made of both columns is refused too.
    static bool HasOurShape(const std::vector<std::vector<std::string>>& columns) {
        if (columns.size() != 2) return false;
        const auto& key = columns[0];
        const auto& value = columns[1];
        if (key.size() < 6 || value.size() < 6) return false;
        // value must keep what is written as written: no declared type, no affinity.
        return key[1] == "key" && SameText(key[2], "TEXT") && key[5] == "1" && value[1] == "value" &&
               (value[2].empty() || SameText(value[2], "BLOB")) && value[5] == "0";
    }

    // Renames the file (and its -wal and -shm) to profile.db.corrupt-<stamp>[-n]; never overwrites.
    bool MoveAside(std::string& error) {
        std::string base = path.string() + ".corrupt-" + UtcStamp();
        fs::path target = base;
        // A number is taken only if all three names are free, so the file and its journals keep
        // matching names. A second move within the same second gets -1, the next -2.
        for (int n = 1;
             Exists(target) || Exists(WithSuffix(target, "-wal")) || Exists(WithSuffix(target, "-shm")); ++n)
            target = base + "-" + std::to_string(n);
        std::error_code code;
        fs::rename(path, target, code);
        if (code) {
            error = code.message();
            return false;
        }
        // Recorded before the side files are handled, so the path is known even if one of them
        // then fails.
        movedAside = target;
        for (const char* suffix : {"-wal", "-shm"}) {
            fs::path side = WithSuffix(path, suffix);
            if (!Exists(side)) continue;
            // A successful rename clears code and both checks below are passed over. After a
            // failed one, the remove overwrites code, so only a file that could be neither moved
            // nor removed is an error.
            fs::rename(side, WithSuffix(target, suffix), code);
            // A journal left behind would be replayed into the fresh file.
            if (code) fs::remove(side, code);
            if (code) {
                error = "cannot move or remove " + side.string() + ": " + code.message();
                return false;
            }
        }
        return true;
    }
};

SqliteStore::SqliteStore(const fs::path& dataDirectory) : impl(std::make_unique<Impl>()) {
    impl->path = dataDirectory / FILE_NAME;
    std::error_code code;
    // The result is not looked at: if the directory is unusable, the open below fails and reports
    // it.
    fs::create_directories(dataDirectory, code);

    auto failure = impl->Open(impl->path, false);
    // A file that is merely locked or unreadable stays where it is.
    if (failure && failure->fileIsBad) {
        std::string error;
        if (impl->MoveAside(error)) {
            Log::Warning("Profile store " + impl->path.string() + " is unusable (" + failure->reason +
                         "); moved it to " + impl->movedAside.string() + " and started an empty profile");
            // The old name is free now, so this creates a new file. The outcome replaces the first
            // failure, and there is no third try.
            failure = impl->Open(impl->path, false);
        } else {
            failure->reason += "; moving it aside failed: " + error;
        }
    }
    if (failure) {
        Log::Error("Profile store " + impl->path.string() + " cannot be opened (" + failure->reason +
                   "); progress will not be saved in this run");
        // persistent stays false on this path, which is how IsPersistent tells callers.
        impl->Open({}, true);
        return;
    }
    impl->persistent = true;
}

// Defined here because destroying the unique_ptr needs the complete Impl.
SqliteStore::~SqliteStore() = default;

const fs::path& SqliteStore::FilePath() const {
    return impl->path;
}
bool SqliteStore::IsPersistent() const {
    return impl->persistent;
}
const fs::path& SqliteStore::MovedAsidePath() const {
    return impl->movedAside;
}

namespace {

// Binds the key as text, with its length, so any byte sequence is taken literally.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's key need not outlive this
    // call.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

bool SqliteStore::HasKey(std::string_view key) const {
    sqlite3_stmt* statement = impl->select;
    if (!statement) return false;
    sqlite3_reset(statement);
    BindKey(statement, key);
    // A row counts whatever its value's type, so a key holding a real or a blob is found here
    // while Read gives nullopt for it.
    bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_reset(statement);
    return found;
}

std::optional<StoreValue> SqliteStore::Read(std::string_view key) const {
    sqlite3_stmt* statement = impl->select;
    if (!statement) return std::nullopt;
    sqlite3_reset(statement);
    BindKey(statement, key);
    std::optional<StoreValue> value;
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(statement, 0)) {
            case SQLITE_INTEGER:
                value = StoreValue(int64_t{sqlite3_column_int64(statement, 0)});
                break;
            case SQLITE_TEXT: {
                // The text is fetched before its length, so the length is that of the UTF-8 form.
                // It is copied at once because the pointer dies with the reset; using the byte
                // count keeps embedded zeros.
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                value =
                    StoreValue(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, 0))));
                break;
            }
            default:
                break;  // reals, blobs and nulls are not ours to read
        }
    } else if (rc != SQLITE_DONE) {
        Log::Error("Profile store: reading \"" + std::string(key) + "\" failed: " + impl->Message());
    }
    // Ends the read, which would otherwise hold its read transaction open until the next use.
    sqlite3_reset(statement);
    return value;
}

void SqliteStore::Write(std::string_view key, const StoreValue& value) {
    sqlite3_stmt* statement = impl->upsert;
    if (!statement) return;
    sqlite3_reset(statement);
    BindKey(statement, key);
    if (auto* number = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int64(statement, 2, *number);
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    // The upsert yields no rows, so SQLITE_DONE is its only success. No transaction is opened
    // around it, so the step commits by itself. A failure is logged but not reported to the
    // caller.
    if (sqlite3_step(statement) != SQLITE_DONE)
        Log::Error("Profile store: writing \"" + std::string(key) + "\" failed: " + impl->Message());
    sqlite3_reset(statement);
    // Releases SQLite's copies of the key and text, which a reset alone would keep until the next
    // bind.
    sqlite3_clear_bindings(statement);
}

void SqliteStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* statement = impl->remove;
    if (!statement) return;
    sqlite3_reset(statement);
    BindKey(statement, key);
    // Deleting an absent key also ends in SQLITE_DONE, so it logs nothing.
    if (sqlite3_step(statement) != SQLITE_DONE)
        Log::Error("Profile store: deleting \"" + std::string(key) + "\" failed: " + impl->Message());
    sqlite3_reset(statement);
}

}  // namespace engine

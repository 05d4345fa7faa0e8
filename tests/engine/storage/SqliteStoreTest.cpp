// The save file on disk: what survives a process, and what happens to a file we
// cannot use.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/storage/DataDirectory.h"
#include "engine/storage/SqliteStore.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

namespace fs = std::filesystem;

// Owns a fresh directory for one test. Declare it before the stores that use it, so that they
// close before it is removed.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "velmora-store-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Reads raw bytes, so NULs and line endings survive a comparison. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the old content, and writing an empty string still creates the file.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs `body` in a child process and returns its exit status (or the signal, negated).
int InChild(const std::function<void()>& body) {
    // The child gets a copy of the whole test process. It leaves through _exit so that it neither
    // runs the parent's exit handlers nor goes on with the remaining tests.
    pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A normal exit gives 0 or more and a signal gives a negative number, so a killed child cannot
    // be mistaken for one that returned a code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// A database made with the system library directly, for files of other shapes.
void MakeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::string JournalMode(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
    // The text belongs to the statement and must be copied into the string before
    // sqlite3_finalize.
    std::string mode = sqlite3_step(statement) == SQLITE_ROW
                           ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                           : "";
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return mode;
}

TEST(SqliteStore, CreatesTheDirectoryAndAWalDatabaseInIt) {
    TempDir temp;
    // Two missing levels, so creating just the last directory would not be enough.
    fs::path dir = temp.path / "nested" / "velmora";
    {
        engine::SqliteStore store(dir);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.FilePath(), dir / "profile.db");
        store.SetInt("Gold", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "profile.db"));
    EXPECT_EQ(JournalMode(dir / "profile.db"), "wal");
}

TEST(SqliteStore, WritesFromAnotherProcessAreReadBack) {
    TempDir temp;
    // The parent opens its store only after the child has ended, so the values can reach it only
    // through the file.
    int status = InChild([&] {
        engine::SqliteStore store(temp.path);
        store.SetInt("Gold", 250);
        store.SetInt("Stage", 12);
        store.SetString("Name", "written by the child");
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
    });
    // Stops here if the child failed, since the reads below would then say nothing about
    // persistence.
    ASSERT_EQ(status, 0);

    engine::SqliteStore store(temp.path);
    EXPECT_EQ(store.GetInt("Gold", 0), 250);
    EXPECT_EQ(store.GetInt("Stage", 0), 12);
    EXPECT_EQ(store.GetString("Name"), "written by the child");
    EXPECT_FALSE(store.HasKey("Gone"));
}

TEST(SqliteStore, AWriteSurvivesAKilledProcess) {
    TempDir temp;
    int status = InChild([&] {
        // Never closed: the process dies right after the write returns.
        auto* store = new engine::SqliteStore(temp.path);
        store->SetInt("Gold", 99);
        store->SetInt("Gold", 100);
        // SIGKILL cannot be caught, so no destructor or exit handler gets to flush or close. What
        // is read back must have been handed over when SetInt returned.
        raise(SIGKILL);
    });
    // Confirms that the child reached the kill instead of ending early for another reason.
    ASSERT_EQ(status, -SIGKILL);

    engine::SqliteStore store(temp.path);
    // 100 and not 99: the last completed write counts, not just an earlier one.
    EXPECT_EQ(store.GetInt("Gold", 0), 100);
}

TEST(SqliteStore, ASecondProcessReadsWhileTheFirstHoldsTheFileOpen) {
    TempDir temp;
    engine::SqliteStore writer(temp.path);
    writer.SetInt("Mana", 3);
    int status = InChild([&] {
        engine::SqliteStore reader(temp.path);
        // A failed expectation in the child would not reach the parent's results, so the outcome
        // travels as the exit code.
        _exit(reader.GetInt("Mana", 0) == 3 ? 0 : 1);
    });
    EXPECT_EQ(status, 0);
}

struct BadFile {
    // Also becomes the test's name through the generator at the end of the suite, so it must be
    // unique and made of letters and digits.
    const char* name;
    // Puts an unusable profile.db into the directory.
    std::function<void(const fs::path& file)> make;
};

// Builds a real store and cuts its file to the fraction keep, so 0.5 leaves the first half. The
// store is closed before measuring because SQLite moves the write-ahead log into the main file
// when the last connection closes.
void TruncatedDatabase(const fs::path& file, double keep) {
    {
        engine::SqliteStore store(file.parent_path());
        // Enough rows for several pages, so that a cut loses real data.
        for (int i = 0; i < 2000; ++i)
            store.SetString("Key" + std::to_string(i), std::string(40, 'x'));
    }
    auto size = fs::file_size(file);
    // Guards the premise of the cut: a small file might lose nothing that matters.
    ASSERT_GT(size, 16384u);
    fs::resize_file(file, static_cast<uintmax_t>(static_cast<double>(size) * keep));
}

class SqliteStoreBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(SqliteStoreBadFile, IsMovedAsideLoggedAndReplacedByAnEmptyStore) {
    TempDir temp;
    fs::path file = temp.path / "profile.db";
    GetParam().make(file);
    ASSERT_TRUE(fs::exists(file));
    // Taken before the store opens the file, to prove later that the moved copy is byte for byte
    // the same.
    std::string original = ReadFile(file);
    // Side files carry the database's name. Left behind, they would sit next to the fresh
    // profile.db although they belong to the old one.
    WriteFile(temp.path / "profile.db-wal", "stale journal");
    WriteFile(temp.path / "profile.db-shm", "stale index");

    // Capturing starts before the store exists, because the move and its log line happen in the
    // constructor.
    engine::LogCapture log;
    {
        engine::SqliteStore store(temp.path);
        EXPECT_TRUE(store.IsPersistent());
        fs::path moved = store.MovedAsidePath();
        ASSERT_FALSE(moved.empty());
        EXPECT_EQ(moved.parent_path(), temp.path);
        // rfind with position 0 can match only at the start, so this is a prefix test that leaves
        // the rest of the name open.
        EXPECT_EQ(moved.filename().string().rfind("profile.db.corrupt-", 0), 0u) << moved;
        EXPECT_EQ(ReadFile(moved), original);
        EXPECT_EQ(ReadFile(moved.string() + "-wal"), "stale journal");
        // The shared-memory index holds no data; SQLite may have rebuilt it, but it moves along.
        EXPECT_TRUE(fs::exists(moved.string() + "-shm"));

        // Searches all lines, since the store may log other things too. The full path must appear
        // so that a user can find the old data.
        bool named = false;
        for (const auto& line : log.Lines())
            named |= line.find("moved it to " + moved.string()) != std::string::npos;
        EXPECT_TRUE(named) << "no log line names " << moved;

        // Key1 was in the truncated databases, so its absence shows that the new store starts
        // empty and is not a partial rescue.
        EXPECT_FALSE(store.HasKey("Key1"));
        store.SetInt("Gold", 7);
    }
    // The fresh file is a working store of its own.
    engine::SqliteStore reopened(temp.path);
    // A second move would mean that the replacement itself was judged unusable.
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
    EXPECT_EQ(reopened.GetInt("Gold", 0), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteStoreBadFile,
    ::testing::Values(
        BadFile{"RandomBytes",
                [](const fs::path& file) {
                    // The fixed seed gives the same bytes in each run, so a failure can be
                    // repeated.
                    engine::Random random(7);
                    std::string bytes(8192, '\0');
                    for (char& c : bytes)
                        c = static_cast<char>(random.NextU32());
                    WriteFile(file, bytes);
                }},
        BadFile{"TextFile", [](const fs::path& file) { WriteFile(file, "Gold=100\nStage=3\n"); }},
        BadFile{"TruncatedInTheHeader",
                [](const fs::path& file) {
                    // The length 16 keeps the NUL that ends SQLite's magic string. With 20 more
                    // bytes the file has 36, less than the 100-byte header, so it looks right at
                    // first and then breaks off.
                    WriteFile(file, std::string("SQLite format 3\0", 16) + std::string(20, '\x01'));
                }},
        BadFile{"TruncatedToHalf", [](const fs::path& file) { TruncatedDatabase(file, 0.5); }},
        BadFile{"TruncatedToATenth", [](const fs::path& file) { TruncatedDatabase(file, 0.1); }},
        BadFile{"KvWithOtherColumns",
                [](const fs::path& file) {
                    // A healthy database whose kv table lacks the key and value columns: opening
                    // succeeds, so the schema has to be looked at.
                    MakeDatabase(file,
                                 "CREATE TABLE kv(name TEXT, amount INTEGER, extra); "
                                 "INSERT INTO kv VALUES('Gold', 5, 1);");
                }},
        BadFile{"KvWithAnIntegerKey",
                [](const fs::path& file) {
                    // The column names fit here, but an INTEGER PRIMARY KEY cannot hold text keys.
                    MakeDatabase(
                        file,
                        "CREATE TABLE kv(key INTEGER PRIMARY KEY, value); INSERT INTO kv VALUES(1, 2);");
                }},
        BadFile{"KvIsAView",
                [](const fs::path& file) {
                    // Selecting from this kv would work, so checking names and columns alone would
                    // miss that it is not a table.
                    MakeDatabase(file,
                                 "CREATE TABLE t(key TEXT PRIMARY KEY, value); "
                                 "CREATE VIEW kv AS SELECT key, value FROM t;");
                }},
        BadFile{"ForeignDatabaseWithoutKv",
                [](const fs::path& file) {
                    // Nothing is damaged here, but the tables belong to something else, so the
                    // store must not add its own to them. A database without tables is treated
                    // differently, as the next test shows.
                    MakeDatabase(file,
                                 "CREATE TABLE contacts(name TEXT, phone TEXT); "
                                 "INSERT INTO contacts VALUES('Ann', '555');");
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, AnEmptyFileOrAnEmptyDatabaseIsSimplyUsed) {
    for (bool emptyDatabase : {false, true}) {
        TempDir temp;
        fs::path file = temp.path / "profile.db";
        // Setting user_version makes SQLite write a real header, which gives a valid database
        // without tables. The other round uses a file of zero bytes.
        if (emptyDatabase)
            MakeDatabase(file, "PRAGMA user_version = 3;");
        else
            WriteFile(file, "");
        engine::SqliteStore store(temp.path);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.MovedAsidePath().empty());
        store.SetInt("Gold", 3);
        EXPECT_EQ(store.GetInt("Gold", 0), 3);
    }
}

TEST(SqliteStore, MovingAsideNeverOverwritesAnEarlierCopy) {
    TempDir temp;
    fs::path file = temp.path / "profile.db";
    std::vector<fs::path> moved;
    for (int i = 0; i < 3; ++i) {
        // The number tells the copies apart afterwards. The write also replaces the good database
        // that the previous round's store left behind.
        WriteFile(file, "not a database, copy " + std::to_string(i) + std::string(600, '#'));
        engine::SqliteStore store(temp.path);
        // The store closes at the end of each round, before the next one overwrites its file.
        moved.push_back(store.MovedAsidePath());
    }
    // Within one second the names share a stamp and get numbered.
    for (int i = 0; i < 3; ++i) {
        // Checks the content as well as the name: copy i must still hold text i after the later
        // moves.
        EXPECT_EQ(ReadFile(moved[i]).rfind("not a database, copy " + std::to_string(i), 0), 0u) << moved[i];
        for (int j = 0; j < i; ++j)
            EXPECT_NE(moved[i], moved[j]);
    }
}

TEST(SqliteStore, KeepsWorkingInMemoryWhenNoFileCanBeOpened) {
    TempDir temp;
    // The data directory is taken by a plain file: nothing can be created in it.
    fs::path blocked = temp.path / "blocked";
    WriteFile(blocked, "x");
    engine::LogCapture log;
    engine::SqliteStore store(blocked);
    EXPECT_FALSE(store.IsPersistent());
    // Falling back must not be silent, as the values will be gone when the store is.
    EXPECT_FALSE(log.Lines().empty());
    store.SetInt("Gold", 5);
    EXPECT_EQ(store.GetInt("Gold", 0), 5);
    // The obstacle is somebody's file and must be left as it was, neither replaced nor moved.
    EXPECT_EQ(ReadFile(blocked), "x");
}

// Puts one environment variable back when the scope ends, so changes made by a test do not reach
// later ones. It keeps the name as a pointer, so the string must outlive the guard, as a literal
// does.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* name) : name(name) {
        // The value is copied, because the pointer from getenv may become invalid once the
        // variable is set again.
        if (const char* value = std::getenv(name)) saved = value;
        had = std::getenv(name) != nullptr;
    }
    ~EnvironmentGuard() {
        if (had)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::string saved;
    // Tells a variable that was unset from one that was empty; saved is "" in both cases.
    bool had = false;
};

TEST(DataDirectory, ChosenThenXdgThenHomeAndCreatedWhenMissing) {
    TempDir temp;
    // The guards must come before the first setenv, or they would save the test's own values.
    EnvironmentGuard xdgGuard("XDG_DATA_HOME");
    EnvironmentGuard homeGuard("HOME");
    setenv("HOME", (temp.path / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (temp.path / "xdg").c_str(), 1);

    // Both variables are set, so this shows that an explicit path wins. It is used as given,
    // without the "velmora" that the other two sources append.
    fs::path chosen = engine::ResolveDataDirectory(temp.path / "chosen" / "dir");
    EXPECT_EQ(chosen, temp.path / "chosen" / "dir");
    EXPECT_TRUE(fs::is_directory(chosen));

    fs::path xdg = engine::ResolveDataDirectory();
    EXPECT_EQ(xdg, temp.path / "xdg" / "velmora");
    EXPECT_TRUE(fs::is_directory(xdg));

    // A relative XDG_DATA_HOME is not valid and is ignored; so is an empty one.
    for (const char* value : {"relative/share", ""}) {
        // Both values lead to the same directory under HOME, so the second round also covers one
        // that already exists.
        setenv("XDG_DATA_HOME", value, 1);
        fs::path home = engine::ResolveDataDirectory();
        EXPECT_EQ(home, temp.path / "home" / ".local" / "share" / "velmora");
        EXPECT_TRUE(fs::is_directory(home));
    }
}

}  // namespace

// The behaviour both stores share: kinds of values, defaults, saturation, and keys
// taken literally whatever they contain.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

// Needs no state, as a memory store has nothing to clean up. Make has the same shape as in the
// SQLite factory so the fixture can use either.
struct MemoryFactory {
    std::unique_ptr<engine::KeyValueStore> Make() { return std::make_unique<engine::MemoryStore>(); }
};

struct SqliteFactory {
    fs::path dir;
    SqliteFactory() {
        std::string pattern = (fs::temp_directory_path() / "velmora-kv-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters, so it needs the string's own
        // mutable buffer.
        dir = mkdtemp(pattern.data());
    }
    ~SqliteFactory() {
        std::error_code ignored;
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        fs::remove_all(dir, ignored);
    }
    std::unique_ptr<engine::KeyValueStore> Make() { return std::make_unique<engine::SqliteStore>(dir); }
};

template <class Factory>
class KeyValueStoreTest : public ::testing::Test {
protected:
    // Declared before store on purpose: the store's initializer calls it, and reverse destruction
    // closes the store before the factory deletes its directory.
    Factory factory;
    std::unique_ptr<engine::KeyValueStore> store = factory.Make();
};

using Stores = ::testing::Types<MemoryFactory, SqliteFactory>;
TYPED_TEST_SUITE(KeyValueStoreTest, Stores);

TYPED_TEST(KeyValueStoreTest, RoundTripsIntegersAndTexts) {
    auto& s = *this->store;
    EXPECT_FALSE(s.HasKey("Gold"));
    EXPECT_EQ(s.GetInt("Gold", 7), 7);
    EXPECT_EQ(s.GetString("Name", "none"), "none");

    s.SetInt("Gold", 1234);
    s.SetInt("Negative", INT_MIN);
    // 1 << 40 does not fit in 32 bits, so a store that narrowed the value would fail the read
    // below.
    s.SetInt64("Big", int64_t{1} << 40);
    s.SetString("Name", "Velmora \xE2\x9C\xA8");
    s.SetString("Empty", "");
    EXPECT_TRUE(s.HasKey("Gold"));
    EXPECT_EQ(s.GetInt("Gold", 0), 1234);
    EXPECT_EQ(s.GetInt("Negative", 0), INT_MIN);
    EXPECT_EQ(s.GetInt64("Big", 0), int64_t{1} << 40);
    EXPECT_EQ(s.GetString("Name"), "Velmora \xE2\x9C\xA8");
    EXPECT_TRUE(s.HasKey("Empty"));
    // A stored empty text is a value and must win over the default, unlike a missing key.
    EXPECT_EQ(s.GetString("Empty", "default"), "");

    s.SetInt("Gold", 5);
    EXPECT_EQ(s.GetInt("Gold", 0), 5);
    s.DeleteKey("Gold");
    // Deleting a key that was never written must be harmless.
    s.DeleteKey("NeverThere");
    EXPECT_FALSE(s.HasKey("Gold"));
    EXPECT_EQ(s.GetInt("Gold", -1), -1);
}

TYPED_TEST(KeyValueStoreTest, WrongKindReadsAsDefaultAndWideIntegersSaturate) {
    auto& s = *this->store;
    s.SetString("Text", "42");
    s.SetInt("Number", 42);
    // The text "42" is not parsed as a number; a value of the other kind acts like a missing one.
    EXPECT_EQ(s.GetInt("Text", -3), -3);
    EXPECT_EQ(s.GetInt64("Text", -3), -3);
    EXPECT_EQ(s.GetString("Number", "d"), "d");

    // One step beyond each end of the int range. GetInt clamps, so INT_MAX + 1 reads as INT_MAX,
    // where plain narrowing would typically wrap to INT_MIN.
    s.SetInt64("High", int64_t{INT_MAX} + 1);
    s.SetInt64("Low", int64_t{INT_MIN} - 1);
    s.SetInt64("Max64", INT64_MAX);
    EXPECT_EQ(s.GetInt("High", 0), INT_MAX);
    EXPECT_EQ(s.GetInt("Low", 0), INT_MIN);
    EXPECT_EQ(s.GetInt("Max64", 0), INT_MAX);
    EXPECT_EQ(s.GetInt64("Max64", 0), INT64_MAX);

    // A key changes kind when written with the other kind.
    s.SetString("Number", "now text");
    EXPECT_EQ(s.GetInt("Number", 9), 9);
    EXPECT_EQ(s.GetString("Number"), "now text");
}

TYPED_TEST(KeyValueStoreTest, KeysAndValuesAreTakenLiterally) {
    auto& s = *this->store;
    // Quotes and comment marks would break a statement built by joining strings, while % and _ are
    // LIKE wildcards. The empty key counts as an ordinary key, and the explicit length 8 keeps the
    // NUL inside "with\0nul".
    const std::string keys[] = {
        "'; DROP TABLE kv; --",      "\" OR 1=1 --",  "key' OR '1'='1", "%", "_", "",
        std::string("with\0nul", 8), "SpellDamage_0",
    };
    // Each key gets its own number, from 1 to 8, so two keys that were confused with each other
    // would show up as a wrong value.
    int value = 1;
    for (const auto& key : keys)
        s.SetInt(key, value++);
    s.SetString("payload", "'); DELETE FROM kv; --");

    value = 1;
    for (const auto& key : keys)
        EXPECT_EQ(s.GetInt(key, -1), value++) << "key " << key;
    EXPECT_EQ(s.GetString("payload"), "'); DELETE FROM kv; --");
    // Wildcards match nothing but themselves; a NUL does not end the key.
    EXPECT_FALSE(s.HasKey("Gold"));
    // If the NUL ended the key, "with\0nul" would have been stored as "with" and found here.
    EXPECT_FALSE(s.HasKey("with"));
    s.DeleteKey("%");
    EXPECT_FALSE(s.HasKey("%"));
    // Deleting "%" as a pattern would have removed the other keys as well, this one included.
    EXPECT_TRUE(s.HasKey("_"));
}

}  // namespace

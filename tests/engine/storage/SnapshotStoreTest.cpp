// The save kept whole as one text (the browser's store): every change reaches
// the slot at once, an unreadable save is kept aside, and a slot that refuses
// to keep anything still leaves a playable session.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/SnapshotStore.h"
#include "engine/util/Log.h"

namespace {

using engine::SnapshotSlot;
using engine::SnapshotStore;

// What the browser keeps, shared by the stores that open it one after another
// (a reload opens a new store over the same text).
struct Shelf {
    // No value means nothing was ever saved, which differs from an empty text: that one counts as
    // an unreadable save.
    std::optional<std::string> saved;
    // Keyed by the name KeepAside returned, so a test can match it against KeptAsidePath.
    std::map<std::string, std::string> aside;
    bool refuseSaves = false;
    bool refuseAside = false;
    // Counts accepted saves only; a refused one returns before the increment.
    int saves = 0;
};

// The slot holds a reference, so the Shelf must be declared before the store that owns the slot
// and outlive it.
class ShelfSlot final : public SnapshotSlot {
public:
    explicit ShelfSlot(Shelf& shelf) : shelf(shelf) {}
    std::string Name() const override { return "shelf"; }
    std::optional<std::string> Load() override { return shelf.saved; }
    bool Save(const std::string& text) override {
        if (shelf.refuseSaves) return false;
        shelf.saved = text;
        ++shelf.saves;
        return true;
    }
    // An empty name reports that nothing was kept. Otherwise the number is the count of texts
    // already aside, so the first is shelf.unreadable.0; entries are not removed, so names don't
    // repeat.
    std::string KeepAside(const std::string& text) override {
        if (shelf.refuseAside) return {};
        std::string name = "shelf.unreadable." + std::to_string(shelf.aside.size());
        shelf.aside[name] = text;
        return name;
    }

private:
    Shelf& shelf;
};

// Calling this again on the same shelf plays the part of a reload, even while an earlier store is
// still open.
std::unique_ptr<SnapshotStore> Open(Shelf& shelf) {
    return std::make_unique<SnapshotStore>(std::make_unique<ShelfSlot>(shelf));
}

// The first store is still alive when the others read the shelf, so a store that saved only on
// destruction would fail here.
TEST(SnapshotStoreTest, EveryChangeIsInTheSlotBeforeTheCallReturns) {
    Shelf shelf;
    auto store = Open(shelf);
    store->SetInt("Gold", 120);
    // A kill right here: only what the slot holds is left.
    EXPECT_EQ(Open(shelf)->GetInt("Gold"), 120);
    store->SetString("AdsConsent", "true");
    store->DeleteKey("Gold");
    auto reloaded = Open(shelf);
    EXPECT_FALSE(reloaded->HasKey("Gold"));
    EXPECT_EQ(reloaded->GetString("AdsConsent"), "true");
    EXPECT_TRUE(store->IsPersistent());
}

TEST(SnapshotStoreTest, ValuesOfEveryShapeComeBackAsTheyWere) {
    // The two limits would be damaged by a trip through a double, which can't hold 2^63 - 1
    // exactly. The text rows need escaping or must pass through as UTF-8 bytes, and the last key
    // shows that keys need escaping as well as values.
    const std::map<std::string, engine::StoreValue> cases = {
        {"Small", int64_t{-7}},
        {"Largest", std::numeric_limits<int64_t>::max()},
        {"Smallest", std::numeric_limits<int64_t>::min()},
        {"Empty", std::string()},
        {"Quotes", std::string("say \"hi\" \\ back\\")},
        {"Controls", std::string("line\nnext\ttab\x01\x1f")},
        {"Unicode", std::string("Mönch \xe2\x9c\xa8 \xf0\x9f\x94\xa5")},
        {"Looks like JSON", std::string("{\"Gold\":1},")},
        {"key with \"quotes\" and \\", int64_t{3}},
    };
    Shelf shelf;
    {
        // The inner scope closes this store before the next one opens, so the values can come only
        // from the shelf.
        auto store = Open(shelf);
        for (const auto& [key, value] : cases) {
            if (const int64_t* number = std::get_if<int64_t>(&value))
                store->SetInt64(key, *number);
            else
                store->SetString(key, std::get<std::string>(value));
        }
    }
    auto reloaded = Open(shelf);
    EXPECT_EQ(reloaded->KeptAsidePath(), "");
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        // The defaults 42 and "absent" appear nowhere in the table, so a lost key can't pass as a
        // match, not even for the empty string.
        if (const int64_t* number = std::get_if<int64_t>(&value))
            EXPECT_EQ(reloaded->GetInt64(key, 42), *number);
        else
            EXPECT_EQ(reloaded->GetString(key, "absent"), std::get<std::string>(value));
    }
}

TEST(SnapshotStoreTest, ReadsOtherSpellingsOfTheSameObject) {
    Shelf shelf;
    shelf.saved = " { \"Gold\" : 5 ,\n\"Name\":\"A\\u00e9\\/\\n\" } ";
    auto store = Open(shelf);
    EXPECT_EQ(store->KeptAsidePath(), "");
    EXPECT_EQ(store->GetInt("Gold"), 5);
    EXPECT_EQ(store->GetString("Name"), "A\xc3\xa9/\n");
}

TEST(SnapshotStoreTest, AnUnreadableSaveIsKeptAsideAndTheGameStartsFresh) {
    // Each text breaks a different rule, among them a cut-off object, an extra brace, an array at
    // the root, a fraction, a boolean, an unquoted key and an unknown escape. The row of twenty
    // nines is well-formed JSON but exceeds the int64 range, and must be refused rather than
    // clamped or wrapped.
    const char* unreadable[] = {
        "",
        "garbage",
        "{\"Gold\":120",
        "{\"Gold\":120}}",
        "[1,2]",
        "{\"Gold\":1.5}",
        "{\"Gold\":true}",
        "{\"Gold\":99999999999999999999}",
        "{\"Gold\":\"unterminated}",
        "{Gold:1}",
        "{\"A\":\"\\x\"}",
    };
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        Shelf shelf;
        shelf.saved = text;
        // Capturing has to start before the store opens, because the message is logged during
        // opening.
        engine::LogCapture log;
        auto store = Open(shelf);
        // An assertion that stops the test, since the next lines dereference the first entry of
        // the map.
        ASSERT_EQ(shelf.aside.size(), 1u);
        EXPECT_EQ(shelf.aside.begin()->second, text);
        EXPECT_EQ(store->KeptAsidePath(), shelf.aside.begin()->first);
        EXPECT_TRUE(log.Contains("Profile store shelf is unreadable; kept it as " + store->KeptAsidePath() +
                                 " and started an empty profile"));
        EXPECT_FALSE(store->HasKey("Gold"));
        // The fresh profile saves as usual; what was kept aside stays.
        store->SetInt("Gold", 10);
        EXPECT_TRUE(store->IsPersistent());
        // A third reader of the same shelf proves that the fresh profile replaced the unreadable
        // text in the slot.
        EXPECT_EQ(Open(shelf)->GetInt("Gold"), 10);
        EXPECT_EQ(shelf.aside.begin()->second, text);
    }
}

// The slot holds the sole copy of the player's text here, so the store must work from memory and
// leave it alone.
TEST(SnapshotStoreTest, AnUnreadableSaveThatCannotBeKeptAsideIsNeverWrittenOver) {
    Shelf shelf;
    shelf.saved = "not a profile";
    shelf.refuseAside = true;
    engine::LogCapture log;
    auto store = Open(shelf);
    EXPECT_TRUE(
        log.Contains("Profile store shelf is unreadable and could not be kept aside; progress is kept "
                     "for this session only"));
    store->SetInt("Gold", 30);
    EXPECT_EQ(store->GetInt("Gold"), 30);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(shelf.saved, "not a profile");
    // Zero accepted saves rules out a write that happened to put the same text back.
    EXPECT_EQ(shelf.saves, 0);
}

TEST(SnapshotStoreTest, ASlotThatRefusesKeepsTheSessionAndSaysSoOnce) {
    Shelf shelf;
    shelf.saved = "{\"Gold\":7}";
    // Loading still works, so the session starts from the saved 7 while both later changes fail to
    // reach the slot.
    shelf.refuseSaves = true;  // private browsing, or a full store
    engine::LogCapture log;
    auto store = Open(shelf);
    EXPECT_EQ(store->GetInt("Gold"), 7);
    store->SetInt("Gold", 8);
    store->SetInt("Stage", 2);
    EXPECT_EQ(store->GetInt("Gold"), 8);
    EXPECT_EQ(store->GetInt("Stage"), 2);
    EXPECT_FALSE(store->IsPersistent());
    // Two changes were refused, yet one warning is expected, so a full store doesn't fill the log.
    int warnings = 0;
    for (const std::string& line : log.Lines())
        if (line.find("refused to save (private browsing or a full store)") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    // Room again: the next change writes the whole session, nothing in between lost.
    shelf.refuseSaves = false;
    // Setting Gold alone must also bring Stage to the slot, because a save holds the whole profile
    // and not just the changed key.
    store->SetInt("Gold", 9);
    auto reloaded = Open(shelf);
    EXPECT_EQ(reloaded->GetInt("Gold"), 9);
    EXPECT_EQ(reloaded->GetInt("Stage"), 2);
}

// Of the three calls only the first alters the profile: the second repeats the value and the third
// deletes a key that isn't there, so one save is counted.
TEST(SnapshotStoreTest, AnUnchangedValueWritesNothing) {
    Shelf shelf;
    auto store = Open(shelf);
    store->SetInt("Gold", 1);
    store->SetInt("Gold", 1);
    store->DeleteKey("Absent");
    EXPECT_EQ(shelf.saves, 1);
}

// The game tells the store which kind of value each of its keys holds.
std::optional<engine::StoreKind> GameKinds(std::string_view key) {
    // Keys without a listed kind return nullopt and are accepted with whatever value they hold, as
    // Note is in the cases below.
    if (key == "Gold" || key == "Stage") return engine::StoreKind::Integer;
    if (key == "AdsConsent") return engine::StoreKind::Text;
    return std::nullopt;
}

// Like Open, but the store also checks each loaded value against GameKinds.
std::unique_ptr<SnapshotStore> OpenChecked(Shelf& shelf) {
    return std::make_unique<SnapshotStore>(std::make_unique<ShelfSlot>(shelf), GameKinds);
}

TEST(SnapshotStoreTest, AValueOfTheWrongKindIsKeptAsideWithTheSaveAndTheRestStays) {
    // In the first row Gold holds text where an integer is due, so it is dropped while Stage keeps
    // its -3. In the last row both keys are wrong: even an empty text or a "2" isn't converted to
    // a number, the names are joined with a comma, and an empty object remains.
    const struct {
        const char* saved;
        const char* mistyped;
        const char* left;  // the save as the store writes it back
    } cases[] = {
        {"{\"Gold\":\"lots\",\"Stage\":-3}", "Gold", "{\"Stage\":-3}"},
        {"{\"AdsConsent\":1,\"Gold\":5,\"Note\":\"x\"}", "AdsConsent", "{\"Gold\":5,\"Note\":\"x\"}"},
        {"{\"AdsConsent\":true}", nullptr, nullptr},  // no JSON we read: unreadable, as before
        {"{\"Gold\":\"\",\"Stage\":\"2\"}", "Gold, Stage", "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        Shelf shelf;
        shelf.saved = c.saved;
        engine::LogCapture log;
        auto store = OpenChecked(shelf);
        ASSERT_EQ(shelf.aside.size(), 1u);
        EXPECT_EQ(shelf.aside.begin()->second, c.saved) << "the whole save, as it was";
        EXPECT_EQ(store->KeptAsidePath(), shelf.aside.begin()->first);
        // The boolean row has no expected names or remainder, so its checks end with the copy kept
        // aside.
        if (!c.mistyped) continue;
        EXPECT_TRUE(log.Contains("Profile store shelf holds values of the wrong type (" +
                                 std::string(c.mistyped) + "); kept it as " + store->KeptAsidePath() +
                                 " and started without them"))
            << (log.Lines().empty() ? "" : log.Lines().back());
        // No value has been set yet, so the cleaned save must have been written during opening
        // itself.
        EXPECT_EQ(shelf.saved, c.left);
        EXPECT_TRUE(store->IsPersistent());
        // The next opening finds a clean save and keeps nothing more aside.
        engine::LogCapture again;
        // If the cleaned text weren't in the slot already, this opening would put a second copy
        // aside and log again.
        auto reopened = OpenChecked(shelf);
        EXPECT_EQ(reopened->KeptAsidePath(), "");
        EXPECT_EQ(shelf.aside.size(), 1u);
        EXPECT_TRUE(again.Lines().empty());
    }
}

// Dropping the bad value from the slot would lose it for good when no copy exists, so the cleaned
// profile lives in memory only.
TEST(SnapshotStoreTest, AWrongKindThatCannotBeKeptAsideLeavesTheSaveUntouched) {
    Shelf shelf;
    shelf.saved = "{\"Gold\":\"lots\",\"Stage\":4}";
    shelf.refuseAside = true;
    engine::LogCapture log;
    auto store = OpenChecked(shelf);
    EXPECT_TRUE(
        log.Contains("Profile store shelf holds values of the wrong type (Gold) and could not be kept "
                     "aside; progress is kept for this session only"));
    // The session still leaves out the mistyped Gold and keeps the valid Stage, just as when the
    // copy succeeds.
    EXPECT_FALSE(store->HasKey("Gold"));
    EXPECT_EQ(store->GetInt("Stage"), 4);
    store->SetInt("Gold", 30);
    EXPECT_EQ(store->GetInt("Gold"), 30);
    EXPECT_FALSE(store->IsPersistent());
    // The new Gold of 30 stays in the session; the slot must still hold the original text.
    EXPECT_EQ(shelf.saved, "{\"Gold\":\"lots\",\"Stage\":4}");
    EXPECT_EQ(shelf.saves, 0);
}

// Open passes no kinds, so text under Gold is valid here and nothing is put aside.
TEST(SnapshotStoreTest, WithoutKindsEveryReadableValueIsKeptAsItIs) {
    Shelf shelf;
    shelf.saved = "{\"Gold\":\"lots\"}";
    auto store = Open(shelf);
    EXPECT_EQ(store->GetString("Gold"), "lots");
    EXPECT_TRUE(shelf.aside.empty());
}

}  // namespace

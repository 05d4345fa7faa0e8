// The profile in the page's two stores: the later copy wins on load, every save
// goes to both under one stamp and counts when either keeps it, and a page
// that keeps nothing leaves a session that plays on and says so.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/backends/web/LocalStorageSlot.h"
#include "engine/storage/SnapshotStore.h"
#include "engine/util/Log.h"
#include "tests/engine/backends/web/FakePage.h"

namespace {

using engine::LocalStorageSlot;
using engine::Page;
using engine::testing::FakePage;

// Both stores file the profile under this one name, so the tests can seed and read the fake page's
// maps directly.
constexpr const char* KEY = LocalStorageSlot::KEY;

TEST(LocalStorageSlot, TheLaterOfTheTwoCopiesIsLoaded) {
    struct Case {
        const char* what;
        std::optional<Page::SavedCopy> local, durable;
        bool localUnreadable;
        std::optional<std::string> loaded;
    };
    // The numbers are save stamps and the higher one wins. On a tie, as with 6 and 6,
    // localStorage's copy is loaded; a copy stamped 0 loses even to one stamped 1.
    const Case cases[] = {
        {"nothing saved", std::nullopt, std::nullopt, false, std::nullopt},
        {"only localStorage", Page::SavedCopy{"L", 5}, std::nullopt, false, "L"},
        {"only IndexedDB", std::nullopt, Page::SavedCopy{"D", 5}, false, "D"},
        {"IndexedDB later (the browser died before localStorage reached the disk)", Page::SavedCopy{"L", 5},
         Page::SavedCopy{"D", 6}, false, "D"},
        {"localStorage later (IndexedDB's commit was lost)", Page::SavedCopy{"L", 7}, Page::SavedCopy{"D", 6},
         false, "L"},
        {"the same save in both", Page::SavedCopy{"L", 6}, Page::SavedCopy{"D", 6}, false, "L"},
        {"a localStorage save from before the stamps", Page::SavedCopy{"L", 0}, Page::SavedCopy{"D", 1},
         false, "D"},
        {"localStorage turned off", Page::SavedCopy{"L", 9}, Page::SavedCopy{"D", 1}, true, "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePage page;
        // A copy left out of the case gets no map entry at all, which the fake page's reads report
        // as nullopt rather than as an empty save.
        if (c.local) page.Local[KEY] = *c.local;
        if (c.durable) page.Durable[KEY] = *c.durable;
        // With this set, ReadLocal returns nullopt even though the map holds "L" at stamp 9, so
        // "D" at stamp 1 is the only candidate.
        page.LocalUnreadable = c.localUnreadable;
        EXPECT_EQ(LocalStorageSlot(page).Load(), c.loaded);
    }
}

TEST(LocalStorageSlot, ASaveGoesToBothStoresUnderOneStampLaterThanTheLast) {
    FakePage page;
    LocalStorageSlot slot(page);
    ASSERT_TRUE(slot.Save("{\"Gold\":1}"));
    ASSERT_TRUE(slot.Save("{\"Gold\":2}"));  // within the same millisecond
    EXPECT_EQ(page.Local[KEY].Text, "{\"Gold\":2}");
    EXPECT_EQ(page.Durable[KEY].Text, "{\"Gold\":2}");
    EXPECT_EQ(page.Local[KEY].SavedAt, page.Durable[KEY].SavedAt);
    // The fake clock stands still, so NextSaveStamp gives 1.7e12 for the first save and 1.7e12 + 1
    // for the second. Stamping with the bare clock would leave the two saves tied and fail here.
    EXPECT_GT(page.Local[KEY].SavedAt, page.Date);
    // The next page load sees this save as the latest.
    EXPECT_EQ(LocalStorageSlot(page).Load(), "{\"Gold\":2}");
}

TEST(LocalStorageSlot, ASaveCountsWhenEitherStoreKeepsIt) {
    struct Case {
        bool localRefuses, durableRefuses, kept;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, true},
                          Case{true, true, false}}) {
        SCOPED_TRACE(std::string("localStorage ") + (c.localRefuses ? "refuses" : "keeps") + ", IndexedDB " +
                     (c.durableRefuses ? "refuses" : "keeps"));
        FakePage page;
        page.LocalRefuses = c.localRefuses;
        page.DurableRefuses = c.durableRefuses;
        LocalStorageSlot slot(page);
        EXPECT_EQ(slot.Save("{}"), c.kept);
        // KeepAside follows the same rule as Save: it returns an empty name only when both stores
        // refuse.
        EXPECT_EQ(slot.KeepAside("x").empty(), !c.kept);
    }
}

TEST(LocalStorageSlot, AnUnreadableSaveIsKeptAsideUnderItsTimeAndNotWrittenOver) {
    engine::LogCapture log;
    FakePage page;
    // Set before the store is built, because the constructor already loads the profile and puts
    // the bad text aside; the name ends in this time as whole milliseconds.
    page.Date = 1700000000123.0;
    page.Local[KEY] = {"{not json", 5};
    engine::SnapshotStore store(std::make_unique<LocalStorageSlot>(page));
    const std::string aside = std::string(KEY) + ".unreadable.1700000000123";
    EXPECT_EQ(store.KeptAsidePath(), aside);
    EXPECT_EQ(page.Local[aside].Text, "{not json");
    EXPECT_EQ(page.Durable[aside].Text, "{not json");
    // With its text put aside, the profile starts empty, so a missing number reads as 0.
    EXPECT_EQ(store.GetInt("Gold"), 0);
}

TEST(LocalStorageSlot, AProfileSurvivesAReloadAndARefusingPageKeepsTheSession) {
    FakePage page;
    {
        // The page outlives this store, so whatever its two maps hold when the block ends is all
        // the next session can load.
        engine::SnapshotStore store(std::make_unique<LocalStorageSlot>(page));
        store.SetInt("Gold", 120);
        store.SetString("AdsConsent", "true");
    }
    {
        // Reloaded, the page now refuses every write (the store filled up).
        engine::LogCapture log;
        // These flags stop writes only; reads still work, so the 120 saved earlier loads below.
        page.LocalRefuses = page.DurableRefuses = true;
        engine::SnapshotStore store(std::make_unique<LocalStorageSlot>(page));
        EXPECT_EQ(store.GetInt("Gold"), 120);
        EXPECT_EQ(store.GetString("AdsConsent"), "true");
        store.SetInt("Gold", 200);
        // A second change while the page refuses, so that the count below shows the warning is
        // given once and not per save.
        store.SetInt("Gold", 300);
        EXPECT_EQ(store.GetInt("Gold"), 300);  // the session plays on
        EXPECT_FALSE(store.IsPersistent());
        int warnings = 0;
        for (const std::string& line : log.Lines())
            warnings += line.find("refused to save") != std::string::npos;
        EXPECT_EQ(warnings, 1);
    }
    // The page still refuses writes, and neither 200 nor 300 reached a map, so the last kept value
    // comes back.
    engine::SnapshotStore reloaded(std::make_unique<LocalStorageSlot>(page));
    EXPECT_EQ(reloaded.GetInt("Gold"), 120);
}

}  // namespace

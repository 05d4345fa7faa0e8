/*
 * Watches the game's key/value table through a read-only SQLite connection and judges each new
 * reading against the one before. Check opens the connection when there is none, and otherwise
 * asks the database for its change counter and reads the rows again only when that moved. Read
 * gathers the known keys, CompareProfiles looks for changes that play cannot explain, and
 * CountProgress adds up those that passed. Faults come back as text, and nullopt means the rules
 * held. The last reading outlives Close, so what happens while the connection is closed is still
 * compared after the next Open.
 */
#include "app/ProfileWatch.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>

#include "core/SpellTable.h"
#include "profile/PlayerService.h"
#include "profile/ProfileKeys.h"
#include "profile/SkillRepository.h"
#include "profile/SkinStore.h"

namespace velmora {

namespace keys = profile_keys;

namespace {

// Level rises longer than this are not priced one by one: such a jump spends more
// than any stored gold could hold.
constexpr int64_t MAX_PRICED_LEVELS = 100000;

std::string Number(int64_t value) {
    return std::to_string(value);
}

std::string Fell(const std::string& key, int64_t before, int64_t after) {
    return "\"" + key + "\" fell from " + Number(before) + " to " + Number(after);
}

// Gold that buying the levels above `from` up to `to` cost, or nullopt when that is beyond counting.
template <class Price>
std::optional<int64_t> PriceOfLevels(int64_t from, int64_t to, Price price) {
    // Also bounds the loop below to 100000 calls of `price`. When the level did not rise, the loop
    // does not run and the cost is 0.
    if (to - from > MAX_PRICED_LEVELS) return std::nullopt;
    int64_t sum = 0;
    // The level already held is not paid for again: going from 3 to 5 adds the prices of 4 and 5.
    // Starting at 1 or higher keeps `price` from being asked about level 0 or below.
    for (int64_t level = std::max<int64_t>(from + 1, 1); level <= to; ++level) {
        if (level > std::numeric_limits<int>::max()) return std::nullopt;
        sum += price(static_cast<int>(level));
    }
    return sum;
}

// The gold the levels bought between two readings cost (nullopt: beyond counting).
std::optional<int64_t> Spent(const StoredProfile& before, const StoredProfile& after,
                             const SkillRepository& skills) {
    std::optional<int64_t> total =
        PriceOfLevels(before.Get(keys::MAX_HP_LEVEL), after.Get(keys::MAX_HP_LEVEL),
                      [](int level) { return int64_t{PlayerService::GetHpUpgradeCost(level)}; });
    for (const SpellRow& spell : SPELLS) {
        std::string key = keys::SpellDamage(spell.Skill);
        std::optional<int64_t> price = PriceOfLevels(before.Get(key), after.Get(key), [&](int level) {
            return int64_t{skills.GetDamageUpgradeCost(spell.Skill, level)};
        });
        // One rise that cannot be priced makes the whole total unknown; CompareProfiles then skips
        // its gold check and CountProgress adds no gold.
        if (!total || !price) return std::nullopt;
        *total += *price;
    }
    return total;
}

// The keys that only ever rise.
std::vector<std::string> RisingKeys() {
    // Gold, mana, fragments, skin cards and the selected skin are left out because each may
    // legitimately go down; CompareProfiles has separate rules for them.
    std::vector<std::string> rising = {keys::STAGE, keys::MAX_HP_LEVEL, keys::CRYSTAL_BONUS_UNLOCKS,
                                       keys::TOP_GOLD};
    for (const SpellRow& spell : SPELLS) {
        rising.push_back(keys::SpellDamage(spell.Skill));
        rising.push_back(keys::SpellBonusUnlock(spell.Skill));
    }
    for (int skin = 0; skin < MAGIC_MISSILE_SKIN_COUNT; ++skin)
        rising.push_back(keys::SkinUnlocks(static_cast<MagicMissileSkinsEnum>(skin)));
    return rising;
}

// A set of `fragments` may fall only to 0, from full, while its `unlock` goes from 0 to 1.
std::optional<std::string> CheckCombine(const StoredProfile& before, const StoredProfile& after,
                                        const std::string& fragments, const std::string& unlock,
                                        int64_t fullSet, const char* what) {
    int64_t was = before.Get(fragments), now = after.Get(fragments);
    if (now >= was) return std::nullopt;
    // All four conditions must hold within one pair of readings. With a full set of 10, going from
    // 12 to 0 while the unlock goes from 0 to 1 passes, but 12 to 2 is a fault even if the unlock
    // rises.
    bool combined = now == 0 && was >= fullSet && before.Get(unlock) == 0 && after.Get(unlock) == 1;
    if (combined) return std::nullopt;
    return Fell(fragments, was, now) + " without " + what + " (\"" + unlock + "\" " +
           Number(before.Get(unlock)) + " -> " + Number(after.Get(unlock)) + ", a full set is " +
           Number(fullSet) + ")";
}

}  // namespace

// A key without a stored number reads as its starting value, so its first write is compared with
// that: a stage first stored as 2 counts as a rise from 1. Keys in NotNumbers get these defaults
// too, which is why CompareProfiles turns them away before it compares values.
int64_t StoredProfile::Get(const std::string& key) const {
    if (auto it = Numbers.find(key); it != Numbers.end()) return it->second;
    if (key == keys::STAGE || key == keys::MAX_HP_LEVEL || key == keys::SpellDamage(SkillEnum::MagicMissile))
        return 1;
    if (key == keys::MANA) return PlayerService::MAX_MANA;
    return 0;
}

// The list is built on the first call and the same vector is returned afterwards, so iterators
// taken from separate calls belong together; the ProfileWatch constructor relies on that.
const std::vector<std::string>& ProfileKeys() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> list = {keys::GOLD,
                                         keys::STAGE,
                                         keys::MANA,
                                         keys::MAX_HP_LEVEL,
                                         keys::CRYSTAL_CARD_FRAGMENTS,
                                         keys::CRYSTAL_BONUS_UNLOCKS,
                                         keys::MAGIC_MISSILE_SKIN,
                                         keys::TOP_GOLD};
        for (const SpellRow& spell : SPELLS) {
            list.push_back(keys::SpellDamage(spell.Skill));
            list.push_back(keys::SpellCardFragments(spell.Skill));
            list.push_back(keys::SpellBonusUnlock(spell.Skill));
        }
        for (int skin = 0; skin < MAGIC_MISSILE_SKIN_COUNT; ++skin) {
            list.push_back(keys::SkinCards(static_cast<MagicMissileSkinsEnum>(skin)));
            list.push_back(keys::SkinUnlocks(static_cast<MagicMissileSkinsEnum>(skin)));
        }
        return list;
    }();
    return all;
}

std::optional<std::string> CompareProfiles(const StoredProfile& before, const StoredProfile& after,
                                           const SkillRepository& skills, const SkinStore& skins) {
    if (!after.NotNumbers.empty())
        return "\"" + *after.NotNumbers.begin() + "\" holds something other than a whole number";

    static const std::vector<std::string> rising = RisingKeys();
    for (const std::string& key : rising)
        if (after.Get(key) < before.Get(key)) return Fell(key, before.Get(key), after.Get(key));

    for (const SpellRow& spell : SPELLS)
        if (auto fault = CheckCombine(
                before, after, keys::SpellCardFragments(spell.Skill), keys::SpellBonusUnlock(spell.Skill),
                PlayerService::FRAGMENTS_TO_COMBINE, "combining them into the spell's bonus"))
            return fault;
    if (auto fault =
            CheckCombine(before, after, keys::CRYSTAL_CARD_FRAGMENTS, keys::CRYSTAL_BONUS_UNLOCKS,
                         PlayerService::FRAGMENTS_TO_COMBINE, "combining them into the crystal bonus"))
        return fault;
    // Unlike spells and the crystal, each skin has its own size of full set.
    for (MagicMissileSkinsEnum skin : skins.GetAllSkins())
        if (auto fault = CheckCombine(before, after, keys::SkinCards(skin), keys::SkinUnlocks(skin),
                                      skins.GetSkin(skin).CardsRequired, "claiming the skin"))
            return fault;

    int64_t goldBefore = before.Get(keys::GOLD), goldAfter = after.Get(keys::GOLD);
    if (goldAfter != goldBefore && goldAfter < 0)
        return "\"" + std::string(keys::GOLD) + "\" was written below 0: " + Number(goldAfter);
    // Only a fall larger than the price of the levels bought is a fault, since gold may also have
    // been earned between the readings. If the levels cost 200, a fall from 500 to 300 passes and
    // a fall to 250 is reported.
    if (goldAfter < goldBefore) {
        std::optional<int64_t> spent = Spent(before, after, skills);
        if (spent && goldBefore - goldAfter > *spent)
            return Fell(keys::GOLD, goldBefore, goldAfter) + " but the levels bought meanwhile cost " +
                   Number(*spent);
    }

    int64_t manaBefore = before.Get(keys::MANA), manaAfter = after.Get(keys::MANA);
    // Only a changed value is judged, so one that was already out of range is not reported again
    // while it stays the same. The negative gold check above works the same way.
    if (manaAfter != manaBefore && (manaAfter < 0 || manaAfter > PlayerService::MAX_MANA))
        return "\"" + std::string(keys::MANA) + "\" was written outside 0.." +
               Number(PlayerService::MAX_MANA) + ": " + Number(manaAfter);

    int64_t skin = after.Get(keys::MAGIC_MISSILE_SKIN);
    // Skin 0 needs no unlock. For others the range is tested before the number is cast and used to
    // build a key, and the unlock is taken from the newer reading, so claiming and selecting a
    // skin between two readings passes.
    if (skin != before.Get(keys::MAGIC_MISSILE_SKIN) && skin != 0) {
        bool known = skin > 0 && skin < MAGIC_MISSILE_SKIN_COUNT;
        if (!known || after.Get(keys::SkinUnlocks(static_cast<MagicMissileSkinsEnum>(skin))) != 1)
            return "\"" + std::string(keys::MAGIC_MISSILE_SKIN) + "\" selected skin " + Number(skin) +
                   ", which is not unlocked";
    }
    return std::nullopt;
}

void CountProgress(const StoredProfile& before, const StoredProfile& after, const SkillRepository& skills,
                   ProfileProgress& progress) {
    // A fall counts as 0 and a rise as at most 1048576, so the result fits an int.
    auto rise = [&](const std::string& key) {
        return static_cast<int>(std::clamp<int64_t>(after.Get(key) - before.Get(key), 0, 1 << 20));
    };
    progress.StagesWon += rise(keys::STAGE);
    progress.LevelsBought += rise(keys::MAX_HP_LEVEL);
    for (const SpellRow& spell : SPELLS) {
        progress.LevelsBought += rise(keys::SpellDamage(spell.Skill));
        progress.BonusesCombined += rise(keys::SpellBonusUnlock(spell.Skill));
    }
    progress.BonusesCombined += rise(keys::CRYSTAL_BONUS_UNLOCKS);
    for (int skin = 0; skin < MAGIC_MISSILE_SKIN_COUNT; ++skin)
        progress.SkinsClaimed += rise(keys::SkinUnlocks(static_cast<MagicMissileSkinsEnum>(skin)));
    if (after.Get(keys::MAGIC_MISSILE_SKIN) != before.Get(keys::MAGIC_MISSILE_SKIN)) ++progress.SkinsSelected;
    // Counts the price of the levels bought, not the fall in gold, which earnings in the same
    // interval would hide.
    if (std::optional<int64_t> spent = Spent(before, after, skills))
        progress.GoldSpent += static_cast<int>(std::min<int64_t>(*spent, 1 << 30));
}

ProfileWatch::ProfileWatch(std::filesystem::path file)
    : file(std::move(file)),
      keys(ProfileKeys().begin(), ProfileKeys().end()),
      skills(std::make_unique<SkillRepository>()),
      skins(std::make_unique<SkinStore>()) {}

ProfileWatch::~ProfileWatch() {
    Close();
}

// Can be called in any state, as finalizing a null statement does nothing. The version goes back
// to -1 because data_version values can only be compared within one connection. `current` and
// `haveReading` are kept on purpose as the baseline for the next Open.
void ProfileWatch::Close() {
    sqlite3_finalize(version);
    sqlite3_finalize(rows);
    version = rows = nullptr;
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    lastVersion = -1;
}

std::optional<std::string> ProfileWatch::Open() {
    Close();
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Waits up to five seconds for a lock held by another connection before a read fails as busy.
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, 5000);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &version, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &rows, nullptr);
    if (rc != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before Close. SQLite usually
        // hands back a handle even when opening fails, and that has to be closed as well.
        std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        Close();
        return "the profile " + file.string() + " cannot be opened for reading: " + why;
    }
    // On the very first open there is nothing to compare with, so the reading only becomes the
    // baseline; on a later one it is checked against the last reading.
    return Read(haveReading);
}

std::optional<std::string> ProfileWatch::Check() {
    if (!db) return Open();
    sqlite3_reset(version);
    if (sqlite3_step(version) != SQLITE_ROW)
        return "the profile " + file.string() + " cannot be read: " + sqlite3_errmsg(db);
    int64_t now = sqlite3_column_int64(version, 0);
    sqlite3_reset(version);
    // data_version changes when another connection commits, so an equal value means the rows need
    // no new reading. This keeps a check after every frame cheap.
    if (now == lastVersion) return std::nullopt;
    lastVersion = now;
    return Read(true);
}

std::optional<std::string> ProfileWatch::Read(bool compare) {
    StoredProfile reading;
    sqlite3_reset(rows);
    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        auto* name = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        std::string key = name ? name : "";
        // `keys` is the member set here, not the namespace alias above. Rows under other names are
        // ignored, whatever they hold.
        if (!keys.count(key)) continue;
        if (sqlite3_column_type(rows, 1) == SQLITE_INTEGER)
            reading.Numbers[key] = sqlite3_column_int64(rows, 1);
        else
            reading.NotNumbers.insert(key);
    }
    sqlite3_reset(rows);
    // The loop also ends on an error. A partial reading must not go further, because its missing
    // keys would read as defaults and look like falls.
    if (rc != SQLITE_DONE) return "the profile " + file.string() + " cannot be read: " + sqlite3_errmsg(db);
    // Only true for the reading made by Open; Check has already stored the version when it calls
    // Read.
    if (lastVersion < 0) {
        sqlite3_reset(version);
        if (sqlite3_step(version) == SQLITE_ROW) lastVersion = sqlite3_column_int64(version, 0);
        sqlite3_reset(version);
    }
    std::optional<std::string> fault;
    if (compare) {
        fault = CompareProfiles(current, reading, *skills, *skins);
        if (!fault) CountProgress(current, reading, *skills, progress);
    } else if (!reading.NotNumbers.empty()) {
        fault = "\"" + *reading.NotNumbers.begin() + "\" holds something other than a whole number";
    }
    // The reading becomes the new baseline even after a fault, so a single bad step is reported
    // once, and its rises are not added to the progress.
    current = std::move(reading);
    haveReading = true;
    return fault;
}

}  // namespace velmora

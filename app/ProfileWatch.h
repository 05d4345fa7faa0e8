#pragma once
// Watches the saved profile from outside the game: a read-only connection of
// its own to profile.db, read again after every frame in which the game wrote
// to it, and every change held against the rules of a profile that only grows,
// except by what the player spends.
//
// A stored profile is readable when the file opens and every profile key that
// is present holds a whole number. Between two readings, with each key at its
// starting value while absent:
//   - "Stage", "MaxHpLevel", "SpellDamage_{0}", "SpellBonusUnlock_{0}",
//     "CrystalBonusUnlocks", "MagicMissileSkinUnlocks_{0}" and "TopGold" never fall;
//   - "Gold" falls only by a purchase: it may be lower by at most the prices of
//     the levels bought between the readings (every rise of "MaxHpLevel" and of
//     "SpellDamage_{0}", at the prices of the levels reached), and it is never
//     written below 0;
//   - "SpellCardFragments_{0}" falls only by combining: to 0, from a full set of
//     100, while that spell's "SpellBonusUnlock_{0}" rises from 0 to 1; the same
//     for "CrystalCardFragments" with "CrystalBonusUnlocks";
//   - "MagicMissileSkinCards_{0}" falls only by claiming the skin: to 0, from
//     its full set (the catalogue's cards required), while its
//     "MagicMissileSkinUnlocks_{0}" rises to 1;
//   - "Mana" is spent in play and may fall, but is never written outside 0..8;
//   - a change of "MagicMissileSkin" selects a skin that is unlocked (the
//     starting skin always is).
// Keys that are not the profile's (settings, consent, shares) are not judged.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

class SkillRepository;
class SkinStore;

// The profile's keys as stored: whole numbers, and the keys that hold anything else.
struct StoredProfile {
    std::map<std::string, int64_t> Numbers;
    std::set<std::string> NotNumbers;

    // The stored number, or the profile's starting value for an absent key.
    int64_t Get(const std::string& key) const;
};

// Every key the profile stores (all 25 skin numbers, all four spells).
const std::vector<std::string>& ProfileKeys();

// The first rule that `after` breaks against `before`, in words; nothing when it holds.
std::optional<std::string> CompareProfiles(const StoredProfile& before, const StoredProfile& after,
                                           const SkillRepository& skills, const SkinStore& skins);

// The changes a comparison saw, for the run's summary.
struct ProfileProgress {
    int StagesWon = 0;
    int LevelsBought = 0;
    int GoldSpent = 0;
    int BonusesCombined = 0;
    int SkinsClaimed = 0;
    int SkinsSelected = 0;
};
void CountProgress(const StoredProfile& before, const StoredProfile& after, const SkillRepository& skills,
                   ProfileProgress& progress);

class ProfileWatch {
public:
    explicit ProfileWatch(std::filesystem::path file);
    ~ProfileWatch();
    ProfileWatch(const ProfileWatch&) = delete;
    ProfileWatch& operator=(const ProfileWatch&) = delete;

    // (Re)opens the file read-only and reads it; a fault when it cannot be read.
    // The last reading is kept, so the rules hold across a reopening.
    std::optional<std::string> Open();
    // Reads the file again if the game has written to it since; the first fault.
    std::optional<std::string> Check();

    const StoredProfile& Current() const { return current; }
    const ProfileProgress& Progress() const { return progress; }

private:
    std::optional<std::string> Read(bool compare);
    void Close();

    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* version = nullptr;
    sqlite3_stmt* rows = nullptr;
    int64_t lastVersion = -1;
    bool haveReading = false;
    StoredProfile current;
    ProfileProgress progress;
    std::set<std::string> keys;
    std::unique_ptr<SkillRepository> skills;
    std::unique_ptr<SkinStore> skins;
};

}  // namespace velmora

// PlayerService: spell card fragments and bonuses, the crystal bonus, skin cards,
// the selected skin, and what a chest can still yield.
#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "core/GameEventBus.h"
#include "core/SpellTable.h"
#include "core/events/MagicMissileSkinChangedEvent.h"
#include "engine/storage/KeyValueStore.h"
#include "profile/BalanceMath.h"
#include "profile/PlayerService.h"
#include "profile/ProfileKeys.h"
#include "profile/SkinStore.h"

namespace velmora {

namespace keys = profile_keys;

int PlayerService::GetSpellFragments(SkillEnum skill) const {
    return keys::SpellEntry(SpellCardFragments, skill);
}

int PlayerService::GetSpellBonusUnlock(SkillEnum skill) const {
    return keys::SpellEntry(SpellBonusUnlocks, skill);
}

void PlayerService::AddSpellCardFragments(SkillEnum skill, int amount) {
    // A reference into the map: assigning to it below changes the profile itself, and the store is
    // then given the same value.
    int& fragments = keys::SpellEntry(SpellCardFragments, skill);
    if (fragments >= FRAGMENTS_TO_COMBINE || GetSpellBonusUnlock(skill) > 0) return;
    // Fragments beyond the full set are lost: 95 plus 10 gives 100, not 105.
    fragments = std::min(SaturatingAdd(fragments, amount), FRAGMENTS_TO_COMBINE);
    _store->SetInt(keys::SpellCardFragments(skill), fragments);
}

// Returns true only for the call that makes the exchange; a second call finds the bonus set and
// changes nothing, so the fragments are not spent twice.
bool PlayerService::CombineSpellCardFragments(SkillEnum skill) {
    int& fragments = keys::SpellEntry(SpellCardFragments, skill);
    int& bonus = keys::SpellEntry(SpellBonusUnlocks, skill);
    if (fragments < FRAGMENTS_TO_COMBINE || bonus > 0) return false;
    fragments = 0;
    bonus = 1;
    _store->SetInt(keys::SpellCardFragments(skill), 0);
    _store->SetInt(keys::SpellBonusUnlock(skill), 1);
    return true;
}

void PlayerService::CombineCrystalCardFragments() {
    // Any nonzero stored bonus counts as already owned here, even a negative one, whereas a spell
    // bonus has to be above 0.
    if (CrystalCardFragments < FRAGMENTS_TO_COMBINE || CrystalBonusUnlocks != 0) return;
    CrystalCardFragments = 0;
    CrystalBonusUnlocks = 1;
    _store->SetInt(keys::CRYSTAL_CARD_FRAGMENTS, 0);
    _store->SetInt(keys::CRYSTAL_BONUS_UNLOCKS, 1);
}

// Called by the skin getters before they touch their maps, so an uncatalogued skin throws instead
// of passing for one with no cards. The message names the calling operation and the skin's number.
void PlayerService::RequireCatalogued(MagicMissileSkinsEnum skin, const char* operation) const {
    if (!_skinStore->Contains(skin))
        throw std::invalid_argument(std::string("PlayerService::") + operation + ": skin " +
                                    std::to_string(static_cast<int>(skin)) + " is not in the catalogue");
}

int PlayerService::GetSkinCardFragments(MagicMissileSkinsEnum skin) const {
    RequireCatalogued(skin, "GetSkinCardFragments");
    // Looked up with find, which adds no entry; a catalogued skin without one, as before LoadData,
    // reads as 0 cards.
    auto it = MagicMissileSkinCards.find(skin);
    return it == MagicMissileSkinCards.end() ? 0 : it->second;
}

bool PlayerService::GetSkinCardUnlock(MagicMissileSkinsEnum skin) const {
    RequireCatalogued(skin, "GetSkinCardUnlock");
    auto it = MagicMissileSkinUnlocks.find(skin);
    return it != MagicMissileSkinUnlocks.end() && it->second;
}

void PlayerService::AddSkinCardFragment(MagicMissileSkinsEnum skin, int amount) {
    const MagicMissileSkin& record = _skinStore->GetSkin(skin);
    // This getter also throws for a skin outside the catalogue, so the write below cannot add such
    // a skin to the map.
    if (GetSkinCardUnlock(skin)) return;
    // A full set stays full until it is claimed.
    int cards = std::min(record.CardsRequired, SaturatingAdd(GetSkinCardFragments(skin), amount));
    MagicMissileSkinCards[skin] = cards;
    _store->SetInt(keys::SkinCards(skin), cards);
}

// Needs both a locked skin and a full set, then empties the set and marks the skin as owned in
// memory before writing either key.
bool PlayerService::CombineSkinCardFragments(MagicMissileSkinsEnum skin) {
    const MagicMissileSkin& record = _skinStore->GetSkin(skin);
    if (GetSkinCardUnlock(skin) || GetSkinCardFragments(skin) < record.CardsRequired) return false;
    MagicMissileSkinUnlocks[skin] = true;
    MagicMissileSkinCards[skin] = 0;
    _store->SetInt(keys::SkinCards(skin), 0);
    // Has to be exactly 1, the one value LoadData reads back as unlocked.
    _store->SetInt(keys::SkinUnlocks(skin), 1);
    return true;
}

void PlayerService::SetMagicMissileSkin(MagicMissileSkinsEnum skin) {
    // Set before the event is raised, so a listener that reads the field or calls
    // GetMagicMissileTemplateSkin gets the new skin.
    MagicMissileSkinSelected = skin;
    _eventBus->Trigger(MagicMissileSkinChangedEvent());
    _store->SetInt(keys::MAGIC_MISSILE_SKIN, static_cast<int>(skin));
}

std::vector<SkillEnum> PlayerService::GetGatherableSkillUpgrades() const {
    std::vector<SkillEnum> skills;
    // A spell with 100 fragments not yet combined is still listed, since only the bonus is tested;
    // a skin with a full set is left out of the skin list below.
    for (const SpellRow& spell : SPELLS)
        if (spell.DropsCards && GetSpellBonusUnlock(spell.Skill) <= 0) skills.push_back(spell.Skill);
    return skills;
}

std::vector<MagicMissileSkinsEnum> PlayerService::GetGatherableMagicMissileSkins() const {
    std::vector<MagicMissileSkinsEnum> skins;
    for (MagicMissileSkinsEnum skin : _skinStore->GetAllSkins()) {
        const MagicMissileSkin& record = _skinStore->GetSkin(skin);
        // The bound is inclusive: at stage 5 a skin with DropsAfterStage 5 can drop, and one with
        // 6 is skipped.
        if (record.DropsAfterStage > Stage) continue;
        if (!GetSkinCardUnlock(skin) && GetSkinCardFragments(skin) < record.CardsRequired)
            skins.push_back(skin);
    }
    return skins;
}

// Tests the number's range, not the catalogue: -1 or 25 gives ArcaneMega, while Fluff (2) passes
// because it has a template.
MagicMissileSkinsEnum PlayerService::GetMagicMissileTemplateSkin() const {
    return IsMagicMissileSkin(MagicMissileSkinSelected) ? MagicMissileSkinSelected
                                                        : MagicMissileSkinsEnum::ArcaneMega;
}

}  // namespace velmora

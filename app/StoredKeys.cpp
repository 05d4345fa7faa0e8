/*
 * Builds a table from store key to value kind on the first lookup and answers later lookups from
 * it. Single keys are listed by hand, while spell and skin keys are derived by looping over the
 * spell table and the skin count. A new single key has to be added to the list, or StoredKindOf
 * reports it as unknown.
 */
#include "app/StoredKeys.h"

#include <map>
#include <string>

#include "ads/AdsController.h"
#include "core/SpellTable.h"
#include "flow/AudioController.h"
#include "flow/FlowStoreKeys.h"
#include "profile/MagicMissileSkinsEnum.h"
#include "profile/ProfileKeys.h"

namespace velmora {

namespace {

std::map<std::string, engine::StoreKind, std::less<>> BuildKinds() {
    using engine::StoreKind;
    namespace keys = profile_keys;
    // std::less<> lets find take a string_view directly, without building a string for each
    // lookup.
    std::map<std::string, StoreKind, std::less<>> kinds;
    for (const char* key :
         {keys::GOLD, keys::STAGE, keys::MANA, keys::MAX_HP_LEVEL, keys::CRYSTAL_CARD_FRAGMENTS,
          keys::CRYSTAL_BONUS_UNLOCKS, keys::MAGIC_MISSILE_SKIN, keys::TOP_GOLD, flow_keys::SELECTED_SCENE,
          flow_keys::GAME_SHARED, AudioController::SOUNDS_KEY, AudioController::MUSIC_KEY})
        kinds.emplace(key, StoreKind::Integer);
    // A row added to SPELLS brings its three keys along.
    for (const SpellRow& spell : SPELLS) {
        SkillEnum skill = spell.Skill;
        for (const std::string& key :
             {keys::SpellDamage(skill), keys::SpellCardFragments(skill), keys::SpellBonusUnlock(skill)})
            kinds.emplace(key, StoreKind::Integer);
    }
    // Every skin number, those outside the catalogue too: they are numbers if anything.
    for (int s = 0; s < MAGIC_MISSILE_SKIN_COUNT; ++s) {
        auto skin = static_cast<MagicMissileSkinsEnum>(s);
        kinds.emplace(keys::SkinCards(skin), StoreKind::Integer);
        kinds.emplace(keys::SkinUnlocks(skin), StoreKind::Integer);
    }
    // The one key here that holds text.
    kinds.emplace(AdsController::ADS_CONSENT_KEY, StoreKind::Text);
    return kinds;
}

}  // namespace

std::optional<engine::StoreKind> StoredKindOf(std::string_view key) {
    static const auto kinds = BuildKinds();
    auto it = kinds.find(key);
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

}  // namespace velmora

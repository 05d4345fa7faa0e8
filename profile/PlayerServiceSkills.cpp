// PlayerService: spell levels, the spell getters the casting code uses, and
// buying a spell level.
#include <algorithm>

#include "core/AudioRouter.h"
#include "core/GameEventBus.h"
#include "core/SpellTable.h"
#include "core/events/SkillUnlockedEvent.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Tween.h"
#include "profile/BalanceMath.h"
#include "profile/PlayerService.h"
#include "profile/ProfileKeys.h"
#include "profile/SkillRepository.h"

namespace velmora {

namespace keys = profile_keys;

int PlayerService::GetSkillDamageLevel(SkillEnum skill) const {
    return keys::SpellEntry(SpellDamageLevels, skill);
}

int PlayerService::BalanceLevel(SkillEnum skill) const {
    // Casting asks only for unlocked spells; a stored level below 1 (a damaged save)
    // must not stop the game, so it casts at the first level.
    return std::max(1, GetSkillDamageLevel(skill));
}

int PlayerService::GetSkillDamage(SkillEnum skill) const {
    return _skillRepository->GetDamage(skill, BalanceLevel(skill));
}

int PlayerService::GetIndirectSkillDamage(SkillEnum skill) const {
    return _skillRepository->GetIndirectDamage(skill, BalanceLevel(skill));
}

float PlayerService::GetSkillExplosionRadius(SkillEnum skill) const {
    float radius = _skillRepository->GetSkillExplosionRadius(skill);
    if (Spell(skill).BonusWidensBlast)
        return radius * (static_cast<float>(GetSpellBonusUnlock(skill)) * 0.25f + 1.0f);
    return radius;
}

float PlayerService::GetSkillCooldown(SkillEnum skill) const {
    return _skillRepository->GetCooldown(skill);
}

bool PlayerService::UpgradeSkill(SkillEnum skill) {
    int next = SaturatingAdd(GetSkillDamageLevel(skill), 1);
    if (next == GetSkillDamageLevel(skill)) return false;  // saturated: nothing to sell
    int cost = _skillRepository->GetDamageUpgradeCost(skill, next);
    if (Gold < cost) return false;
    SpendGold(cost);
    keys::SpellEntry(SpellDamageLevels, skill) = next;
    _store->SetInt(keys::SpellDamage(skill), next);
    if (next == 1) _eventBus->Trigger(SkillUnlockedEvent(skill));
    // On game time: the menu's card effects play meanwhile.
    _tweens->DelayedCall(SKILL_UPGRADE_SOUND_DELAY,
                         [] { AudioRouter::PlayUISound(UIClipsEnum::Upgrade, 0.f, 1.f); });
    return true;
}

}  // namespace velmora

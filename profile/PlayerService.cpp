// PlayerService: the profile's data, loading, health, gold, mana, stage and
// maximum health. Spells are in PlayerServiceSkills.cpp, cards and skins in
// PlayerServiceCards.cpp.
#include "profile/PlayerService.h"

#include <algorithm>
#include <cmath>

#include "core/AudioRouter.h"
#include "core/GameEventBus.h"
#include "core/SpellTable.h"
#include "core/events/GoldGainedEvent.h"
#include "core/events/GoldSpentEvent.h"
#include "core/events/ManaChangedEvent.h"
#include "core/events/MaxHpUpgradedEvent.h"
#include "core/events/PlayerDamagedEvent.h"
#include "engine/scene/Container.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Tween.h"
#include "profile/BalanceMath.h"
#include "profile/ProfileKeys.h"
#include "profile/SkillRepository.h"
#include "profile/SkinStore.h"

namespace velmora {

namespace keys = profile_keys;

// Gives each row of SPELLS an entry in all three maps, so the profile holds its starting values
// even before LoadData runs.
PlayerService::PlayerService() {
    for (const SpellRow& spell : SPELLS) {
        SpellDamageLevels[spell.Skill] = spell.StartLevel;
        SpellCardFragments[spell.Skill] = 0;
        SpellBonusUnlocks[spell.Skill] = 0;
    }
}

// Must run before Init and before any operation that stores or raises an event: until then these
// pointers are null.
void PlayerService::Inject(engine::Container& c) {
    _eventBus = &c.Resolve<GameEventBus>();
    _skillRepository = &c.Resolve<SkillRepository>();
    _skinStore = &c.Resolve<SkinStore>();
    _store = &c.Resolve<engine::KeyValueStore>();
    _tweens = &c.Resolve<engine::TweenManager>();
}

void PlayerService::Init() {
    LoadData();
    // Needs the MaxHpLevel that LoadData has just read; in the other order health would follow the
    // default level 1.
    Hp = MaxHp = static_cast<float>(GetMaxHp(MaxHpLevel));
}

void PlayerService::LoadData() {
    Gold = _store->GetInt(keys::GOLD, 0);
    // A stage below the first is played as the first; the stored number is left as it is.
    Stage = std::max(1, _store->GetInt(keys::STAGE, 1));
    Mana = _store->GetInt(keys::MANA, MAX_MANA);
    MaxHpLevel = _store->GetInt(keys::MAX_HP_LEVEL, 1);
    CrystalCardFragments = _store->GetInt(keys::CRYSTAL_CARD_FRAGMENTS, 0);
    CrystalBonusUnlocks = _store->GetInt(keys::CRYSTAL_BONUS_UNLOCKS, 0);

    for (const SpellRow& spell : SPELLS) {
        SkillEnum skill = spell.Skill;
        SpellDamageLevels[skill] = _store->GetInt(keys::SpellDamage(skill), spell.StartLevel);
        SpellCardFragments[skill] = _store->GetInt(keys::SpellCardFragments(skill), 0);
        SpellBonusUnlocks[skill] = _store->GetInt(keys::SpellBonusUnlock(skill), 0);
    }

    MagicMissileSkinSelected =
        static_cast<MagicMissileSkinsEnum>(_store->GetInt(keys::MAGIC_MISSILE_SKIN, 0));

    // Rebuilt, not added to: only the catalogue's skins are read.
    MagicMissileSkinCards.clear();
    MagicMissileSkinUnlocks.clear();
    for (MagicMissileSkinsEnum skin : _skinStore->GetAllSkins()) {
        MagicMissileSkinCards[skin] = _store->GetInt(keys::SkinCards(skin), 0);
        // Only a stored 1 counts as unlocked; any other number reads as locked.
        MagicMissileSkinUnlocks[skin] = _store->GetInt(keys::SkinUnlocks(skin), 0) == 1;
    }
    // The starting skin is always owned.
    MagicMissileSkinUnlocks[MagicMissileSkinsEnum::ArcaneMega] = true;
}

// Level 1 gives 100 and level 2 gives 110. A level below 1 shrinks the result (level 0 gives 90),
// and a huge one drives the power to infinity, which FloorToInt turns into INT_MAX.
int PlayerService::GetMaxHp(int level) {
    float growth = std::pow(MAX_HP_MULTIPLIER, LevelExponent(level));
    return FloorToInt(static_cast<float>(BASE_MAX_HP) * growth);
}

int PlayerService::GetHpUpgradeCost(int level) {
    // Each step rounds to float: 1.05f is a little below 1.05, so level 2 costs 119.
    float growth =
        static_cast<float>(MAX_HP_BASE_COST) * std::pow(MAX_HP_COST_MULTIPLIER, LevelExponent(level));
    // Multiplied as long long: at a level of a billion the product is about 15 billion, far beyond
    // an int.
    float linear = static_cast<float>(MAX_HP_COST_LINEAR_GROWTH * (static_cast<long long>(level) - 1));
    return FloorToInt(growth + linear);
}

bool PlayerService::UpgradeMaxHp() {
    int next = SaturatingAdd(MaxHpLevel, 1);
    if (next == MaxHpLevel) return false;  // the level cannot rise any more: nothing to sell
    // The price is that of the level being bought. At level 1, 118 gold buys nothing, while 119
    // leaves 0 gold, level 2 and health at 110 of 110.
    int cost = GetHpUpgradeCost(next);
    if (Gold < cost) return false;
    // Raises GoldSpentEvent while MaxHpLevel still holds the old level; MaxHpUpgradedEvent follows
    // once level and health are new.
    SpendGold(cost);
    MaxHpLevel = next;
    Hp = MaxHp = static_cast<float>(GetMaxHp(MaxHpLevel));
    _store->SetInt(keys::MAX_HP_LEVEL, MaxHpLevel);
    _eventBus->Trigger(MaxHpUpgradedEvent());
    AudioRouter::PlayUISound(UIClipsEnum::Upgrade, 0.f, 1.f);
    return true;
}

void PlayerService::TakeDamage(float damage) {
    if (Indestructible) return;
    // std::max(0, NaN) is 0: a broken damage value heals nothing and hurts nothing.
    Hp = std::max(0.f, Hp - std::max(0.f, damage));
    // Passes on the damage as given, not what Hp lost: 30 damage at 10 Hp leaves 0 but still
    // reports 30.
    _eventBus->Trigger(PlayerDamagedEvent(damage));
}

void PlayerService::RestoreHealth() {
    Hp = MaxHp = static_cast<float>(GetMaxHp(MaxHpLevel));
}

// The new total reaches the store with the next SaveGold, which SpendGold also calls.
void PlayerService::ReceiveGold(int amount) {
    Gold = SaturatingAdd(Gold, amount);
    _eventBus->Trigger(GoldGainedEvent(amount));
}

// Does not check the balance: 50 gold minus 80 becomes -30, so the caller compares first, as
// UpgradeMaxHp does.
void PlayerService::SpendGold(int amount) {
    Gold = SaturatingSubtract(Gold, amount);
    _eventBus->Trigger(GoldSpentEvent(amount));
    SaveGold();
}

void PlayerService::SaveGold() {
    _store->SetInt(keys::GOLD, Gold);
}

void PlayerService::SaveMana() {
    _store->SetInt(keys::MANA, Mana);
}

// An absent record counts as 0, so a total of 0 or less is not stored over it.
void PlayerService::SaveTopGold(int gold) {
    if (_store->GetInt(keys::TOP_GOLD, 0) < gold) _store->SetInt(keys::TOP_GOLD, gold);
}

void PlayerService::GainManaPoints(int amount) {
    if (Mana >= MAX_MANA) return;
    // The sum saturates before the cap, so a huge amount cannot wrap to a negative value. With 7
    // mana, a gain of 3 gives 8.
    Mana = std::min(SaturatingAdd(Mana, amount), MAX_MANA);
    _eventBus->Trigger(ManaChangedEvent());
}

bool PlayerService::UseManaPoints(int amount) {
    // All or nothing: a refused spend leaves Mana as it was and raises no event.
    if (Mana < amount) return false;
    Mana = SaturatingSubtract(Mana, amount);
    _eventBus->Trigger(ManaChangedEvent());
    return true;
}

// Counts from the loaded Stage, so a stored -3, played as stage 1, is replaced by 2 here.
void PlayerService::AdvanceStage() {
    Stage = SaturatingAdd(Stage, 1);
    _store->SetInt(keys::STAGE, Stage);
}

}  // namespace velmora

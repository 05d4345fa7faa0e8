#pragma once
// The player's profile: health, gold, stage, mana, spell levels, card fragments,
// bonuses and magic-missile skins. The only owner of persisted progress: other
// code reads the fields and changes them through the operations below. Loaded
// from the key-value store at boot; single keys are written back at fixed
// moments; health is never stored. Changes the screen follows are raised on the
// event bus after the value has changed.
//
// Sections: profile, health and economy (PlayerService.cpp); spells
// (PlayerServiceSkills.cpp); cards, fragments and skins (PlayerServiceCards.cpp).
//
// Stored values are loaded as they are. Whatever they hold, the operations stay
// defined: integer steps saturate at the int range, a level below 1 reads as
// level 1 for the spell getters, and GetMagicMissileTemplateSkin() gives the
// missile code a skin that always has a template.
#include <map>
#include <string>
#include <vector>

#include "core/SkillEnum.h"
#include "engine/scene/Object.h"
#include "profile/MagicMissileSkinsEnum.h"

namespace engine {
class Container;
class KeyValueStore;
class TweenManager;
}  // namespace engine

namespace velmora {

class GameEventBus;
class SkillRepository;
class SkinStore;
class UIChest;

class PlayerService {
public:
    static constexpr int BASE_MAX_HP = 100;
    static constexpr float MAX_HP_MULTIPLIER = 1.1f;
    static constexpr int MAX_HP_BASE_COST = 100;
    static constexpr float MAX_HP_COST_MULTIPLIER = 1.05f;
    static constexpr int MAX_HP_COST_LINEAR_GROWTH = 15;
    static constexpr int MAX_MANA = 8;
    // Fragments that make a spell bonus or the crystal bonus.
    static constexpr int FRAGMENTS_TO_COMBINE = 100;
    // Game seconds between buying a spell level and its sound.
    static constexpr float SKILL_UPGRADE_SOUND_DELAY = 0.5f;

    PlayerService();
    PlayerService(const PlayerService&) = delete;
    PlayerService& operator=(const PlayerService&) = delete;

    // Takes the event bus, the spell balance, the skin catalogue, the key-value
    // store and the tween manager from the container.
    void Inject(engine::Container& c);

    float Hp = BASE_MAX_HP;     // crystal health; 0 means defeat
    float MaxHp = BASE_MAX_HP;  // GetMaxHp(MaxHpLevel) once loaded
    int Gold = 0;
    int Stage = 1;  // the stage played next, from 1
    int Mana = MAX_MANA;
    std::map<SkillEnum, int> SpellDamageLevels;   // 0: locked
    std::map<SkillEnum, int> SpellCardFragments;  // 0 to 100
    std::map<SkillEnum, int> SpellBonusUnlocks;   // 1 once unlocked
    int MaxHpLevel = 1;
    int CrystalCardFragments = 0;
    int CrystalBonusUnlocks = 0;
    std::map<MagicMissileSkinsEnum, int> MagicMissileSkinCards;     // the catalogue's skins
    std::map<MagicMissileSkinsEnum, bool> MagicMissileSkinUnlocks;  // the catalogue's skins
    // As stored: may hold any number. Use GetMagicMissileTemplateSkin() to pick a template.
    MagicMissileSkinsEnum MagicMissileSkinSelected = MagicMissileSkinsEnum::ArcaneMega;
    bool Indestructible = false;                        // while true, TakeDamage does nothing
    std::vector<engine::Handle<UIChest>> ChestsGained;  // this stage's chests, in the order gained

    // --- profile, health and economy ---

    // LoadData, then health at the maximum of the stored level.
    void Init();
    // Reads every stored key of the profile; absent keys give the starting values.
    void LoadData();
    // floor(100 x 1.1 ^ (level - 1)) in single precision.
    static int GetMaxHp(int level);
    // floor(100 x 1.05 ^ (level - 1) + 15 x (level - 1)) in single precision.
    static int GetHpUpgradeCost(int level);
    // Buys the next maximum-health level when the gold suffices; refills health.
    bool UpgradeMaxHp();
    // Lowers Hp by a non-negative damage (not below 0) and raises PlayerDamagedEvent.
    void TakeDamage(float damage);
    // Hp = MaxHp = GetMaxHp(MaxHpLevel); no event.
    void RestoreHealth();
    // Gold += amount (saturating) and GoldGainedEvent; not stored.
    void ReceiveGold(int amount);
    // Gold -= amount (saturating), GoldSpentEvent, then SaveGold.
    void SpendGold(int amount);
    void SaveGold();
    void SaveMana();
    // Stores gold as "TopGold" when it beats the stored best.
    void SaveTopGold(int gold);
    // Adds mana up to MAX_MANA and raises ManaChangedEvent; ignored at full mana. Not stored.
    void GainManaPoints(int amount);
    // Spends mana when there is enough, raising ManaChangedEvent. Not stored.
    bool UseManaPoints(int amount);
    // Stage += 1 (saturating) and stores it.
    void AdvanceStage();

    // --- spells ---

    int GetSkillDamageLevel(SkillEnum skill) const;
    // Damage, splash damage and radius at the spell's level. Asked for unlocked spells;
    // a stored level below 1 is read as level 1 here.
    int GetSkillDamage(SkillEnum skill) const;
    int GetIndirectSkillDamage(SkillEnum skill) const;
    // The radius, 25 % larger with the bonus for the fireball and the magic spear.
    float GetSkillExplosionRadius(SkillEnum skill) const;
    float GetSkillCooldown(SkillEnum skill) const;
    // Buys the spell's next level when the gold suffices; plays the upgrade sound 0.5 game s later.
    bool UpgradeSkill(SkillEnum skill);

    // --- cards, fragments and skins ---

    int GetSpellFragments(SkillEnum skill) const;
    int GetSpellBonusUnlock(SkillEnum skill) const;
    // Adds fragments up to 100; ignored at 100 or with the bonus unlocked. Stored.
    void AddSpellCardFragments(SkillEnum skill, int amount);
    // 100 fragments become the spell's bonus. Stored.
    bool CombineSpellCardFragments(SkillEnum skill);
    // 100 crystal fragments become the crystal bonus. Stored.
    void CombineCrystalCardFragments();
    // The skin queries take catalogued skins only (std::invalid_argument otherwise).
    int GetSkinCardFragments(MagicMissileSkinsEnum skin) const;
    bool GetSkinCardUnlock(MagicMissileSkinsEnum skin) const;
    // Adds cards up to the skin's set; ignored once unlocked. Stored.
    void AddSkinCardFragment(MagicMissileSkinsEnum skin, int amount);
    // A full set unlocks the skin (without selecting it). Stored.
    bool CombineSkinCardFragments(MagicMissileSkinsEnum skin);
    // Selects the skin, raises MagicMissileSkinChangedEvent, then stores it. Not checked.
    void SetMagicMissileSkin(MagicMissileSkinsEnum skin);
    // Spells whose fragments a chest can still yield: MagicMissile, FireBall, MagicSpear
    // without their bonus, in that order.
    std::vector<SkillEnum> GetGatherableSkillUpgrades() const;
    // Catalogued skins whose cards can drop at this stage and are still missing.
    std::vector<MagicMissileSkinsEnum> GetGatherableMagicMissileSkins() const;
    // The selected skin when it is one of the 25 skins (all of which have a missile
    // template), else ArcaneMega. The stored selection is left as it is.
    MagicMissileSkinsEnum GetMagicMissileTemplateSkin() const;

private:
    // The level the spell getters compute with: at least 1.
    int BalanceLevel(SkillEnum skill) const;
    void RequireCatalogued(MagicMissileSkinsEnum skin, const char* operation) const;

    GameEventBus* _eventBus = nullptr;
    SkillRepository* _skillRepository = nullptr;
    SkinStore* _skinStore = nullptr;
    engine::KeyValueStore* _store = nullptr;
    engine::TweenManager* _tweens = nullptr;
};

}  // namespace velmora

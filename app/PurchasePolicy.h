#pragma once
// What the autoplay bot buys between stages, decided from what the upgrade menu
// shows (gold, each spell's level or lock, the crystal's health level) and how
// the last stage went.
//
// Every purchase is scored by how much it raises one of two measures, relative
// to what the profile has now, per gold it costs:
//   - damage per second: the bot's own rate of play with the spells it owns
//     (a missile burst every quarter second; a fireball on a group of three and
//     a spear through a lane of three as often as the cooldown and the mana that
//     a stage brings allow, the mana going first to the one that hits harder;
//     the bolt fall's bolts on a crowd as often as its cooldown allows), each
//     spell's rate scaled by what it has dealt in play so far against what this
//     model promised for those stages (once it has been owned for a while: a
//     fireball that found its groups keeps its worth, a bolt fall that rained on
//     nothing loses it);
//   - survivable hits: the crystal's maximum health, weighted by how much of it
//     the last stage took (all of it after a defeat, none after a flawless win).
// The best-scoring affordable purchase is bought, again and again while the gold
// lasts, with one reserve: a purchase that scores less than half of the best one,
// affordable or not, waits, and the gold is kept for the better one.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/SkillEnum.h"
#include "profile/SkillRepository.h"

namespace velmora {

// The profile as the menu shows it, and the last stage.
struct ShopView {
    int Gold = 0;
    std::array<int, SKILL_COUNT> SpellLevels{1, 0, 0, 0};  // 0: locked
    std::array<int, SKILL_COUNT> SpellBonuses{0, 0, 0, 0};
    int MaxHpLevel = 1;
    // Share of the crystal's health the last stage left (1 before any stage).
    float LastHealthLeft = 1.f;
    bool LastStageLost = false;
    // Per spell, what it dealt in play against what the model promised, 1 until seen.
    std::array<double, SKILL_COUNT> InPlay{1.0, 1.0, 1.0, 1.0};
};

class PurchasePolicy;

// What each spell has dealt in the stages played so far, beside what the
// policy's model promised for the same stages at the levels then held.
class InPlayRecord {
public:
    // Seconds a spell must have been owned in play before its record counts.
    static constexpr double SEEN_SECONDS = 120.0;

    // One stage: the view it was played with, its game seconds, the damage each spell dealt.
    void Add(const PurchasePolicy& policy, const ShopView& played, double seconds,
             const std::array<double, SKILL_COUNT>& dealt);
    // Dealt over promised, per spell; 1 for a spell not yet seen long enough.
    std::array<double, SKILL_COUNT> Ratios() const;
    // Dealt per second of stage owned, per spell (0 for one never owned).
    double DealtPerSecond(SkillEnum skill) const;

private:
    std::array<double, SKILL_COUNT> dealt{}, promised{}, seconds{};
};

struct Purchase {
    bool MaxHealth = false;  // else a level of Skill
    SkillEnum Skill = SkillEnum::MagicMissile;
    int Level = 0;  // the level bought
    int Cost = 0;
    double Before = 0.0, After = 0.0;  // the measure it raises
    double Score = 0.0;                // relative gain per gold

    // "magic missile level 3", "max health level 2"
    std::string Name() const;
    // "missile:3", "health:2": the stage line's short form.
    std::string ShortName() const;
};

class PurchasePolicy {
public:
    // The bot's rate of play that the damage model assumes.
    static constexpr double MISSILE_BURSTS_PER_SECOND = 4.0;
    static constexpr double GROUP_TARGETS = 3.0;  // enemies a fireball or a spear is cast on
    static constexpr double BOLT_TARGETS = 0.5;   // enemies a single bolt strikes, on average
    static constexpr double MANA_PER_SECOND = 0.1;
    static constexpr double RESERVE_SHARE = 0.5;

    struct Choice {
        std::optional<Purchase> Buy;
        // Set when the gold is kept for this (better, not yet affordable) purchase.
        std::optional<Purchase> SaveFor;
    };

    // The damage per second the bot deals with these levels.
    double DamagePerSecond(const ShopView& view) const;
    // One spell's share of it, as the table promises (before the view's in-play ratio).
    double TableRate(const ShopView& view, SkillEnum skill) const;
    // Every next level on offer (locked spells' unlocks included), scored.
    std::vector<Purchase> Options(const ShopView& view) const;
    Choice Next(const ShopView& view) const;
    // The price of each spell's next level, then of the next max-health level.
    std::array<int, SKILL_COUNT + 1> NextPrices(const ShopView& view) const;
    // The view after buying `purchase`.
    static ShopView After(ShopView view, const Purchase& purchase);

private:
    double SpellRate(const ShopView& view, SkillEnum skill) const;
    SkillRepository skills;
};

// The bot's words for a spell in its log lines ("ice spear"); the stage line
// names them by their balance key.
const char* SpellName(SkillEnum skill);

}  // namespace velmora

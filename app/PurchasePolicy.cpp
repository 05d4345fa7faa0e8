/*
 * Scores what the shop sells next, one level of each spell or of max health, by relative gain per
 * gold, and picks what to buy or save for. A spell's gain is the change in total damage per second
 * between the view as it is and a copy with the purchase applied; health is weighed by how much
 * the last stage hurt. InPlayRecord sets the damage really dealt against what TableRate promised,
 * and SpellRate scales the table's figure by such a ratio, carried in the view.
 */
#include "app/PurchasePolicy.h"

#include <algorithm>
#include <iterator>

#include "core/SpellTable.h"
#include "profile/PlayerService.h"

namespace velmora {

namespace {

// Indexed by the number of the SkillEnum value, so the order must match the enum. The assert below
// catches a wrong count, not a wrong order.
const char* const SPELL_NAMES[] = {"magic missile", "fireball", "ice spear", "bolt fall"};
static_assert(std::size(SPELL_NAMES) == SKILL_COUNT, "a name per spell");

// Bolts of one bolt fall, and more per bonus unlock.
constexpr double BASE_BOLTS = 20.0;
// A spell with 2 bonuses drops 20 + 10 * 2 = 40 bolts.
constexpr double BOLTS_PER_BONUS = 10.0;
// How often a stage offers a fireball's group or a spear's lane.
constexpr double TARGET_CHANCES_PER_SECOND = 0.08;

size_t Index(SkillEnum skill) {
    return static_cast<size_t>(skill);
}

}  // namespace

const char* SpellName(SkillEnum skill) {
    return SPELL_NAMES[Index(skill)];
}

// Gives, for example, "fireball level 3" or "max health level 3"; the short form below writes
// "health:3" for the latter.
std::string Purchase::Name() const {
    return (MaxHealth ? std::string("max health") : std::string(SpellName(Skill))) + " level " +
           std::to_string(Level);
}

std::string Purchase::ShortName() const {
    return (MaxHealth ? std::string("health") : std::string(Spell(Skill).BalanceKey)) + ":" +
           std::to_string(Level);
}

// `played` must hold the levels the stage was played with, not those bought afterwards, or the
// promise would not match the damage.
void InPlayRecord::Add(const PurchasePolicy& policy, const ShopView& played, double stageSeconds,
                       const std::array<double, SKILL_COUNT>& stageDealt) {
    if (stageSeconds <= 0.0) return;
    for (size_t s = 0; s < dealt.size(); ++s) {
        if (played.SpellLevels[s] < 1) continue;  // not owned: nothing was promised
        dealt[s] += stageDealt[s];
        promised[s] += policy.TableRate(played, static_cast<SkillEnum>(s)) * stageSeconds;
        seconds[s] += stageSeconds;
    }
}

// A spell seen too briefly counts as 1.0, which leaves the table's rate unchanged. Dealt 150
// against 200 promised gives 0.75.
std::array<double, SKILL_COUNT> InPlayRecord::Ratios() const {
    std::array<double, SKILL_COUNT> ratios{};
    for (size_t s = 0; s < ratios.size(); ++s)
        ratios[s] = seconds[s] >= SEEN_SECONDS && promised[s] > 0.0 ? dealt[s] / promised[s] : 1.0;
    return ratios;
}

double InPlayRecord::DealtPerSecond(SkillEnum skill) const {
    size_t s = Index(skill);
    return seconds[s] > 0.0 ? dealt[s] / seconds[s] : 0.0;
}

double PurchasePolicy::SpellRate(const ShopView& view, SkillEnum skill) const {
    return TableRate(view, skill) * view.InPlay[Index(skill)];
}

// Leaves the InPlay ratio out, since InPlayRecord measures that ratio against this very figure.
double PurchasePolicy::TableRate(const ShopView& view, SkillEnum skill) const {
    int level = view.SpellLevels[Index(skill)];
    if (level < 1) return 0.0;
    double damage = skills.GetDamage(skill, level);
    int bonus = view.SpellBonuses[Index(skill)];
    switch (skill) {
        case SkillEnum::MagicMissile:
            // Each bonus adds one more full share of damage: 2 bonuses triple it.
            return damage * (1 + bonus) * MISSILE_BURSTS_PER_SECOND;
        case SkillEnum::FireBall:
        case SkillEnum::MagicSpear: {
            // The two share the mana: it goes first to the one that hits harder per
            // cast (as often as targets come, within its cooldown), the rest to the other.
            double mana = MANA_PER_SECOND;
            auto other = skill == SkillEnum::FireBall ? SkillEnum::MagicSpear : SkillEnum::FireBall;
            int otherLevel = view.SpellLevels[Index(other)];
            double otherDamage = otherLevel > 0 ? skills.GetDamage(other, otherLevel) : 0.0;
            // (On a tie the fireball comes first.)
            if (otherLevel > 0 &&
                (otherDamage > damage || (otherDamage == damage && other == SkillEnum::FireBall)))
                mana -= std::min(std::min(1.0 / skills.GetCooldown(other), TARGET_CHANCES_PER_SECOND), mana);
            // The smallest limit wins. A cooldown of 20 s allows 0.05 casts per second, below the
            // 0.08 chances; one of 5 s allows 0.2, so the chances decide. Mana can reach 0 here
            // but not less, as the other spell's share was capped by it.
            double casts = std::min({1.0 / skills.GetCooldown(skill), TARGET_CHANCES_PER_SECOND, mana});
            return damage * GROUP_TARGETS * casts;
        }
        case SkillEnum::BoltFall:
            return damage * (BASE_BOLTS + BOLTS_PER_BONUS * bonus) * BOLT_TARGETS / skills.GetCooldown(skill);
    }
    return 0.0;
}

double PurchasePolicy::DamagePerSecond(const ShopView& view) const {
    double total = 0.0;
    for (int s = 0; s < SKILL_COUNT; ++s)
        total += SpellRate(view, static_cast<SkillEnum>(s));
    return total;
}

// Works on a copy, so the caller's view stays as it was. Gold is not checked and may go below 0,
// which lets Options rate levels that can't be paid yet.
ShopView PurchasePolicy::After(ShopView view, const Purchase& purchase) {
    view.Gold -= purchase.Cost;
    if (purchase.MaxHealth)
        view.MaxHpLevel = purchase.Level;
    else
        view.SpellLevels[Index(purchase.Skill)] = purchase.Level;
    return view;
}

// Spells stand at their enum number, and max health takes the extra last slot.
std::array<int, SKILL_COUNT + 1> PurchasePolicy::NextPrices(const ShopView& view) const {
    std::array<int, SKILL_COUNT + 1> prices{};
    for (int s = 0; s < SKILL_COUNT; ++s)
        prices[Index(static_cast<SkillEnum>(s))] = skills.GetDamageUpgradeCost(
            static_cast<SkillEnum>(s), view.SpellLevels[static_cast<size_t>(s)] + 1);
    prices[SKILL_COUNT] = PlayerService::GetHpUpgradeCost(view.MaxHpLevel + 1);
    return prices;
}

std::vector<Purchase> PurchasePolicy::Options(const ShopView& view) const {
    std::vector<Purchase> options;
    double dps = DamagePerSecond(view);
    for (int s = 0; s < SKILL_COUNT; ++s) {
        Purchase p;
        p.Skill = static_cast<SkillEnum>(s);
        p.Level = view.SpellLevels[Index(p.Skill)] + 1;
        p.Cost = skills.GetDamageUpgradeCost(p.Skill, p.Level);
        p.Before = dps;
        // The whole total is worked out again because a fireball or spear level can shift mana
        // between the two and so change the other's rate.
        p.After = DamagePerSecond(After(view, p));
        // Going from 100 to 110 damage per second for 50 gold scores 0.1 / 50 = 0.002. With no
        // damage at all there is no ratio to form, and the score is 0.
        p.Score = dps > 0.0 && p.Cost > 0 ? (p.After / dps - 1.0) / p.Cost : 0.0;
        options.push_back(p);
    }
    Purchase health;
    health.MaxHealth = true;
    health.Level = view.MaxHpLevel + 1;
    health.Cost = PlayerService::GetHpUpgradeCost(health.Level);
    health.Before = PlayerService::GetMaxHp(view.MaxHpLevel);
    health.After = PlayerService::GetMaxHp(health.Level);
    // Ending with 0.7 of the health left weighs the gain by 0.3; a lost stage weighs it fully, and
    // an unhurt win makes health score 0.
    double hurt = view.LastStageLost ? 1.0 : std::clamp(1.0 - view.LastHealthLeft, 0.0, 1.0);
    health.Score = health.Before > 0.0 && health.Cost > 0
                       ? hurt * (health.After / health.Before - 1.0) / health.Cost
                       : 0.0;
    options.push_back(health);
    return options;
}

PurchasePolicy::Choice PurchasePolicy::Next(const ShopView& view) const {
    std::vector<Purchase> options = Options(view);
    Choice choice;
    auto best = std::max_element(options.begin(), options.end(),
                                 [](const Purchase& a, const Purchase& b) { return a.Score < b.Score; });
    // Returns an empty choice when no offer brings a gain: neither buy nor save.
    if (best == options.end() || best->Score <= 0.0) return choice;
    const Purchase* pick = nullptr;
    for (const Purchase& p : options) {
        // An affordable offer must still reach a set share of the best score, so gold isn't spent
        // on a weak level while a much better one is being saved for. On equal scores the earlier
        // offer stays.
        if (p.Cost > view.Gold || p.Score <= 0.0 || p.Score < RESERVE_SHARE * best->Score) continue;
        if (!pick || p.Score > pick->Score) pick = &p;
    }
    // The chosen offer is copied out, as `options` ends with this call. Saving is considered only
    // when nothing affordable was good enough.
    if (pick)
        choice.Buy = *pick;
    else if (best->Cost > view.Gold)
        choice.SaveFor = *best;
    return choice;
}

}  // namespace velmora

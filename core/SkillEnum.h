#pragma once
// The four spells. The number indexes every per-spell array and is part of the
// spells' stored keys ("SpellDamage_2" is the magic spear's level).
#include <cstdint>

namespace velmora {

enum class SkillEnum : int32_t {
    MagicMissile = 0,
    FireBall = 1,
    MagicSpear = 2,
    BoltFall = 3,
};

constexpr int SKILL_COUNT = 4;

}  // namespace velmora

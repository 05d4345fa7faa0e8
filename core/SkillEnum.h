#pragma once
// The four spells. The number indexes every per-spell array and is part of the
// spells' stored keys ("SpellDamage_2" is the magic spear's level). A new spell
// is a value here, SKILL_COUNT one higher, and its row in core/SpellTable.h; the
// static asserts then name every table that still lacks it.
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

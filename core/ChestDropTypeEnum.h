#pragma once
// What an opened chest holds.
#include <cstdint>

namespace velmora {

enum class ChestDropTypeEnum : int32_t {
    Gold = 0,
    SkinCard = 1,
    Mana = 2,
    SkillCard = 3,
};

}  // namespace velmora

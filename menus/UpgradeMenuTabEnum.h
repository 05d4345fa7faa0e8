#pragma once
// The upgrade menu's pages of spell cards, in the order the arrows walk them.
#include <cstdint>

namespace velmora {

enum class UpgradeMenuTabEnum : int32_t {
    Spells1 = 0,
    Spells2 = 1,
};

}  // namespace velmora

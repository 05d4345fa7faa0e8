#pragma once
// The way a sliding panel leaves the screen; the values are fixed.
#include <cstdint>

namespace velmora {

enum class HideDirectionEnum : int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

}  // namespace velmora

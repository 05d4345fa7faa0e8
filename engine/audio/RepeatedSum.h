#pragma once
// A silent voice keeps time by adding its step to its play position once per
// output frame. While the position stays between two powers of two, every one
// of those rounded additions adds the same amount, so a run of them is one
// exact sum in whole units of the position's last bit.
#include <cstdint>

namespace engine {

// Makes up to `count` additions `position += step` at once, giving bit for bit
// the position the one-by-one additions give, and stops before a sum would
// reach `limit` or the next power of two (and wherever rounding would tie).
// Returns how many it made; 0 means: make the next addition the ordinary way.
int64_t AddRepeatedly(double& position, double step, int64_t count, double limit);

}  // namespace engine

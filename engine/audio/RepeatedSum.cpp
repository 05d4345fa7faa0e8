#include "engine/audio/RepeatedSum.h"

#include <algorithm>
#include <cmath>

namespace engine {

int64_t AddRepeatedly(double& position, double step, int64_t count, double limit) {
    // Positions below one frame, odd steps and out-of-range limits take the plain way.
    if (count <= 0 || !(position >= 1.0) || !(step > 0.0) || !(position < limit) || !std::isfinite(limit))
        return 0;
    const int exponent = std::ilogb(position);
    const double unit = std::ldexp(1.0, exponent - 52);  // the position's last bit
    const double units = step / unit;                    // exact: a power-of-two scale
    if (!(units < 0x1p52)) return 0;
    const double whole = std::floor(units);
    const double fraction = units - whole;
    if (fraction == 0.5) return 0;  // a tie rounds to even: it alternates
    const auto increment = static_cast<uint64_t>(fraction < 0.5 ? whole : whole + 1.0);
    if (increment == 0) return count;  // too small to move it at all
    const auto start = static_cast<uint64_t>(position / unit);
    const uint64_t top = uint64_t{1} << 53;  // the next power of two, in units
    uint64_t steps = (top - 1 - start) / increment;
    if (limit < std::ldexp(1.0, exponent + 1)) {
        const auto end = static_cast<uint64_t>(std::ceil(limit / unit));  // first unit at or past it
        steps = std::min(steps, (end - 1 - start) / increment);
    }
    steps = std::min(steps, static_cast<uint64_t>(count));
    position = static_cast<double>(start + steps * increment) * unit;
    return static_cast<int64_t>(steps);
}

}  // namespace engine

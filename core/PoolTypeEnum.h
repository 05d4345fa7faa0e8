#pragma once
// The kinds of pooled objects; the values are fixed.
#include <cstdint>

namespace velmora {

enum class PoolTypeEnum : int32_t {
    Projectile_MagicMissile = 0,
    Projectile_Fireball = 1,
    Projectile_MagicSpear = 2,
    Projectile_BoltFall = 3,
    Projectile_IceSpearhead = 4,
    Coin = 5,
    ManaBall = 6,
};

}  // namespace velmora

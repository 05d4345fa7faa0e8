#pragma once
// A spell's projectile as what it strikes sees it: the enemy towers read the
// damage of a direct hit off the object that struck them, without knowing the
// spells.
namespace velmora {

class ISpellProjectile {
public:
    virtual ~ISpellProjectile() = default;

    // The damage it deals to what it strikes directly.
    virtual float DirectHitDamage() const = 0;
};

}  // namespace velmora

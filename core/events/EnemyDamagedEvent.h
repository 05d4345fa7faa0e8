#pragma once
// An enemy lost health to a blow. Raised where every blow lands (an enemy's own
// TakeDamage); the game itself does not listen: it is there for those who keep
// score of what each spell deals.
#include "core/IGameEvent.h"
#include "engine/scene/Object.h"

namespace velmora {

struct EnemyDamagedEvent : IGameEvent {
    // The health the blow took, at most what the enemy had left (0 for one already dead).
    float Damage = 0.f;
    // The object that dealt it (a projectile, a spearhead, the crystal); none when the caller gave none.
    engine::ObjectId Source;
    // The enemy that was struck.
    engine::ObjectId Target;
};

}  // namespace velmora

/*
 * Credits kills and damage to spells by two separate routes. Damaged handles each blow as it lands
 * and finds the spell by looking for the source among the active pooled objects. Observe compares
 * the stage with what it remembered at the last look: projectiles that have burst, enemies newly
 * struck by spearheads and creatures that have died. It then stores the new picture for the next
 * look, so it must run after every frame, and Reset clears both the counts and that memory.
 */
#include "app/KillTally.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "app/MissileAim.h"

#include "core/IPoolable.h"
#include "core/ObjectPool.h"
#include "core/SpellTable.h"
#include "core/events/EnemyDamagedEvent.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "spells/GroundTraceProjectile.h"
#include "spells/ProjectileScript.h"

namespace velmora {

namespace {

// Ties a pool to the spell whose casts draw from it.
struct PooledSpell {
    PoolTypeEnum Pool;
    SkillEnum Skill;
};

constexpr PooledSpell BURSTING[] = {{PoolTypeEnum::Projectile_MagicMissile, SkillEnum::MagicMissile},
                                    {PoolTypeEnum::Projectile_Fireball, SkillEnum::FireBall},
                                    {PoolTypeEnum::Projectile_BoltFall, SkillEnum::BoltFall}};

// A spell's blow comes from what its casts fetch from the pool, or, for the
// spear, from the physical spear too.
constexpr PooledSpell PHYSICAL_SPEAR{PoolTypeEnum::Projectile_MagicSpear, SkillEnum::MagicSpear};

// Whether `source` is one of the objects of `pool` now in play.
bool InPlay(ObjectPool& objects, PoolTypeEnum pool, engine::ObjectId source) {
    // Pooled objects are known by their interface only, so the cast goes across to the component
    // to reach its game object. An entry that is no component never matches.
    const auto& active = objects.GetAllActive(pool);
    return std::any_of(active.begin(), active.end(), [&](IPoolable* pooled) {
        auto* component = dynamic_cast<engine::Component*>(pooled);
        return component && component->GetGameObject().Id() == source;
    });
}

template <class T>
bool Contains(const std::vector<engine::Handle<T>>& list, const engine::Handle<T>& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

void KillTally::Reset() {
    kills.fill(0);
    damage.fill(0.0);
    living.clear();
    flights.clear();
    traces.clear();
}

// Has to run while the blow lands: once the projectile has gone back to its pool it is no longer
// among the active ones, and the damage would count as other.
void KillTally::Damaged(const EnemyDamagedEvent& blow, ObjectPool& pool) {
    int kind = OTHER;
    if (blow.Source != engine::ObjectId{}) {
        for (const SpellRow& spell : SPELLS)
            if (InPlay(pool, spell.Pool, blow.Source)) {
                kind = static_cast<int>(spell.Skill);
                break;
            }
        if (kind == OTHER && InPlay(pool, PHYSICAL_SPEAR.Pool, blow.Source))
            kind = static_cast<int>(PHYSICAL_SPEAR.Skill);
    }
    damage[static_cast<size_t>(kind)] += blow.Damage;
}

void KillTally::Observe(GameController& flow, ObjectPool& pool) {
    // Bursts of this frame: projectiles in flight at the last look that have struck since.
    std::vector<Burst> bursts;
    std::vector<Flight> nowFlying;
    for (const PooledSpell& kind : BURSTING)
        for (IPoolable* pooled : pool.GetAllActive(kind.Pool)) {
            auto* projectile = dynamic_cast<ProjectileScript*>(pooled);
            if (!projectile) continue;
            engine::Handle<ProjectileScript> handle(projectile);
            auto seen = std::find_if(flights.begin(), flights.end(),
                                     [&](const Flight& f) { return f.Projectile == handle; });
            // A burst is the change from flying to not flying between two looks. A projectile
            // first seen after it struck gives none, and one that lies spent for several frames
            // gives just one.
            if (seen != flights.end() && seen->InFlight && !projectile->InFlight())
                bursts.push_back(
                    {kind.Skill, projectile->GetTransform().Position(), projectile->ExplosionRadius});
            nowFlying.push_back({handle, kind.Skill, projectile->InFlight()});
        }
    // The list is replaced as a whole, so projectiles that left the pool's active list are
    // forgotten.
    flights = std::move(nowFlying);

    // Enemies struck by a spearhead since the last look.
    std::vector<engine::Handle<Enemy>> speared;
    std::vector<Trace> nowTracing;
    for (IPoolable* pooled : pool.GetAllActive(PoolTypeEnum::Projectile_IceSpearhead)) {
        auto* spearhead = dynamic_cast<GroundTraceProjectile*>(pooled);
        if (!spearhead) continue;
        engine::Handle<GroundTraceProjectile> handle(spearhead);
        auto seen =
            std::find_if(traces.begin(), traces.end(), [&](const Trace& t) { return t.Spearhead == handle; });
        const auto& struck = spearhead->GetHitEnemies();
        // Only the new part of the list counts: with 2 struck at the last look and 5 now, entries
        // 2, 3 and 4 are taken. If the list is shorter than remembered, the count no longer fits
        // it and reading starts at 0.
        size_t from = seen != traces.end() && seen->Struck <= struck.size() ? seen->Struck : 0;
        for (size_t i = from; i < struck.size(); ++i)
            speared.push_back(struck[i]);
        nowTracing.push_back({handle, struck.size()});
    }
    traces = std::move(nowTracing);

    // Every creature alive at the last look that lies dead now. One removed without
    // dying (cleared at the end of a stage) is gone and not counted.
    for (const engine::Handle<Enemy>& handle : living) {
        Enemy* enemy = handle.Get();
        if (!enemy || !enemy->Dead) continue;
        int kind = OTHER;
        // The spear goes first because its hit is known for certain, while a burst is judged by
        // distance.
        if (Contains(speared, handle)) {
            kind = static_cast<int>(SkillEnum::MagicSpear);
        } else {
            glm::vec3 at = enemy->GetTransform().Position();
            float nearest = std::numeric_limits<float>::max();
            for (const Burst& burst : bursts) {
                float distance = glm::distance(at, burst.Position);
                // With a radius of 3 a burst reaches 4.5. An enemy 4 away from it but 2 away from
                // a missile's burst that also reaches it goes to the missile. On equal distance
                // the burst found first keeps the kill.
                if (distance <= std::max(burst.Radius, 0.f) + REACH_MARGIN && distance < nearest) {
                    nearest = distance;
                    kind = static_cast<int>(burst.Skill);
                }
            }
        }
        ++kills[static_cast<size_t>(kind)];
    }
    // Rebuilt last, without the dead, so that no death is counted twice. A creature has to be seen
    // alive at one look before its death can count at a later one.
    living.clear();
    for (Enemy* enemy : LivingEnemies(flow))
        living.emplace_back(enemy);
}

}  // namespace velmora

#pragma once
// Which spell killed each enemy of a stage, and the damage each spell dealt, for
// the balance report.
//
// Kills: it looks at the stage between frames, as a spectator would: a creature
// that fell during a frame is credited to the spearhead that struck it in that
// frame, else to the nearest missile, fireball or bolt that burst within reach of
// it in that frame; anything else (the crystal's last blast, a tower falling on
// its holder) is "other".
//
// Damage: every blow, as it lands (an EnemyDamagedEvent, enemies and the holders
// of towers alike), goes to the spell of the pooled projectile or spearhead that
// dealt it; the crystal's blast and blows of unknown source are "other". Only the
// health a blow took counts, not what it would have taken beyond the last point.
#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "core/SkillEnum.h"
#include "engine/scene/Object.h"

namespace velmora {

class Enemy;
struct EnemyDamagedEvent;
class GameController;
class GroundTraceProjectile;
class ObjectPool;
class ProjectileScript;

class KillTally {
public:
    // The four spells by their number, then "other".
    static constexpr int KINDS = SKILL_COUNT + 1;
    static constexpr int OTHER = SKILL_COUNT;
    // A burst counts for an enemy this far beyond its blast radius (the body's size).
    static constexpr float REACH_MARGIN = 1.5f;

    // Forgets the counts and what it saw (a new stage).
    void Reset();
    // One look, after every frame of the stage.
    void Observe(GameController& flow, ObjectPool& pool);
    // One blow, as it lands; `pool` holds the projectiles that may have dealt it.
    void Damaged(const EnemyDamagedEvent& blow, ObjectPool& pool);
    const std::array<int, KINDS>& Kills() const { return kills; }
    const std::array<double, KINDS>& Damage() const { return damage; }

private:
    struct Flight {
        engine::Handle<ProjectileScript> Projectile;
        SkillEnum Skill;
        bool InFlight;
    };
    struct Burst {
        SkillEnum Skill;
        glm::vec3 Position;
        float Radius;
    };
    struct Trace {
        engine::Handle<GroundTraceProjectile> Spearhead;
        size_t Struck;  // enemies it had struck at the last look
    };

    std::array<int, KINDS> kills{};
    std::array<double, KINDS> damage{};
    std::vector<engine::Handle<Enemy>> living;
    std::vector<Flight> flights;
    std::vector<Trace> traces;
};

}  // namespace velmora

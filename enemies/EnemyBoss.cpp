/*
 * Walks the boss by a loop of tweens: Move starts one straight step, its end calls StepCompleted,
 * and that calls Move for the next waypoint or FinishPath at the last.
 */
#include "enemies/EnemyBoss.h"

namespace velmora {

void EnemyBoss::SetMaxHealth(int stageIndex) {
    float s = static_cast<float>(stageIndex);
    // With multipliers 50 and 20, stage 10 gives 500 + 20 = 520.
    MaxHealth = PerStageHpMultiplier * s + PerStageSecondHpMultiplier * s * s / 100.f;
    CurrentHealth = MaxHealth;
}

void EnemyBoss::Move(glm::vec3 waypointPos) {
    Enemy::Move(waypointPos);
    MoveTween = StraightStep(waypointPos);
}

void EnemyBoss::StepCompleted() {
    const int last = WaypointCount() - 1;
    if (currentWaypoint >= last) {
        FinishPath();
        return;
    }
    ++currentWaypoint;
    // The last waypoint is where the boss stands to strike: reached exactly.
    glm::vec3 next = WaypointPosition(currentWaypoint);
    Move(currentWaypoint == last ? next : CalcCheckPointOffsetPos(next));
}

}  // namespace velmora

/*
 * Walks each step in a straight line and passes the last waypoint's index to ContinueWalk.
 */
#include "enemies/EnemyRunner.h"

namespace velmora {

void EnemyRunner::Move(glm::vec3 waypointPos) {
    Enemy::Move(waypointPos);
    MoveTween = StraightStep(waypointPos);
}

void EnemyRunner::StepCompleted() {
    ContinueWalk(WaypointCount() - 1);
}

}  // namespace velmora

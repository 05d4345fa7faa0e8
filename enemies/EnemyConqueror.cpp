#include "enemies/EnemyConqueror.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace velmora {

void EnemyConqueror::SetMaxHealth(int stageIndex) {
    Enemy::SetMaxHealth(stageIndex);
    // Integer arithmetic, the division truncating, in 64 bits; past a billion the
    // square term alone is beyond the int range.
    int64_t s = stageIndex;
    int64_t health = s > 1000000000 || s < -1000000000 ? INT_MAX : 5 * s + (5 * s * s) / 100;
    towerMaxHealth = static_cast<float>(std::clamp<int64_t>(health, INT_MIN, INT_MAX));
}

void EnemyConqueror::Move(glm::vec3 waypointPos) {
    Enemy::Move(waypointPos);
    MoveTween = StraightStep(waypointPos);
}

void EnemyConqueror::StepCompleted() {
    if (currentWaypoint >= WaypointCount() - 1) {
        SetRunning(false);  // at the tower: it waits there, it does not attack
        return;
    }
    ++currentWaypoint;
    Move(CalcCheckPointOffsetPos(WaypointPosition(currentWaypoint)));
}

void EnemyConqueror::SetMaxHealthToTower() {
    MaxHealth = towerMaxHealth;
    CurrentHealth = towerMaxHealth;
}

void EnemyConqueror::SetHealthBarAboveTower(glm::vec3 aboveTowerPos) {
    SetHealthBar();
    PlaceHealthBar(aboveTowerPos);
}

}  // namespace velmora

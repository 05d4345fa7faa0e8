#pragma once
// The stage's boss: a sturdier walker whose health grows with the square of the
// stage. It reaches its last waypoint exactly, then attacks like a runner.
#include "enemies/Enemy.h"

namespace velmora {

class EnemyBoss : public Enemy {
public:
    // PerStageHpMultiplier x s + PerStageSecondHpMultiplier x s x s / 100.
    void SetMaxHealth(int stageIndex) override;
    void Move(glm::vec3 waypointPos) override;

protected:
    void StepCompleted() override;
};

}  // namespace velmora

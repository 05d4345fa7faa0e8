#pragma once
// The plain walker: straight steps along its whole path, then attacks the
// crystal's barrier in the base rhythm.
#include "enemies/Enemy.h"

namespace velmora {

class EnemyRunner : public Enemy {
public:
    void Move(glm::vec3 waypointPos) override;

protected:
    void StepCompleted() override;
};

}  // namespace velmora

#pragma once
// Walks its path to the enemy tower and stops there; entering the tower's
// trigger is what makes it act (EnemyTower). While it holds the tower its health
// is the tower's, and its health bar hangs above the tower. If the tower cannot
// be taken it stands at the end of its path until killed.
#include <glm/vec3.hpp>

#include "enemies/Enemy.h"

namespace velmora {

class EnemyConqueror : public Enemy {
public:
    // Its health while it holds the tower: 5 x s + (5 x s x s) / 100, in integers.
    float towerMaxHealth = 0.f;

    // The base rule for walking, then the tower's health for the stage.
    void SetMaxHealth(int stageIndex) override;
    void Move(glm::vec3 waypointPos) override;
    void SetMaxHealthToTower();
    // Shows the health bar, placed at the screen point of `aboveTowerPos`.
    void SetHealthBarAboveTower(glm::vec3 aboveTowerPos);

protected:
    void StepCompleted() override;
};

}  // namespace velmora

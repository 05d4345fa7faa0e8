#pragma once
// Hops along its path, one jump per waypoint, stops one waypoint short and then
// leaps onto the crystal: the blast damages the player once and flashes the
// shield. It stays where it landed, alive and counted, until a spell kills it.
//
// Template: as every enemy, plus `impactTemplate`, the blast effect.
#include "enemies/Enemy.h"
#include "engine/scene/Template.h"

namespace velmora {

class EnemyExploder : public Enemy {
public:
    static constexpr float JUMP_HEIGHT = 5.f;
    static constexpr float HOP_DELAY = 0.5f;
    static constexpr float BLAST_LIFETIME = 2.f;

    engine::Template impactTemplate;

    void Move(glm::vec3 waypointPos) override;
    // Waits out the rest of the attack interval, then the leap and the blast.
    void Attack() override;

    bool HasLanded() const { return landed; }

protected:
    void StepCompleted() override;

private:
    void Land();
    bool landed = false;
};

}  // namespace velmora

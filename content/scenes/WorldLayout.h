#pragma once
// The ground plan both environments share and the gameplay scene's spawn paths
// follow: where the hub crystal and the enemy tower stand, the roads the
// enemies march along, and the shape of the land around them. The crystal
// stands at the origin; the enemies come from +z toward it, and the gameplay
// camera looks at them over the crystal from -z.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/meshes/HeightField.h"

namespace velmora {

struct SpawnPathPlan {
    std::vector<glm::vec2> Waypoints;  // x, z, in walking order
};

class WorldLayout {
public:
    static constexpr glm::vec3 CRYSTAL_POSITION{0.f, 0.f, 0.f};
    // Radius of the flat ground around the crystal.
    static constexpr float PLATEAU_RADIUS = 9.f;
    // Half the width of a road; enemies spread 1.5 units around each waypoint.
    static constexpr float ROAD_HALF_WIDTH = 3.5f;
    static constexpr glm::vec2 TOWER_POSITION{24.f, 34.f};
    // The terrain's grid.
    static constexpr int TERRAIN_ROWS = 66;
    static constexpr int TERRAIN_COLUMNS = 66;
    static constexpr float TERRAIN_CELL = 2.f;
    static constexpr glm::vec2 TERRAIN_ORIGIN{-65.f, -35.f};

    // The ordinary spawn paths in scene order: 0 left road, 1 middle road (the
    // boss's), 2 right road. Each ends before the barrier.
    static std::vector<SpawnPathPlan> OrdinaryPaths();
    // The conquerors' paths, each ending inside the enemy tower.
    static std::vector<SpawnPathPlan> ConquerorPaths();

    // The land: low hills, the crystal's plateau and the roads cut level into it.
    // `hilliness` scales the hills (the night valley is a little steeper).
    static HeightField BuildTerrain(float hilliness = 1.f);
    // Distance in x, z from `point` to the nearest road (ordinary or conqueror).
    static float DistanceToRoad(glm::vec2 point);
    // A waypoint lifted onto the ground.
    static glm::vec3 OnGround(const HeightField& field, glm::vec2 point);
};

}  // namespace velmora

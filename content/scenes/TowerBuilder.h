#pragma once
// Builds the environment's enemy tower at the end of the conquerors' roads:
//   EnemyTower   the tower's component, its sound, a trigger round its foot and
//                a solid body that spells strike (layer "Building")
//     NeutralTower, CapturedTower   the two looks (the second hidden, and the ruin)
//     Smoke, LightBeam              its effects
//     ProjectileStartPos            where the battery fires from
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace velmora {

class ContentMaterials;
class EnemyTemplates;
class HeightField;

struct TowerSettings {
    float Height = 13.f;
    float Radius = 2.2f;
    float TriggerRadius = 3.5f;  // the conquerors' last waypoint is spread 1.5 round its centre
    glm::vec4 StoneColor;
    glm::vec4 RoofColor;
};

class TowerBuilder {
public:
    static engine::GameObject* Build(engine::World& world, const HeightField& ground,
                                     const TowerSettings& settings, const ContentMaterials& materials,
                                     const EnemyTemplates& effects);
};

}  // namespace velmora

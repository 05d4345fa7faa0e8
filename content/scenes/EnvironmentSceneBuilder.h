#pragma once
// The two environment scenes loaded on top of the gameplay scene: the day
// valley (build index 1) and the same valley at night (2). Each holds the
// terrain (layer "Terrain", a height-field collider with the roads cut level),
// foliage, the hub crystal with its barrier, the enemy tower and its lights.
#include <memory>

#include <glm/vec4.hpp>

#include "content/scenes/CrystalBuilder.h"
#include "content/scenes/TowerBuilder.h"

namespace engine {
class World;
class Scene;
}  // namespace engine

namespace velmora {

class ContentMaterials;
class EnemyTemplates;

struct EnvironmentSettings {
    const char* Name;
    glm::vec4 Grass;
    glm::vec4 GrassDark;
    glm::vec4 Path;
    glm::vec4 Leaves;
    glm::vec4 SunColor;
    float SunIntensity;
    glm::vec4 Sky{0.55f, 0.75f, 0.95f, 1.f};  // the main camera's clear colour
    float Hilliness = 1.f;
    int Trees = 60;
    int Bushes = 50;
    int Rocks = 35;
    bool Lanterns = false;  // lit posts along the roads at night
    bool Fireflies = false;
    unsigned Seed = 1;  // of the foliage's placement (fixed: the scene is the same every run)
    CrystalSettings Crystal;
    TowerSettings Tower;

    static EnvironmentSettings Day();
    static EnvironmentSettings Night();
};

class EnvironmentSceneBuilder {
public:
    static void Build(engine::World& world, engine::Scene& scene, const EnvironmentSettings& settings,
                      const ContentMaterials& materials, const EnemyTemplates& effects);
};

}  // namespace velmora

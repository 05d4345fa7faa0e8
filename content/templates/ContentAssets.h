#pragma once
// The templates and materials of one world, made once and shared by its scenes
// (GameContent makes them when it registers the scenes).
#include <memory>

#include "content/ContentMaterials.h"
#include "content/templates/EnemyTemplates.h"
#include "content/templates/ProjectileTemplates.h"

namespace velmora {

struct ContentAssets {
    ContentAssets();
    std::shared_ptr<ContentMaterials> Materials;
    EnemyTemplates Enemies;
    ProjectileTemplates Projectiles;
};

}  // namespace velmora

#pragma once
// Everything an editor would hold, registered with a world: the gameplay scene,
// the day and night environments, the templates they use and the assets loaded
// by path. Call once per world, before the first scene loads.
#include <memory>

#include "content/scenes/GameplaySceneBuilder.h"
#include "content/templates/ContentAssets.h"
#include "core/GameScenes.h"

namespace engine {
class World;
class KeyValueStore;
}  // namespace engine

namespace velmora {

class GameContent {
public:
    // The scenes' names and build indices (GameScenes, which the flow loads by).
    static constexpr const char* GAMEPLAY_SCENE = GameScenes::GAMEPLAY_SCENE;
    static constexpr const char* DAY_SCENE = GameScenes::DAY_SCENE;
    static constexpr const char* NIGHT_SCENE = GameScenes::NIGHT_SCENE;
    static constexpr const char* DISSOLVE_MATERIAL_PATH = "Materials/CreatureDissolveMat";
    static constexpr const char* DISAPPEAR_EFFECT_PATH = "Materials/DisappearingParticleSystem";

    // Registers the three scenes with the world (the gameplay scene binds `store`
    // for its services) and the assets loaded by path. Returns the assets, which
    // the scene builders keep alive.
    static std::shared_ptr<const ContentAssets> Register(engine::World& world, engine::KeyValueStore& store,
                                                         const GameplaySceneSettings& gameplay = {});
};

}  // namespace velmora

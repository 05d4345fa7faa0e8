/*
 * Fills the sprite registry and the path-keyed resources, then gives the world's scene manager one
 * builder callback per scene. Building itself happens inside the callbacks, on the world and scene
 * they are handed. All three capture the same assets pointer, so the scenes draw on one set of
 * materials, which lives at least as long as any of the callbacks.
 */
#include "content/GameContent.h"

#include "content/scenes/EnvironmentSceneBuilder.h"
#include "content/scenes/GameplaySceneBuilder.h"
#include "content/templates/EffectTemplates.h"
#include "content/ui/InterfaceSprites.h"
#include "core/Resources.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace velmora {

std::shared_ptr<const ContentAssets> GameContent::Register(engine::World& world, engine::KeyValueStore& store,
                                                           const GameplaySceneSettings& gameplay) {
    auto assets = std::make_shared<const ContentAssets>();
    InterfaceSprites::Register(engine::SpriteRegistry::Default());

    Resources::AddMaterial(DISSOLVE_MATERIAL_PATH, assets->Materials->CreatureDissolve);
    Resources::AddTemplate(
        DISAPPEAR_EFFECT_PATH,
        EffectTemplates::Particles(EffectTemplates::DisappearingSmoke(), assets->Materials->Particle));

    engine::SceneManager& scenes = world.GetScenes();
    // The callback copies only this pointer, so the store must outlive every later load of the
    // gameplay scene.
    engine::KeyValueStore* savedStore = &store;
    // The settings are captured by value because the default argument is a temporary that is gone
    // once Register returns.
    scenes.Register(GAMEPLAY_SCENE, GameScenes::GAMEPLAY_BUILD_INDEX,
                    [assets, savedStore, gameplay](engine::World& w, engine::Scene& s) {
                        GameplaySceneBuilder::Build(w, s, *savedStore, *assets, gameplay);
                    });
    scenes.Register(DAY_SCENE, GameScenes::DAY_BUILD_INDEX, [assets](engine::World& w, engine::Scene& s) {
        EnvironmentSceneBuilder::Build(w, s, EnvironmentSettings::Day(), *assets->Materials, assets->Enemies);
    });
    scenes.Register(NIGHT_SCENE, GameScenes::NIGHT_BUILD_INDEX, [assets](engine::World& w, engine::Scene& s) {
        EnvironmentSceneBuilder::Build(w, s, EnvironmentSettings::Night(), *assets->Materials,
                                       assets->Enemies);
    });
    return assets;
}

}  // namespace velmora

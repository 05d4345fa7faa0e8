#pragma once
// The gameplay scene, "GameplayScene": the scene's service container, the
// cameras, the game controller, the pool holder, the wave manager with its
// spawn paths and races, the sunlight, and the whole interface (GameplayUIBuilder).
//
// Roots, in order:
//   GameController       GameController, FrameLimiter
//   Ads                  AdsController, AdMobController (the scene's services hold the
//                        video ad network, HouseVideoAdNetwork, whose ads draw on "HouseAd")
//   Cameras              MainCameraHolder > "Main Camera" (tag "MainCamera", CameraScript)
//   UI3DCamera           draws the "OverUI" layer over the interface
//   PoolObjectsHolder    parent of every pooled object
//   EnemyManager         SpawnPaths (0 left, 1 middle and the boss's, 2 right,
//                        3 the conquerors' group), Runners, Shooters, Bosses, Conquerors
//   SunlightParticles    shown in the day only
//   AudioController      music and sounds
//   UI                   the canvas, with the UIHolder
//   CollisionPredictorTarget, FireballDecal, MagicSpearShotPreviewParticles (hidden)
// The interface's canvases draw with the main camera ("screen space - camera"),
// so the UI3DCamera and the presentation's effects camera draw over them.
#include <memory>

namespace engine {
class World;
class Scene;
class KeyValueStore;
}  // namespace engine

namespace velmora {

struct ContentAssets;

struct GameplaySceneSettings {
    // The gameplay camera's pose (the holder's): behind the crystal, looking up the valley.
    float CameraHeight = 9.5f;
    float CameraDistance = 10.5f;
    float CameraPitch = 28.f;
    int FrameRate = 60;
    float NextWaveDelay = 5.f;
    int CreatureOnScreenSpawnLimit = 25;
    float RunnerSpawnInterval = 0.5f;
    float ShooterSpawnInterval = 0.7f;
    float BossSpawnInterval = 2.f;
    float ConquerorSpawnInterval = 3.f;
    int BaseGoldPerStage = 70;
    // The development keys (G gold, D damage, M skin, W win): off in the game players run.
    bool DevelopmentKeys = false;
};

class GameplaySceneBuilder {
public:
    static void Build(engine::World& world, engine::Scene& scene, engine::KeyValueStore& store,
                      const ContentAssets& assets, const GameplaySceneSettings& settings = {});
};

}  // namespace velmora

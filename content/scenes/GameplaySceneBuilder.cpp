/*
 * Assembles the playable scene in one pass, from the service container to the last touch-area
 * adjustment. Each step stores what it made in the GameController or the UIHolder, and later steps
 * pick it up from there, so the order of calls in Build matters. The cameras come before the
 * interface, because the look joystick copies the camera holder's pose. The interface comes before
 * the enemy manager, which looks up the health bar layer inside it. The closing passes walk the
 * scene's root objects and so have to follow the builders that add roots.
 */
#include "content/scenes/GameplaySceneBuilder.h"

#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "ads/AdMobController.h"
#include "ads/AdsController.h"
#include "ads/HouseVideoAdNetwork.h"
#include "content/ProjectInstaller.h"
#include "content/audio/AudioSetup.h"
#include "content/meshes/Palette.h"
#include "content/meshes/Shapes.h"
#include "content/scenes/GameplayUIBuilder.h"
#include "content/scenes/HouseAdBuilder.h"
#include "content/scenes/LootSceneBuilder.h"
#include "content/scenes/WorldLayout.h"
#include "content/templates/ContentAssets.h"
#include "content/templates/EffectTemplates.h"
#include "content/ui/PresentationBuilder.h"
#include "content/widgets/UIBuilder.h"
#include "core/CameraScript.h"
#include "enemies/EnemyManager.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "flow/AudioController.h"
#include "flow/FrameLimiter.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "menus/SkinMenuController.h"
#include "menus/UpgradeMenuController.h"
#include "spells/CameraRotationController.h"

namespace velmora {

namespace {

// The scene's services: the game's bindings plus what the program already runs.
void InstallServices(engine::World& world, engine::Scene& scene, engine::KeyValueStore& store) {
    // The container is filled completely before the world or the scene sees it. The world, the
    // store and the tween manager are bound as existing instances: they belong to the running
    // program, and the scene only refers to them.
    auto container = std::make_unique<engine::Container>();
    ProjectInstaller::InstallBindings(*container);
    container->BindInstance<engine::World>(world);
    container->BindInstance<engine::KeyValueStore>(store);
    container->BindInstance<engine::TweenManager>(world.GetTweens());
    // Our own video ad network, with its overlay.
    container->BindSingle<HouseVideoAdNetwork>();
    // Resolved at once because the overlay builder has to be set on the object itself. That same
    // object is then bound as IVideoAdNetwork, so code asking for the interface gets the network
    // that knows how to build its overlay.
    auto& adNetwork = container->Resolve<HouseVideoAdNetwork>();
    adNetwork.BuildOverlay = HouseAdBuilder::Build;
    container->BindInstance<IVideoAdNetwork>(adNetwork);
    // The world takes a plain pointer and the scene takes ownership. The pointer has to be read
    // first, since the move leaves the local unique_ptr null; the container itself stays at the
    // same address, so the world's pointer remains good for as long as the scene keeps it.
    world.SetSceneContainer(container.get());
    scene.SetContainer(std::move(container));
}

// Makes the gameplay camera under a holder and the separate camera for objects over the interface.
// The holder carries the pose and the camera below it keeps a neutral local one, so turning the
// view means turning the holder. Returns the "Cameras" root, which does not contain the
// UI3DCamera.
engine::GameObject* BuildCameras(engine::World& world, GameController& controller,
                                 const GameplaySceneSettings& settings) {
    engine::GameObject* cameras = world.CreateGameObject("Cameras");
    engine::GameObject* holder = world.CreateGameObject("MainCameraHolder", &cameras->GetTransform());
    // With the default settings the holder stands 9.5 above the crystal's position and 10.5 behind
    // it, towards negative z.
    holder->GetTransform().SetLocalPosition(WorldLayout::CRYSTAL_POSITION +
                                            glm::vec3(0.f, settings.CameraHeight, -settings.CameraDistance));
    holder->GetTransform().SetLocalEulerAngles({settings.CameraPitch, 0.f, 0.f});
    // HudBuilder::LookJoystick reads this field while the interface is built; left unset, the
    // joystick would have no camera to turn.
    controller.MainCameraHolder = holder;

    engine::GameObject* main = world.CreateGameObject("Main Camera", &holder->GetTransform());
    main->SetTag("MainCamera");
    auto* camera = main->AddComponent<engine::Camera>();
    // The OverUI layer is left to the UI3DCamera alone, otherwise its objects could be drawn a
    // second time by this camera, under the interface.
    camera->CullingMask = engine::Layers::ALL & ~engine::Layers::Bit(engine::Layers::OverUI) &
                          ~engine::Layers::Bit(engine::Layers::UI);
    camera->FarClip = 400.f;
    camera->BackgroundColor = {0.55f, 0.75f, 0.95f, 1.f};
    camera->ClearFlags = engine::CameraClearFlagsEnum::SolidColor;
    main->AddComponent<CameraScript>();

    // The 3D objects shown over the interface (summary chests, stage-start
    // previews) stand before this camera, far from the valley.
    engine::GameObject* overUI = world.CreateGameObject("UI3DCamera");
    overUI->GetTransform().SetLocalPosition({0.f, 500.f, 0.f});
    auto* uiCamera = overUI->AddComponent<engine::Camera>();
    uiCamera->CullingMask = engine::Layers::Bit(engine::Layers::OverUI);
    // Clearing just the depth keeps the picture already drawn, while the valley's depth values can
    // no longer hide the objects shown here. The Depth of 1 below places this camera after the
    // main one, which keeps its default.
    uiCamera->ClearFlags = engine::CameraClearFlagsEnum::DepthOnly;
    uiCamera->Depth = 1.f;
    uiCamera->NearClip = 0.1f;
    uiCamera->FarClip = 60.f;
    controller.UI3DCamera = uiCamera;
    return cameras;
}

// Makes one path node with a child per waypoint, in the order of the plan: Waypoint0, Waypoint1
// and so on. An empty plan gives a node without children, left where its parent is.
engine::GameObject* BuildPath(engine::World& world, engine::Transform& parent, const std::string& name,
                              const SpawnPathPlan& plan, const HeightField& ground,
                              std::shared_ptr<const engine::Mesh> marker,
                              std::shared_ptr<engine::Material> look) {
    // The path's node stands where its road begins, looking down it: a new enemy
    // is made at the node, so it first shows up there and not at the origin,
    // where the crystal stands.
    engine::GameObject* path = world.CreateGameObject(name, &parent);
    if (!plan.Waypoints.empty()) {
        glm::vec3 start = WorldLayout::OnGround(ground, plan.Waypoints.front());
        // The identity rotation (w comes first) stays when there is a single waypoint or when the
        // first two coincide, since normalizing a zero-length vector would give NaN. Otherwise the
        // plan's second coordinate becomes z: from (0, 40) to (0, 10) the difference is (0, -30),
        // and the node looks along (0, 0, -1).
        glm::quat facing(1.f, 0.f, 0.f, 0.f);
        if (plan.Waypoints.size() > 1) {
            glm::vec2 along = plan.Waypoints[1] - plan.Waypoints[0];
            if (glm::length(along) > 1e-4f)
                facing = glm::quatLookAtLH(glm::normalize(glm::vec3(along.x, 0.f, along.y)), {0.f, 1.f, 0.f});
        }
        path->GetTransform().SetPositionAndRotation(start, facing);
    }
    for (size_t i = 0; i < plan.Waypoints.size(); ++i) {
        engine::GameObject* point =
            world.CreateGameObject("Waypoint" + std::to_string(i), &path->GetTransform());
        // A world position, because the parent node has already been moved and turned; the same
        // numbers set as a local position would be shifted and rotated by it.
        point->GetTransform().SetPosition(WorldLayout::OnGround(ground, plan.Waypoints[i]));
        // Markers an editor would show; the wave manager switches them off.
        auto* renderer = point->AddComponent<engine::MeshRenderer>();
        renderer->Mesh = marker;
        renderer->SetSharedMaterial(look);
    }
    return path;
}

// Creates the enemy manager with its paths, the parents for the spawned creatures, the race lists
// and the timing values. It needs the finished interface, since the health bars' parent is looked
// up there.
void BuildEnemyManager(engine::World& world, GameController& controller, UIHolder& ui,
                       const ContentAssets& assets, const GameplaySceneSettings& settings) {
    engine::GameObject* root = world.CreateGameObject("EnemyManager");
    auto* manager = root->AddComponent<EnemyManager>();
    controller.EnemyManager = manager;
    manager->gameController = &controller;

    engine::GameObject* paths = world.CreateGameObject("SpawnPaths", &root->GetTransform());
    // Built once and used for both groups of paths, so their waypoints are set on the same ground.
    // It is needed only while the waypoints are placed and goes away with this function.
    HeightField ground = WorldLayout::BuildTerrain();
    auto marker = Shapes::Cone(0.3f, 0.8f, 4, palette::CLOTH_RED);
    int index = 0;
    for (const SpawnPathPlan& plan : WorldLayout::OrdinaryPaths())
        BuildPath(world, paths->GetTransform(), "SpawnPath" + std::to_string(index++), plan, ground, marker,
                  assets.Materials->Lit);
    // Added after the ordinary paths, so it becomes the last child of SpawnPaths (index 3 when
    // there are three ordinary ones). Creating it earlier would shift the child indices of the
    // ordinary paths.
    engine::GameObject* conquerors = world.CreateGameObject("ConquerorPaths", &paths->GetTransform());
    index = 0;
    for (const SpawnPathPlan& plan : WorldLayout::ConquerorPaths())
        BuildPath(world, conquerors->GetTransform(), "ConquerorPath" + std::to_string(index++), plan, ground,
                  marker, assets.Materials->Lit);
    manager->spawnsParent = paths;

    manager->runnersRoot = world.CreateGameObject("Runners", &root->GetTransform());
    manager->shootersRoot = world.CreateGameObject("Shooters", &root->GetTransform());
    manager->bossesRoot = world.CreateGameObject("Bosses", &root->GetTransform());
    manager->conquerorsRoot = world.CreateGameObject("Conquerors", &root->GetTransform());
    manager->runnerRacesToSpawn = assets.Enemies.RunnerRaces();
    manager->shooterRacesToSpawn = assets.Enemies.ShooterRaces();
    manager->bossRacesToSpawn = assets.Enemies.BossRaces();
    manager->conquerorRacesToSpawn = assets.Enemies.ConquerorRaces();

    manager->NextWaveDelay = settings.NextWaveDelay;
    manager->CreatureOnScreenSpawnLimit = settings.CreatureOnScreenSpawnLimit;
    manager->RunnerSpawnInterval = settings.RunnerSpawnInterval;
    manager->ShooterSpawnInterval = settings.ShooterSpawnInterval;
    manager->BossSpawnInterval = settings.BossSpawnInterval;
    manager->ConquerorSpawnInterval = settings.ConquerorSpawnInterval;
    manager->baseGoldPerStage = settings.BaseGoldPerStage;
    // Found by the name GameplayUIBuilder gives it. If that name changes, nothing is reported here
    // and healthBarsCanvas simply stays unset.
    if (engine::GameObject* canvas = ui.GetGameObject().FindInDescendants("HealthBars"))
        manager->healthBarsCanvas = canvas;
    manager->healthBarTemplate = EnemyTemplates::HealthBar();
    manager->hitMaterial = assets.Materials->HitFlash;
}

// The scene objects the spells show on the ground: the fireball's landing
// marker, its scorch mark and the spear's aiming preview (all hidden until used).
void BuildSpellMarkers(engine::World& world, UIHolder& ui, const ContentAssets& assets) {
    // Each object here is set up first and switched off last, and the UIHolder keeps the reference
    // through which it can be shown again.
    engine::GameObject* target = world.CreateGameObject("CollisionPredictorTarget");
    auto* ring = target->AddComponent<engine::MeshRenderer>();
    ring->Mesh = Shapes::Cylinder(1.2f, 0.05f, 16, {1.f, 0.5f, 0.2f, 0.6f});
    ring->SetSharedMaterial(assets.Materials->Glow);
    target->SetActive(false);
    ui.CollisionPredictorTarget = target;

    engine::GameObject* decal = world.CreateGameObject("FireballDecal");
    auto* scorch = decal->AddComponent<engine::DecalProjector>();
    scorch->Texture = "Decals/Scorch";
    scorch->Size = {4.f, 4.f};
    scorch->Color = {0.1f, 0.08f, 0.06f, 0.85f};
    decal->SetActive(false);
    ui.FireballDecal = decal;

    engine::GameObject* preview = world.CreateGameObject("MagicSpearShotPreviewParticles");
    ui.MagicSpearShotPreviewParticles =
        EffectTemplates::AddParticles(*preview, EffectTemplates::SpearPreview(), assets.Materials->Particle);
    preview->SetActive(false);
}

// The scene's interface draws with the main camera, so the cameras after it (the
// 3D previews, chests and cards, the sparkles) draw over it. A canvas that chose
// otherwise (the chest result box, an overlay over those) keeps its choice.
void DrawInterfaceWithMainCamera(engine::Scene& scene, engine::GameObject* cameras) {
    // The camera is looked up by name below the "Cameras" root. Without it the canvases keep their
    // overlay mode.
    engine::GameObject* main = cameras->FindInDescendants("Main Camera");
    engine::Camera* camera = main ? main->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    // Only canvases sitting directly on a root object are considered, not ones nested further
    // down, and a canvas created after this call is not converted.
    for (engine::GameObject* root : scene.GetRootGameObjects())
        if (auto* canvas = root->GetComponent<engine::Canvas>();
            canvas && canvas->RenderMode == engine::CanvasRenderModeEnum::ScreenSpaceOverlay) {
            canvas->RenderMode = engine::CanvasRenderModeEnum::ScreenSpaceCamera;
            canvas->WorldCamera = camera;
        }
}

}  // namespace

void GameplaySceneBuilder::Build(engine::World& world, engine::Scene& scene, engine::KeyValueStore& store,
                                 const ContentAssets& assets, const GameplaySceneSettings& settings) {
    // Comes first so that the container is in place before the first component of the scene is
    // added.
    InstallServices(world, scene, store);

    engine::GameObject* flow = world.CreateGameObject("GameController");
    auto* controller = flow->AddComponent<GameController>();
    controller->DevelopmentShortcuts = settings.DevelopmentKeys;
    flow->AddComponent<FrameLimiter>()->FrameRate = settings.FrameRate;

    engine::GameObject* ads = world.CreateGameObject("Ads");
    controller->AdController = ads->AddComponent<AdsController>();
    controller->AdMobController = ads->AddComponent<AdMobController>();

    engine::GameObject* cameras = BuildCameras(world, *controller, settings);
    controller->PoolObjectsHolder = world.CreateGameObject("PoolObjectsHolder");

    // Stored before the interface is built; its own link to the UIHolder has to wait until the
    // holder exists, a few lines below.
    controller->AudioController = AudioSetup::Build(world);

    UIHolder* ui = GameplayUIBuilder::Build(world, *controller, assets);
    controller->UI = ui;
    controller->AudioController->UI = ui;
    ui->Cameras = cameras;
    // The ad controllers were made earlier, but the menus exist only once the interface is built,
    // so the two are joined here. A menu that is absent is skipped.
    if (UpgradeMenuController* menu = controller->UpgradeMenuController.Get())
        menu->Ads = controller->AdController;
    if (SkinMenuController* menu = controller->SkinMenuController.Get())
        menu->AdMob = controller->AdMobController;

    BuildEnemyManager(world, *controller, *ui, assets, settings);
    PresentationBuilder::Build(world, *controller, *ui, assets);

    engine::GameObject* sunlight = world.CreateGameObject("SunlightParticles");
    sunlight->GetTransform().SetLocalPosition({0.f, 10.f, 25.f});
    engine::ParticleSystem* motes = EffectTemplates::AddParticles(*sunlight, EffectTemplates::SunlightMotes(),
                                                                  assets.Materials->Particle);
    controller->SunlightParticles = sunlight;
    // The look joystick fades the light with the view's pitch.
    if (CameraRotationController* look = controller->CameraRotation.Get()) look->Sunlight = motes;

    BuildSpellMarkers(world, *ui, assets);
    LootSceneBuilder::Build(world, *controller, *ui, assets);
    // Runs after the presentation and loot builders, so that overlay canvases they may add at the
    // root are switched over too.
    DrawInterfaceWithMainCamera(scene, cameras);
    // The last pass over the roots: a control added later is not reached by it.
    for (engine::GameObject* root : scene.GetRootGameObjects())
        UIBuilder::GrowTouchTargets(*root);
}

}  // namespace velmora

// The gameplay scene as the flow, the spawner and the pool expect it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/scenes/WorldLayout.h"
#include "core/GameEventBus.h"
#include "core/IPoolable.h"
#include "core/ObjectPool.h"
#include "core/Resources.h"
#include "crystal/CrystalController.h"
#include "enemies/EnemyManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameController.h"
#include "flow/LoadingScreenScript.h"
#include "flow/UIHolder.h"
#include "profile/PlayerService.h"
#include "tests/content/ContentWorld.h"

namespace velmora::testing {
namespace {

TEST(GameplayScene, OwnsAContainerWithTheGamesServicesAndTheRunTimeInstances) {
    // Here nullptr stands where the environment tests pass a scene name; what is checked below
    // comes from the gameplay side alone.
    ContentWorld content(nullptr);
    engine::Container& services = content.Services();
    // Addresses are compared, here and in the next lines, because an equal copy would not do:
    // services have to act on the very world, store and tweens that the game runs on.
    EXPECT_EQ(content.world.GetSceneContainer(), &services);
    EXPECT_EQ(&services.Resolve<engine::World>(), &content.world);
    EXPECT_EQ(&services.Resolve<engine::KeyValueStore>(), &content.store);
    EXPECT_EQ(&services.Resolve<engine::TweenManager>(), &content.world.GetTweens());
    EXPECT_NE(services.TryResolve<PlayerService>(), nullptr);
    EXPECT_NE(services.TryResolve<GameEventBus>(), nullptr);
    EXPECT_NE(services.TryResolve<ObjectPool>(), nullptr);
}

TEST(GameplayScene, CamerasSplitTheLayers) {
    ContentWorld content(nullptr);
    // One frame runs first, so the cameras are looked up in a scene that has started.
    content.world.Tick(1.f / 60.f);
    engine::Camera* main = engine::Camera::Main(content.world);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetGameObject().Name(), "Main Camera");
    // Terrain belongs to the main camera and OverUI to the 3D UI camera. A layer seen by both
    // would be drawn twice.
    EXPECT_FALSE(main->SeesLayer(engine::Layers::OverUI));
    EXPECT_TRUE(main->SeesLayer(engine::Layers::Terrain));
    GameController& controller = *content.Find("GameController")->GetComponent<GameController>();
    // The chain is Cameras, then MainCameraHolder, then the camera itself. The flow can therefore
    // pose the view by moving the holder, as the framing test at the end does.
    EXPECT_EQ(main->GetTransform().Parent(), &controller.MainCameraHolder->GetTransform());
    EXPECT_EQ(controller.MainCameraHolder->GetTransform().Parent(), &controller.UI->Cameras->GetTransform());
    ASSERT_TRUE(controller.UI3DCamera);
    EXPECT_TRUE(controller.UI3DCamera->SeesLayer(engine::Layers::OverUI));
    EXPECT_FALSE(controller.UI3DCamera->SeesLayer(engine::Layers::Terrain));
    EXPECT_GT(controller.UI3DCamera->Depth, main->Depth);
}

TEST(GameplayScene, UIHolderIsFilledForTheFlow) {
    ContentWorld content(nullptr);
    GameController& controller = *content.Find("GameController")->GetComponent<GameController>();
    UIHolder& ui = *controller.UI;
    EXPECT_TRUE(ui.GoldHolder && ui.CoinIcon && ui.GoldText && ui.WaveText && ui.InstructionText);
    EXPECT_TRUE(ui.CrystalIcon && ui.Joystick && ui.HealthBar && ui.ManaBarHolder && ui.ManaBar &&
                ui.ManaBall);
    // Four skill slots, each needing its two selects, its cooldown and its lock. The index is
    // printed so that a failure names the slot.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(ui.SkillSelects[i] && ui.SkillSelects2[i] && ui.SkillCooldowns[i] && ui.SkillLocks[i])
            << i;
    EXPECT_EQ(ui.ChestSlots.size(), 3u);
    EXPECT_TRUE(ui.PauseOverlay && ui.PauseButton && ui.LoadingScreen && ui.LoadingScreen->ProgressBar);
    EXPECT_TRUE(ui.MainMenu && ui.ChangeSceneButtonGO && ui.NewGameText && ui.Cameras && ui.InGameUI);
    EXPECT_EQ(ui.ChangeSceneButtonGO->GetTransform().ChildCount(), 2);
    EXPECT_TRUE(ui.StageHolder && ui.StageNumberHolder && ui.MagicSpearShotPreviewParticles);
    for (const engine::Template& digit : ui.StageNumbers)
        EXPECT_TRUE(digit);
    EXPECT_TRUE(ui.SoundToggle && ui.MusicToggle && ui.MainMenuSoundToggle && ui.MainMenuMusicToggle);
    EXPECT_TRUE(ui.MainMenuAdsToggle && ui.CollisionPredictorTarget && ui.FireballDecal &&
                ui.VictoryRestartButton);
    // Looping over an empty list does nothing and reports nothing, so a list left unfilled would
    // go unnoticed in play.
    EXPECT_FALSE(ui.ActivateOnPause.empty());
    EXPECT_FALSE(ui.DeactivateOnPause.empty());
    EXPECT_FALSE(ui.ActivateOnFirstMenuEnter.empty());
    EXPECT_FALSE(ui.ActivateOnGameStart.empty());
    EXPECT_TRUE(controller.MainCameraHolder && controller.PoolObjectsHolder && controller.SunlightParticles &&
                controller.EnemyManager);
}

TEST(GameplayScene, EveryPooledTemplateBuildsAPoolableBody) {
    ContentWorld content(nullptr);
    UIHolder& ui = *content.Find("GameController")->GetComponent<GameController>()->UI;
    // One template per skin: a skin added without its template, or the reverse, stops the test
    // here.
    ASSERT_EQ(ui.MagicMissileTemplates.size(), static_cast<size_t>(MAGIC_MISSILE_SKIN_COUNT));
    std::set<std::string> names;
    // This is a copy, so appending the other templates leaves the UI holder's own list as it was.
    std::vector<engine::Template> all = ui.MagicMissileTemplates;
    for (const engine::Template* t :
         {&ui.FireballTemplate, &ui.MagicSpearTemplate, &ui.BoltFallTemplate,
          &ui.GroundTraceProjectileTemplate, &ui.CoinTemplate, &ui.ManaBallTemplate})
        all.push_back(*t);
    for (const engine::Template& source : all) {
        ASSERT_TRUE(source);
        // The insertion reports false for a name already in the set, which is how a duplicate
        // shows up.
        EXPECT_TRUE(names.insert(source.Name()).second) << "two templates named " << source.Name();
        // Building through the container, not straight from the template, lets components receive
        // their services as they would in the game.
        engine::GameObject* object = content.Services().Instantiate(source, nullptr);
        ASSERT_NE(object, nullptr);
        EXPECT_NE(object->GetComponent<IPoolable>(), nullptr) << source.Name();
        // The skip comes after the IPoolable check, so this projectile still has to be poolable;
        // it is excused only from the collider and the rigidbody.
        if (source == ui.GroundTraceProjectileTemplate) continue;  // it moves itself, with no body
        EXPECT_NE(object->GetComponent<engine::Collider>(), nullptr) << source.Name();
        EXPECT_NE(object->GetComponent<engine::Rigidbody>(), nullptr) << source.Name();
    }
    // The size check cannot see two skins swapped in the list, so one position in the middle is
    // pinned by name.
    EXPECT_EQ(ui.MagicMissileTemplates[13].Name(), "MagicMissile_Spaz");
    EXPECT_EQ(ui.FireballTemplate.Name(), "Fireball");
}

TEST(GameplayScene, SpawnPathsFollowTheSpawnersPlan) {
    ContentWorld content(nullptr);
    EnemyManager& waves = *content.Find("EnemyManager")->GetComponent<EnemyManager>();
    ASSERT_TRUE(waves.spawnsParent);
    engine::Transform& paths = waves.spawnsParent->GetTransform();
    // The order of the children carries meaning: 0 to 2 are single paths with at least three
    // children each, and 3 is a group of two. Were the group moved to index 0, its two children
    // would fail the check for three.
    ASSERT_EQ(paths.ChildCount(), 4);
    EXPECT_EQ(paths.GetChild(3)->ChildCount(), 2);  // the conquerors' group
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(paths.GetChild(i)->ChildCount(), 3);
    EXPECT_TRUE(waves.runnersRoot && waves.shootersRoot && waves.bossesRoot && waves.conquerorsRoot);
    EXPECT_TRUE(waves.healthBarsCanvas);
    EXPECT_TRUE(waves.healthBarTemplate);
    EXPECT_NE(waves.hitMaterial, nullptr);
    // The spawner has to point back to the same controller object that the scene holds.
    EXPECT_EQ(waves.gameController.Get(), content.Find("GameController")->GetComponent<GameController>());
}

TEST(GameplayScene, AssetsLoadedByPathAreRegistered) {
    ContentWorld content(nullptr);
    // The lookup is static and goes by path alone, so the path must match the registered one
    // exactly. The ContentWorld comes first because setting up the content is what fills the
    // registry.
    std::shared_ptr<engine::Material> dissolve = Resources::LoadMaterial("Materials/CreatureDissolveMat");
    ASSERT_NE(dissolve, nullptr);
    // Shader properties are addressed by string, so a renamed one would be missed only at run
    // time.
    EXPECT_TRUE(dissolve->HasProperty("_DissolveMaskOffset"));
    EXPECT_TRUE(dissolve->HasProperty("_DissolveEdgeColor"));
    engine::Template smoke = Resources::LoadTemplate("Materials/DisappearingParticleSystem");
    ASSERT_TRUE(smoke);
    // Loading yields a template, not an object; building it shows that the recipe itself works.
    engine::GameObject* puff = smoke.Build(content.world, nullptr);
    ASSERT_NE(puff, nullptr);
    EXPECT_NE(puff->GetComponent<engine::ParticleSystem>(), nullptr);
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

// Tells whether a point lands inside the picture, edges included. The depth test comes first
// because a point behind the camera can still project to x and y within the screen. Whether
// something stands in front of the point is not considered.
bool OnScreen(const engine::Camera& camera, glm::vec3 world) {
    glm::vec3 p = camera.WorldToScreenPoint(world);
    return p.z > camera.NearClip && p.x >= 0.f && p.y >= 0.f &&
           p.x <= static_cast<float>(camera.GetWorld().ScreenWidth()) &&
           p.y <= static_cast<float>(camera.GetWorld().ScreenHeight());
}

TEST(GameplayScene, TheCamerasPosesFrameTheCrystalAndTheRoads) {
    // With no argument the world comes with an environment, which this test needs for the hub
    // crystal.
    ContentWorld content;
    content.world.Tick(1.f / 60.f);
    GameController& controller = *content.Find("GameController")->GetComponent<GameController>();
    engine::Camera& camera = *engine::Camera::Main(content.world);
    // The field of view depends on the screen's shape, so it is set from the aspect before any
    // point is projected.
    camera.FieldOfView = GameController::MainCameraFieldOfView(camera.Aspect());
    EXPECT_TRUE(OnScreen(camera, WorldLayout::CRYSTAL_POSITION + glm::vec3(0.f, 1.f, 0.f)));
    // The outermost waypoints are left out: of five, those at 1 and 3 are tested.
    for (const SpawnPathPlan& path : WorldLayout::OrdinaryPaths())
        for (glm::vec2 p : {path.Waypoints[1], path.Waypoints[path.Waypoints.size() - 2]})
            EXPECT_TRUE(OnScreen(camera, {p.x, 0.f, p.y})) << p.x << "," << p.y;
    // A point 8 above the ground, so the upper part of the tower has to fit in the picture as
    // well.
    EXPECT_TRUE(OnScreen(camera, {WorldLayout::TOWER_POSITION.x, 8.f, WorldLayout::TOWER_POSITION.y}));

    // The menu pose: the holder hangs on the crystal's orbit, close to it.
    auto* crystal = content.world.Find("Hub_Crystal")->GetComponent<CrystalController>();
    engine::Transform& holder = controller.MainCameraHolder->GetTransform();
    // The parent has to change first, since the angles and position set next are relative to it.
    holder.SetParent(&crystal->OrbitalCameraHolder->GetTransform(), true);
    holder.SetLocalEulerAngles({0.f, -30.f, 0.f});
    holder.SetLocalPosition({0.f, 0.1f, -0.4f});
    EXPECT_TRUE(OnScreen(camera, WorldLayout::CRYSTAL_POSITION + glm::vec3(0.f, 2.f, 0.f)));
    // The holder's local offset is only about 0.41 long, so most of this distance comes from the
    // orbit's own transform and the camera's place in its holder. The limits catch a change in
    // either.
    float distance = glm::distance(camera.GetTransform().Position(), WorldLayout::CRYSTAL_POSITION);
    EXPECT_GT(distance, 3.f);
    EXPECT_LT(distance, 12.f);
}

}  // namespace
}  // namespace velmora::testing

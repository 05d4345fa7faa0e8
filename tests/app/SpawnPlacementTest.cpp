// Where a new enemy first stands: the real game headless, watched at the start
// of every frame (what the last one drew). An enemy is never seen anywhere but
// on its road, and none stands by the crystal before it could have walked there.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>

#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "content/scenes/WorldLayout.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "flow/GameController.h"

namespace velmora {
namespace {

// The fastest walker needs seconds to cross the valley: a second after it
// appears it is still far up its road.
constexpr float YOUNG_SECONDS = 1.f;

struct Sighting {
    int Enemies = 0;
    int Frames = 0;
    std::string FirstFault;
};

TEST(SpawnPlacement, ANewEnemyFirstShowsUpItsRoadNeverAtTheCrystal) {
    GameApp app(GameAppSettings{.Seed = 5}, std::make_unique<engine::MemoryStore>());
    ASSERT_TRUE(app.Boot());
    Sighting seen;
    std::map<const engine::GameObject*, double> born;  // first seen, game time
    app.World().BeforeFrame.push_back([&](engine::World& world) {
        engine::GameObject* controllerObject = world.Find("GameController");
        if (!controllerObject) return;
        EnemyManager* manager = controllerObject->GetComponent<GameController>()->EnemyManager.Get();
        if (!manager) return;
        ++seen.Frames;
        const double now = world.GetTime().GameTime();
        // Only the enemies that are still there: a new one may reuse a gone one's address.
        std::map<const engine::GameObject*, double> present;
        for (Enemy* enemy : manager->GetGameObject().GetComponentsInChildren<Enemy>()) {
            const engine::GameObject* object = &enemy->GetGameObject();
            auto known = born.find(object);
            auto first = present.emplace(object, known == born.end() ? now : known->second).first;
            if (known == born.end()) ++seen.Enemies;
            if (enemy->Dead || !seen.FirstFault.empty()) continue;
            const glm::vec3 p = enemy->GetTransform().Position();
            const glm::vec2 ground{p.x, p.z};
            const float fromCrystal = glm::length(
                ground - glm::vec2(WorldLayout::CRYSTAL_POSITION.x, WorldLayout::CRYSTAL_POSITION.z));
            const double age = now - first->second;
            std::ostringstream fault;
            if (age < YOUNG_SECONDS && fromCrystal < WorldLayout::PLATEAU_RADIUS)
                fault << "by the crystal " << age << " s after it appeared";
            else if (WorldLayout::DistanceToRoad(ground) >
                     WorldLayout::ROAD_HALF_WIDTH + Enemy::CHECKPOINT_SPREAD)
                fault << "off the roads";
            if (fault.tellp() > 0)
                seen.FirstFault = object->Name() + " at (" + std::to_string(p.x) + ", " +
                                  std::to_string(p.z) + ") " + fault.str() + ", frame " +
                                  std::to_string(world.GetTime().FrameCount());
        }
        born = std::move(present);
    });

    std::ostringstream out, err;
    Autoplay bot(app, AutoplaySettings{.Stages = 2});
    ASSERT_EQ(bot.Run(out, err), 0) << err.str();
    ASSERT_EQ(bot.StagesPlayed(), 2) << out.str();
    EXPECT_GT(seen.Enemies, 10) << "two stages' enemies should have been watched";
    EXPECT_EQ(seen.FirstFault, "");
}

}  // namespace
}  // namespace velmora

// Stage 1 of the real game played headless with nothing but taps: on the enemy
// nearest the crystal, or on the tower once a conqueror holds it. The missiles
// fly through the physics, hit and kill, and the stage is won.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include <glm/geometric.hpp>

#include "core/ObjectPool.h"
#include "crystal/CrystalController.h"
#include "enemies/EnemyTower.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "tests/flow/OutcomeScenario.h"

namespace velmora::testing {
namespace {

// The pixel where the main camera shows `world`, when a tap there reaches the play field.
std::optional<glm::vec2> PlayFieldPixel(OutcomeScenario& game, glm::vec3 world) {
    glm::vec3 screen = game.Controller()->MainCamera->WorldToScreenPoint(world);
    glm::vec2 pixel = glm::floor(glm::vec2(screen));
    engine::GameObject* top = game.World().GetUI().Raycast(pixel);
    if (screen.z <= 0.f || !top || top->Name() != "PlayArea") return std::nullopt;
    return pixel;
}

std::optional<glm::vec2> Aim(OutcomeScenario& game) {
    engine::GameObject* towerObject = game.World().Find("EnemyTower");
    EnemyTower* tower = towerObject ? towerObject->GetComponent<EnemyTower>() : nullptr;
    if (tower && tower->State() == TowerState::TakenOver) {
        auto* body = towerObject->GetComponent<engine::CapsuleCollider>();
        if (auto pixel = PlayFieldPixel(game, towerObject->GetTransform().TransformPoint(body->Center())))
            return pixel;
    }
    glm::vec3 crystal = game.Controller()->Crystal->GetTransform().Position();
    std::vector<Enemy*> living = game.LivingEnemies();
    std::sort(living.begin(), living.end(), [&](Enemy* a, Enemy* b) {
        return glm::distance(a->GetTransform().Position(), crystal) <
               glm::distance(b->GetTransform().Position(), crystal);
    });
    for (Enemy* enemy : living)
        if (auto pixel = PlayFieldPixel(game, enemy->GetTransform().Position() + glm::vec3(0, 1, 0)))
            return pixel;
    return std::nullopt;
}

TEST(SpellTapScenario, TapsOnTheEnemiesWinStageOne) {
    OutcomeScenario game;
    game.StartStage();
    ObjectPool& pool = game.Service<ObjectPool>();
    std::set<IPoolable*> missilesFlown;
    int taps = 0;
    game.RunUntil(
        [&] {
            for (IPoolable* missile : pool.GetAllActive(PoolTypeEnum::Projectile_MagicMissile))
                missilesFlown.insert(missile);
            if (game.Controller()->AwaitingRestart) return true;
            // A tap takes two frames; the missile's rest is a fifth of a second.
            if (game.World().GetTime().FrameCount() % 15 == 0)
                if (std::optional<glm::vec2> pixel = Aim(game)) {
                    game.World().GetInput().InjectClick(*pixel);
                    ++taps;
                }
            return false;
        },
        60 * 300);
    GameController& flow = *game.Controller();
    ASSERT_TRUE(flow.AwaitingRestart) << "no outcome after " << taps << " taps";
    EXPECT_FALSE(flow.GameOvered) << flow.CreaturesKilledInStage << " kills, then the crystal fell";
    EXPECT_GT(game.Profile().Hp, 0.f);
    EXPECT_GT(flow.CreaturesKilledInStage, 0);
    EXPECT_GE(missilesFlown.size(), 2u) << "the missiles come from the pool and go back to it";
}

}  // namespace
}  // namespace velmora::testing

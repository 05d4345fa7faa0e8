#pragma once
// A stage of the real game played to its outcome: started from the menu by its
// buttons, enemies killed as a spell would kill them (Enemy::TakeDamage), the
// crystal brought down by damage, and the summary's buttons and chests pressed
// where they are on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/IPoolable.h"
#include "core/ObjectPool.h"
#include "core/PoolTypeEnum.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "loot/GameOverSummaryScript.h"
#include "loot/UIChest.h"
#include "profile/PlayerService.h"
#include "tests/flow/MenuScenario.h"

namespace velmora::testing {

class OutcomeScenario : public MenuScenario {
public:
    explicit OutcomeScenario(const std::function<void(engine::KeyValueStore&)>& prepare = {},
                             GameAppSettings settings = {})
        : MenuScenario(prepare, settings) {}
    OutcomeScenario(GameAppSettings settings, std::unique_ptr<engine::KeyValueStore> store)
        : MenuScenario(settings, std::move(store)) {}

    PlayerService& Profile() { return Service<PlayerService>(); }
    EnemyManager& Waves() { return *Controller()->EnemyManager; }
    GameOverSummaryScript& Summary() { return *UI()->GameOverSummaryScript; }

    // From the menu to the first wave marching.
    void StartStage() {
        RunToIdleMenu();
        ClickStart();
        PressReady();
        for (int frames = 0; !Waves().StageRunning() && frames < 400; ++frames)
            Tick();
        ASSERT_TRUE(Waves().StageRunning());
    }

    // Every living enemy, as the spells reach them.
    std::vector<Enemy*> LivingEnemies() {
        std::vector<Enemy*> living;
        for (auto* root :
             {&Waves().runnersRoot, &Waves().shootersRoot, &Waves().bossesRoot, &Waves().conquerorsRoot})
            if (*root)
                for (Enemy* enemy : (*root)->GetComponentsInChildren<Enemy>())
                    if (!enemy->Dead) living.push_back(enemy);
        return living;
    }
    void KillOne(Enemy& enemy) { enemy.TakeDamage(1e7f, 0.f, enemy.GetTransform().Position()); }

    // Kills whatever comes until the stage is won (the last wave cleared). With
    // `dropManaBalls` false the mana balls the kills throw are taken away before
    // they reach the orb, so that the profile's mana is the victory's alone.
    void WinStage(int limit = 60 * 240, bool dropManaBalls = true) {
        for (int frames = 0; !Controller()->AwaitingRestart && frames < limit; ++frames) {
            for (Enemy* enemy : LivingEnemies())
                KillOne(*enemy);
            if (!dropManaBalls)
                for (IPoolable* ball : Service<ObjectPool>().GetAllActive(PoolTypeEnum::ManaBall))
                    ball->Deactivate();
            Tick();
        }
        ASSERT_TRUE(Controller()->AwaitingRestart) << "the stage should be won by now";
    }

    // Runs frames until `done` holds (at most `limit`).
    bool RunUntil(const std::function<bool()>& done, int limit = 60 * 60) {
        for (int frames = 0; frames < limit; ++frames) {
            if (done()) return true;
            Tick();
        }
        return done();
    }

    // The summary fully shown: its claim button at full size, the callback reached.
    bool RunToSummary(int limit = 60 * 30) {
        return RunUntil(
            [this] {
                GameOverSummaryScript* summary = UI()->GameOverSummaryScript.Get();
                return summary && summary->GetGameObject().ActiveInHierarchy() && !summary->IsShowing() &&
                       summary->ClaimButton->GetTransform().LocalScale().x > 0.99f;
            },
            limit);
    }

    // A tap on a summary chest where the 3D camera shows it.
    void TapChest(UIChest& chest) {
        engine::Camera* camera = Summary().UI3DCamera.Get();
        ASSERT_NE(camera, nullptr);
        glm::vec3 screen =
            camera->WorldToScreenPoint(chest.GetTransform().Position() + glm::vec3(0.f, -0.2f, 0.f));
        World().GetInput().InjectClick({screen.x, screen.y});
        Tick(2);
    }
};

}  // namespace velmora::testing

/*
 * Plays a real stage until the road is full, then keeps bolts and coins topped up so that measured
 * frames carry a like load. Prepare sets the spawn limit, starts the stage, waits for the enemies,
 * and only then builds the object and calls Refill for the first time. Refill drops the handles
 * whose bolt or coin is done and fetches replacements from the game's own pool, placed around the
 * crystal. The random source starts from a fixed seed, so it deals the same series on every run.
 */
#include "app/BusyMoment.h"

#include <algorithm>

#include "app/GameApp.h"
#include "core/GameScenes.h"
#include "core/ObjectPool.h"
#include "core/PoolTypeEnum.h"
#include "crystal/CrystalController.h"
#include "enemies/EnemyManager.h"
#include "engine/backends/Backend.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "flow/SpellCaster.h"
#include "flow/UIHolder.h"
#include "loot/CoinScript.h"
#include "profile/PlayerService.h"
#include "spells/ProjectileScript.h"

namespace velmora {

void BusyMoment::PrepareStore(engine::KeyValueStore& store) {
    store.SetInt("Stage", STAGE);
}

std::unique_ptr<BusyMoment> BusyMoment::Prepare(GameApp& app, engine::Backend& window, std::string& error) {
    engine::World& world = app.World();
    app.RunFrames(window, 120);  // the loading jobs and the menu
    FlowParts flow = FlowParts::Find(world);
    engine::Scene* scene = world.GetScenes().GetSceneByName(GameScenes::GAMEPLAY_SCENE);
    engine::Container* services = scene ? scene->GetContainer() : nullptr;
    EnemyManager* enemies = flow.EnemyManager.Get();
    if (!flow.Flow || !services || !enemies) {
        error = "the scene lacks its controller or enemy manager";
        return nullptr;
    }
    // Set before the stage starts; the wait below ends when the live count reaches this same
    // number.
    enemies->CreatureOnScreenSpawnLimit = LIVE_ENEMIES;
    RunFlowCommand(flow.Flow, FlowCommandEnum::StartGame);
    app.RunFrames(window, 90);
    RunFlowCommand(flow.Flow, FlowCommandEnum::ReadyToStart);
    services->Resolve<PlayerService>().Indestructible = true;  // keep the stage going
    // At most 7200 frames, 120 game seconds at the default 1/60 s a frame, so a stage that cannot
    // fill up ends in an error and not in an endless loop.
    for (int frames = 0; enemies->CreatureCount < LIVE_ENEMIES && frames < 60 * 120; ++frames)
        app.RunFrames(1);  // headless until the road is full: only the measured frames are drawn
    if (enemies->CreatureCount < LIVE_ENEMIES) {
        error = "the stage never reached the on-screen limit";
        return nullptr;
    }
    app.RunFrames(60 * 6);
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<BusyMoment> moment(new BusyMoment(flow, services->Resolve<ObjectPool>()));
    moment->Refill();
    app.RunFrames(window, 30);
    return moment;
}

int BusyMoment::LiveEnemies() const {
    return flow.EnemyManager ? flow.EnemyManager->CreatureCount : 0;
}

void BusyMoment::Refill() {
    // Tops up from what still flies: with 17 bolts left it launches 3. A launch that fails ends
    // the loop, which could otherwise spin forever.
    std::erase_if(bolts, [](auto& bolt) { return !bolt || !bolt->InFlight(); });
    while (static_cast<int>(bolts.size()) < BOLTS_IN_FLIGHT && LaunchBolt()) {
    }
    std::erase_if(coins, [](auto& coin) { return !coin || coin->IsAvailable(); });
    while (static_cast<int>(coins.size()) < COINS_IN_FLIGHT && ThrowCoin()) {
    }
}

glm::vec3 BusyMoment::GroundNearCrystal() {
    glm::vec3 centre = flow.Crystal ? flow.Crystal->GetTransform().Position() : glm::vec3(0.f);
    return centre + glm::vec3(random.Range(-12.f, 12.f), 0.f, random.Range(8.f, 30.f));
}

bool BusyMoment::LaunchBolt() {
    auto* bolt = dynamic_cast<ProjectileScript*>(
        pool.Fetch(PoolTypeEnum::Projectile_BoltFall, flow.UI->BoltFallTemplate));
    if (!bolt) return false;
    // Spread over the height of a storm so they land one after another.
    bolt->Position(GroundNearCrystal() + glm::vec3(0.f, random.Range(20.f, 100.f), 0.f));
    // At this speed a bolt that starts 20 up needs about 0.2 s to come down, one that starts 100
    // up about 1 s.
    bolt->GetGameObject().GetComponent<engine::Rigidbody>()->SetVelocity({0.f, -100.f, 0.f});
    flow.Spells->AssignProjectileParameters(*bolt, SkillEnum::BoltFall);
    bolt->Launch();
    bolts.emplace_back(bolt);
    return true;
}

bool BusyMoment::ThrowCoin() {
    auto* coin = dynamic_cast<CoinScript*>(pool.Fetch(PoolTypeEnum::Coin, flow.UI->CoinTemplate));
    if (!coin) return false;
    coin->GetTransform().SetPosition(GroundNearCrystal() + glm::vec3(0.f, 1.f, 0.f));
    coin->CameraCoinHolder = flow.CameraCoinHolder;
    coin->Launch();
    coins.emplace_back(coin);
    return true;
}

}  // namespace velmora

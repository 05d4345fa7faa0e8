#pragma once
// The busy moment of a stage that the frame benchmarks draw: 25 live enemies on
// the road and at the barrier, 20 bolts of the bolt fall in the air and 30
// coins flying. Prepare plays the game there (the menus through `window`, the
// walk to the on-screen limit headless, since only the measured frames need
// drawing); Refill then keeps the bolts and coins in the air before each
// measured frame, so every one has the full count.
//
//   auto moment = velmora::BusyMoment::Prepare(app, window, error);
//   for (each measured frame) { moment->Refill(); app.RunFrames(window, 1); }
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Object.h"
#include "engine/util/Random.h"
#include "flow/FlowParts.h"

namespace engine {
class Backend;
class KeyValueStore;
}  // namespace engine

namespace velmora {

class GameApp;
class ObjectPool;
class ProjectileScript;
class CoinScript;

class BusyMoment {
public:
    static constexpr int LIVE_ENEMIES = 25;
    static constexpr int BOLTS_IN_FLIGHT = 20;
    static constexpr int COINS_IN_FLIGHT = 30;
    static constexpr int STAGE = 50;  // enough enemies a wave to hold the limit

    // The store the moment needs: give it to the GameApp before Boot.
    static void PrepareStore(engine::KeyValueStore& store);
    // Plays a booted `app` to the moment; null with `error` set when it cannot.
    static std::unique_ptr<BusyMoment> Prepare(GameApp& app, engine::Backend& window, std::string& error);

    void Refill();
    int Bolts() const { return static_cast<int>(bolts.size()); }
    int Coins() const { return static_cast<int>(coins.size()); }
    int LiveEnemies() const;

private:
    BusyMoment(const FlowParts& flow, ObjectPool& pool) : flow(flow), pool(pool), random(11) {}
    glm::vec3 GroundNearCrystal();
    bool LaunchBolt();
    bool ThrowCoin();

    FlowParts flow;  // the game controller's parts
    ObjectPool& pool;
    engine::Random random;
    std::vector<engine::Handle<ProjectileScript>> bolts;
    std::vector<engine::Handle<CoinScript>> coins;
};

}  // namespace velmora

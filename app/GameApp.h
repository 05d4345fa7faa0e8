#pragma once
// The running game without its command line: a world, the save store, the
// registered scenes, and the frames. The program and the tests drive it alike:
//
//   velmora::GameApp app({.Seed = 7}, std::make_unique<engine::MemoryStore>());
//   app.Boot();            // loads "GameplayScene"
//   app.RunFrames(100);    // headless frames of 1/60 s
#include <cstdint>
#include <memory>

namespace engine {
class World;
class KeyValueStore;
class Backend;
}  // namespace engine

namespace velmora {

struct GameAppSettings {
    uint64_t Seed = 1;
    int ScreenWidth = 1280;
    int ScreenHeight = 720;
    float FrameTime = 1.f / 60.f;  // seconds per headless frame
    bool DevelopmentKeys = false;  // G, D, M and W (`--dev`)
};

class GameApp {
public:
    // The store is the save file in the program and an in-memory one in tests.
    GameApp(GameAppSettings settings, std::unique_ptr<engine::KeyValueStore> store);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Registers the game's scenes and loads the gameplay scene as the only one.
    // False (and a log line) when it cannot be loaded.
    bool Boot();
    // Runs headless frames until `frames` have run or the game asks to quit
    // (negative: until it quits). Returns the number run.
    long RunFrames(long frames);
    // The same with another backend (the window).
    long RunFrames(engine::Backend& backend, long frames);

    engine::World& World() { return *world; }
    engine::KeyValueStore& Store() { return *store; }
    const GameAppSettings& Settings() const { return settings; }

private:
    GameAppSettings settings;
    std::unique_ptr<engine::KeyValueStore> store;  // outlives the world that uses it
    std::unique_ptr<engine::World> world;
};

}  // namespace velmora

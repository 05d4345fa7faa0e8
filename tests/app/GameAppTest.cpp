// The same seed gives the same run: boot, start the first stage's waves and
// compare a hash of every object's position after the same frames.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/GameApp.h"
#include "enemies/EnemyManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "flow/GameController.h"

namespace velmora {
namespace {

// Plays the opening wave for a fixed number of frames and folds the whole object tree into one
// number, so two runs can be compared at once. The hash takes in positions and active flags,
// walking down from the root objects of the loaded scenes. Since each step builds on the value
// before it, the order of objects counts as well as their state.
void HashObject(const engine::GameObject& object, uint64_t& hash) {
    glm::vec3 p = object.GetTransform().Position();
    for (float v : {p.x, p.y, p.z}) {
        // Uses the exact bits of the float, so even the smallest drift between two runs changes
        // the hash. Nothing is rounded.
        hash ^= std::bit_cast<uint32_t>(v);
        hash *= 1099511628211ull;
    }
    // Both values are non-zero, so an inactive object leaves its mark too.
    hash ^= object.ActiveSelf() ? 1u : 2u;
    for (int i = 0; i < object.GetTransform().ChildCount(); ++i)
        HashObject(object.GetTransform().GetChild(i)->GetGameObject(), hash);
}

struct RunSummary {
    uint64_t hash = 14695981039346656037ull;
    int spawned = 0;
};

RunSummary PlayFirstWave(uint64_t seed, int frames) {
    GameApp app(GameAppSettings{.Seed = seed}, std::make_unique<engine::MemoryStore>());
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(app.Boot());
    app.RunFrames(80);  // to the menu
    GameController* controller = app.World().Find("GameController")->GetComponent<GameController>();
    EnemyManager& waves = *controller->EnemyManager;
    // The enemy types for the stage are picked before the wave begins to spawn them.
    waves.GetTypesForStage();
    waves.Begin();
    app.RunFrames(frames);
    RunSummary summary;
    summary.spawned = waves.TotalSpawned;
    for (auto& scene : app.World().GetScenes().LoadedScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            HashObject(*root, summary.hash);
    return summary;
}

TEST(GameApp, SameSeedGivesTheSameRun) {
    RunSummary first = PlayFirstWave(7, 600);
    RunSummary second = PlayFirstWave(7, 600);
    // Guards against an empty comparison: two runs in which nothing spawned would also have equal
    // hashes.
    ASSERT_GT(first.spawned, 5) << "the wave should be marching by now";
    EXPECT_EQ(first.spawned, second.spawned);
    EXPECT_EQ(first.hash, second.hash);
    // And the hash does see the randomness: another seed spreads the enemies differently.
    EXPECT_NE(PlayFirstWave(8, 600).hash, first.hash);
}

TEST(GameApp, RunFramesStopsWhenTheGameQuits) {
    GameApp app({}, std::make_unique<engine::MemoryStore>());
    ASSERT_TRUE(app.Boot());
    EXPECT_EQ(app.RunFrames(3), 3);
    app.World().Find("GameController")->GetComponent<GameController>()->QuitGame();
    // RunFrames returns the number of frames it ran. With -1 there is no count to stop it, so the
    // result 0 shows that the quit is noticed before another frame runs.
    EXPECT_EQ(app.RunFrames(-1), 0);
}

}  // namespace
}  // namespace velmora

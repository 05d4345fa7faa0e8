/*
 * Loads scenes through a World and checks when a load takes effect, what it destroys and which
 * container supplies the new objects. A test registers a scene under a name and a build index with
 * a function that fills the world, then requests loads and calls Tick, because asynchronous and
 * queued single loads finish as frames pass. Small components record destruction and injection,
 * which makes the order of teardown visible from outside. A scene container is set on the world
 * for lookups and also handed to the scene that owns it.
 */
#include <gtest/gtest.h>

#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.f / 60.f;

// Adds one to the caller's integer on destruction, so several objects can share one tally.
class Counter : public Component {
public:
    explicit Counter(int* destroyed) : destroyed(destroyed) {}
    void OnDestroy() override { ++*destroyed; }
    int* destroyed;
};

struct Marker {};

class Injected : public Component {
public:
    // TryResolve leaves marker null when the container has no binding, so a test can compare the
    // pointer instead of handling a failure.
    void Inject(Container& c) override { marker = c.TryResolve<Marker>(); }
    Marker* marker = nullptr;
};

}  // namespace

TEST(Scenes, SingleReplacesAdditiveAddsAsyncCompletesLater) {
    World world;
    int destroyed = 0;
    auto& scenes = world.GetScenes();
    scenes.Register("Main", 0,
                    [&](World& w, Scene&) { w.CreateGameObject("main")->AddComponent<Counter>(&destroyed); });
    scenes.Register("Day", 1,
                    [&](World& w, Scene&) { w.CreateGameObject("day")->AddComponent<Counter>(&destroyed); });

    ASSERT_NE(scenes.LoadSceneImmediate("Main"), nullptr);
    EXPECT_EQ(scenes.GetActiveScene()->Name(), "Main");

    std::shared_ptr<AsyncOperation> op;
    // The hook runs at each frame, so the null check limits it to one request. Asking from inside
    // the tick lets the checks tell a load finished in the same frame from one finished later.
    world.BeforeFrame.push_back([&](World&) {
        if (!op) op = scenes.LoadSceneAsync(1, LoadSceneMode::Additive);
    });
    world.Tick(FRAME);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone);  // never within the frame that asked
    world.Tick(FRAME);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->scene->BuildIndex(), 1);
    EXPECT_EQ(scenes.GetActiveScene()->Name(), "Main");  // additive keeps the active scene
    EXPECT_NE(world.Find("day"), nullptr);
    EXPECT_NE(world.Find("main"), nullptr);

    // A single load waits for the end of the frame, then replaces everything.
    EXPECT_TRUE(scenes.LoadScene("Main"));
    // LoadScene has only queued the change, so the old objects must still be found before the next
    // tick.
    EXPECT_NE(world.Find("day"), nullptr);
    world.Tick(FRAME);
    // The two are the first "main" and "day". The "main" created by the reload has a Counter too,
    // but it is still alive and adds nothing.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(world.Find("day"), nullptr);
    EXPECT_NE(world.Find("main"), nullptr);
    EXPECT_EQ(scenes.LoadedScenes().size(), 1u);
}

TEST(Scenes, UnknownScenesAreRefusedWithALogLine) {
    World world;
    LogCapture log;
    EXPECT_FALSE(world.GetScenes().LoadScene("Nowhere"));
    EXPECT_EQ(world.GetScenes().LoadSceneAsync(7, LoadSceneMode::Additive), nullptr);
    EXPECT_TRUE(log.Contains("Scene 'Nowhere' is not registered"));
    EXPECT_TRUE(log.Contains("Scene with build index 7 is not registered"));
}

TEST(Scenes, TheSceneContainerInjectsLoadedScenesAndDiesWithItsScene) {
    World world;
    auto& scenes = world.GetScenes();
    scenes.Register("Gameplay", 0, [](World& w, Scene& scene) {
        auto container = std::make_unique<Container>();
        container->BindSingle<Marker>();
        // The raw pointer is passed on before the move empties the local, and before the object is
        // created, so the binding is in place when its component is added.
        w.SetSceneContainer(container.get());
        scene.SetContainer(std::move(container));
        w.CreateGameObject("a")->AddComponent<Injected>();
    });
    scenes.Register("Env", 1, [](World& w, Scene&) { w.CreateGameObject("b")->AddComponent<Injected>(); });
    scenes.LoadSceneImmediate("Gameplay");
    auto op = scenes.LoadSceneAsync(1, LoadSceneMode::Additive);
    world.Tick(FRAME);
    world.Tick(FRAME);
    ASSERT_TRUE(op->isDone);
    Marker* m = world.Find("a")->GetComponent<Injected>()->marker;
    EXPECT_NE(m, nullptr);
    // Equal pointers show that b, whose own scene has no container, was served from the one
    // Gameplay set up.
    EXPECT_EQ(world.Find("b")->GetComponent<Injected>()->marker, m);
    scenes.LoadScene("Env");
    world.Tick(FRAME);
    // The scene that owned the container is gone, so the world must drop its pointer rather than
    // keep a dangling one.
    EXPECT_EQ(world.GetSceneContainer(), nullptr);
    EXPECT_EQ(world.Find("b")->GetComponent<Injected>()->marker, nullptr);
}

namespace {

// These flags live outside the objects because both the service and its listener are gone by the
// time the test reads them.
bool registryAlive = false;
bool listenerSawRegistry = false;

struct Registry {
    Registry() { registryAlive = true; }
    ~Registry() { registryAlive = false; }
};

// Uses a service of the scene under it when it goes, as listeners do.
class Subscriber : public Component {
public:
    // Resolving here makes sure a Registry exists while the listener lives, so registryAlive turns
    // false only through its destructor.
    void Inject(Container& c) override { c.Resolve<Registry>(); }
    void OnDestroy() override { listenerSawRegistry = registryAlive; }
};

}  // namespace

TEST(Scenes, ASingleLoadTearsDownTheNewestSceneFirst) {
    World world;
    auto& scenes = world.GetScenes();
    scenes.Register("Gameplay", 0, [](World& w, Scene& scene) {
        auto container = std::make_unique<Container>();
        container->BindSingle<Registry>();
        w.SetSceneContainer(container.get());
        scene.SetContainer(std::move(container));
    });
    scenes.Register("Env", 1,
                    [](World& w, Scene&) { w.CreateGameObject("listener")->AddComponent<Subscriber>(); });
    scenes.LoadSceneImmediate("Gameplay");
    // Additive keeps Gameplay and its container loaded below Env, which gives the following single
    // load two scenes to tear down.
    scenes.LoadSceneImmediate("Env", LoadSceneMode::Additive);
    ASSERT_NE(world.Find("listener"), nullptr);
    // The environment's listener still reaches the gameplay scene's service while
    // it is destroyed.
    scenes.LoadScene("Gameplay");
    world.Tick(FRAME);
    // The flag starts false, so this needs OnDestroy to have run while the Registry was still
    // alive. Tearing down Gameplay first would leave it false.
    EXPECT_TRUE(listenerSawRegistry);
    EXPECT_EQ(world.Find("listener"), nullptr);
    EXPECT_EQ(scenes.LoadedScenes().size(), 1u);
}

/*
 * Checks that ProjectInstaller fills a container with single, shared services that are wired to
 * one another. The first test binds the world, the store and the tweens, installs, and resolves
 * each service twice to compare addresses. It then proves the wiring by its effects: gold given to
 * the player arrives on the container's bus, and an object fetched from the pool has been handed
 * that same bus. The second test shows that two containers do not share their bus or pool.
 */
#include <gtest/gtest.h>

#include "content/ProjectInstaller.h"
#include "core/GameEventBus.h"
#include "core/GameMessageBus.h"
#include "core/ObjectPool.h"
#include "core/events/GoldGainedEvent.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/tween/Tween.h"
#include "engine/util/Log.h"
#include "profile/PlayerService.h"
#include "profile/SkillRepository.h"
#include "profile/SkinStore.h"

using namespace velmora;

namespace {

// A pooled object that keeps the bus its container handed it.
class BusPoolable : public engine::Component, public IPoolable {
public:
    // Stays null unless Inject runs, so an object created without the container gives itself away.
    GameEventBus* Bus = nullptr;
    bool Free = true;
    void Inject(engine::Container& c) override { Bus = &c.Resolve<GameEventBus>(); }
    bool IsAvailable() const override { return Free; }
    void Recycle() override { Free = true; }
    void Deactivate() override { Recycle(); }
    void Activate() override { Free = false; }
};

}  // namespace

TEST(ProjectInstaller, LogsThenBindsTheSixServicesAsSingleInstances) {
    engine::World world;
    engine::MemoryStore store;
    engine::Container container;
    // The world and the store are declared before the container, so they outlive it; it is given
    // references to them.
    container.BindInstance<engine::World>(world);
    container.BindInstance<engine::KeyValueStore>(store);
    container.BindInstance<engine::TweenManager>(world.GetTweens());

    engine::LogCapture log;
    ProjectInstaller::InstallBindings(container);
    // Read before anything is resolved, so the single line comes from the installation itself.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Installing bindings"}));

    auto* skins = &container.Resolve<SkinStore>();
    auto* player = &container.Resolve<PlayerService>();
    auto* bus = &container.Resolve<GameEventBus>();
    auto* messages = &container.Resolve<GameMessageBus>();
    auto* skills = &container.Resolve<SkillRepository>();
    auto* pool = &container.Resolve<ObjectPool>();
    EXPECT_EQ(&container.Resolve<SkinStore>(), skins);
    EXPECT_EQ(&container.Resolve<PlayerService>(), player);
    EXPECT_EQ(&container.Resolve<GameEventBus>(), bus);
    EXPECT_EQ(&container.Resolve<GameMessageBus>(), messages);
    EXPECT_EQ(&container.Resolve<SkillRepository>(), skills);
    EXPECT_EQ(&container.Resolve<ObjectPool>(), pool);

    // The profile raises on the container's own bus.
    int gained = 0;
    // Amounts are added up, so an event delivered twice would give 14 and fail.
    bus->On<GoldGainedEvent>(&gained, [&gained](GoldGainedEvent& e) { gained += e.Amount; });
    player->ReceiveGold(7);
    EXPECT_EQ(gained, 7);

    // The pool creates through the container it was given.
    engine::Template coin("Coin", [](engine::GameObject& root) { root.AddComponent<BusPoolable>(); });
    auto* made = dynamic_cast<BusPoolable*>(pool->Fetch(PoolTypeEnum::Coin, coin));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Bus, bus);
}

TEST(ProjectInstaller, EachContainerGetsItsOwnServices) {
    // No world, store or tweens are bound here, so the bus and the pool have to resolve without
    // them.
    engine::Container first, second;
    ProjectInstaller::InstallBindings(first);
    ProjectInstaller::InstallBindings(second);
    EXPECT_NE(&first.Resolve<GameEventBus>(), &second.Resolve<GameEventBus>());
    EXPECT_NE(&first.Resolve<ObjectPool>(), &second.Resolve<ObjectPool>());
}

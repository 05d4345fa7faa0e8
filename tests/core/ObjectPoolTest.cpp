/*
 * Runs ObjectPool against a real World and Container, from warm-up through fetching, growth and
 * clearing to destroyed objects. The fixture binds both into one container, gives the pool a
 * holder object and builds its pooled objects from a single coin template. Objects enter a kind's
 * list through Warm, which adds them up front, or through Fetch, which builds one when none is
 * free. After that, the flag inside TestPoolable decides whether Fetch may hand an object out. The
 * tests compare that flag, the scene object's active state, the holder's child count and the
 * pool's lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/IPoolable.h"
#include "core/ObjectPool.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

using namespace velmora;

namespace {

constexpr float FRAME = 1.f / 60.f;

// The smallest pooled object: switches its scene object as the pool asks and
// notes whether the container reached it.
class TestPoolable : public engine::Component, public IPoolable {
public:
    // Starts true, so an object fresh from the template counts as free until Activate clears the
    // flag.
    bool IsAvailableForPool = true;
    bool Injected = false;
    // Counted rather than flagged, so a test can tell one Recycle from several.
    int Recycles = 0;

    void Inject(engine::Container&) override { Injected = true; }
    bool IsAvailable() const override { return IsAvailableForPool; }
    void Recycle() override {
        ++Recycles;
        IsAvailableForPool = true;
    }
    // Switching off also frees the object: Recycle sets the flag the pool reads, so a user needs
    // only this one call to give it back.
    void Deactivate() override {
        GetGameObject().SetActive(false);
        Recycle();
    }
    void Activate() override {
        GetGameObject().SetActive(true);
        IsAvailableForPool = false;
    }
};

class Plain : public engine::Component {};

struct ObjectPoolTest : ::testing::Test {
    // Declared ahead of the container, so C++ destroys it after the container it is bound into.
    engine::World world;
    engine::Container container;
    ObjectPool* pool = nullptr;
    engine::GameObject* holder = nullptr;
    engine::Template coin{"Coin", [](engine::GameObject& root) { root.AddComponent<TestPoolable>(); }};

    ObjectPoolTest() {
        container.BindInstance<engine::World>(world);
        container.BindSingle<ObjectPool>();
        pool = &container.Resolve<ObjectPool>();
        holder = world.CreateGameObject("PoolObjects");
        pool->PoolObjectsHolder = holder;
    }

    // Warm-up as the boot does it: created through the container, then added.
    std::vector<TestPoolable*> Warm(PoolTypeEnum type, int count) {
        std::vector<TestPoolable*> made;
        for (int i = 0; i < count; ++i) {
            // The component is added by the template's own builder, so the lookup finds it on the
            // instantiated root.
            auto* p = container.Instantiate(coin, &holder->GetTransform())->GetComponent<TestPoolable>();
            pool->Add(type, p);
            made.push_back(p);
        }
        return made;
    }
    // A null pointer stays null through the cast, so tests can check the result for a failed
    // Fetch.
    static TestPoolable* As(IPoolable* p) { return dynamic_cast<TestPoolable*>(p); }
};

}  // namespace

TEST_F(ObjectPoolTest, FetchHandsOutWarmedObjectsInOrderThenGrowsUnderTheHolder) {
    auto warmed = Warm(PoolTypeEnum::Coin, 30);
    for (auto* p : warmed)
        EXPECT_FALSE(p->GetGameObject().ActiveSelf());
    EXPECT_EQ(holder->GetTransform().ChildCount(), 30);

    std::vector<TestPoolable*> fetched;
    // Thirty fetches use up the warmed objects; the 31st, at index 30, finds none free and has to
    // be built from the template.
    for (int i = 0; i < 31; ++i)
        fetched.push_back(As(pool->Fetch(PoolTypeEnum::Coin, coin)));

    // Comparing the pointers in sequence proves the order as well as the set of objects handed
    // out.
    EXPECT_EQ(std::vector<TestPoolable*>(fetched.begin(), fetched.begin() + 30), warmed);
    TestPoolable* grown = fetched[30];
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::count(warmed.begin(), warmed.end(), grown), 0);
    EXPECT_TRUE(grown->Injected);
    EXPECT_EQ(grown->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_TRUE(grown->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(grown->IsAvailable());
    EXPECT_EQ(holder->GetTransform().ChildCount(), 31);

    auto all = pool->GetAll(PoolTypeEnum::Coin);
    ASSERT_EQ(all.size(), 31u);
    EXPECT_EQ(all.back(), grown);
    // Nothing was given back, so the 30 warmed objects and the grown one all count as in use.
    EXPECT_EQ(pool->GetAllActive(PoolTypeEnum::Coin).size(), 31u);
}

TEST_F(ObjectPoolTest, FreedObjectsAreReusedEarliestAddedFirst) {
    auto warmed = Warm(PoolTypeEnum::Coin, 3);
    TestPoolable* a = As(pool->Fetch(PoolTypeEnum::Coin, coin));
    TestPoolable* b = As(pool->Fetch(PoolTypeEnum::Coin, coin));
    ASSERT_EQ(a, warmed[0]);
    ASSERT_EQ(b, warmed[1]);

    // The pool is not told of the return. The flag alone makes b free, and b then wins over
    // warmed[2], which was free all along but was added later.
    b->Deactivate();
    world.Tick(FRAME);
    EXPECT_EQ(As(pool->Fetch(PoolTypeEnum::Coin, coin)), b);
    EXPECT_TRUE(b->GetGameObject().ActiveSelf());

    // Freed in the order b, a, so a pool that reused objects by time of return would hand out b
    // first and fail here.
    b->Deactivate();
    a->Deactivate();
    EXPECT_EQ(As(pool->Fetch(PoolTypeEnum::Coin, coin)), a);  // a was added before b
    EXPECT_EQ(As(pool->Fetch(PoolTypeEnum::Coin, coin)), b);
    EXPECT_EQ(As(pool->Fetch(PoolTypeEnum::Coin, coin)), warmed[2]);
    EXPECT_EQ(pool->GetAll(PoolTypeEnum::Coin).size(), 3u);  // nothing grew
}

TEST_F(ObjectPoolTest, GetAllActiveListsOnlyObjectsInUseAndListsAreCopies) {
    auto warmed = Warm(PoolTypeEnum::ManaBall, 3);
    EXPECT_TRUE(pool->GetAllActive(PoolTypeEnum::ManaBall).empty());
    auto all = pool->GetAll(PoolTypeEnum::ManaBall);
    EXPECT_EQ(all, (std::vector<IPoolable*>{warmed[0], warmed[1], warmed[2]}));

    pool->Fetch(PoolTypeEnum::ManaBall, coin);
    pool->Fetch(PoolTypeEnum::ManaBall, coin);
    // The two fetches took warmed[0] and warmed[1]; freeing the first leaves only the second in
    // use.
    warmed[0]->Deactivate();
    EXPECT_EQ(pool->GetAllActive(PoolTypeEnum::ManaBall), (std::vector<IPoolable*>{warmed[1]}));

    // Emptying the returned vector must not reach the pool's own list, which still holds three.
    all.clear();
    EXPECT_EQ(pool->GetAll(PoolTypeEnum::ManaBall).size(), 3u);
    EXPECT_TRUE(pool->GetAll(PoolTypeEnum::Coin).empty());  // kinds stay apart
}

TEST_F(ObjectPoolTest, ClearTypeForgetsObjectsWithoutTouchingThem) {
    auto old = Warm(PoolTypeEnum::Projectile_MagicMissile, 2);
    // Takes old[0], so the kind holds one object in use and one free when it is cleared.
    pool->Fetch(PoolTypeEnum::Projectile_MagicMissile, coin);

    pool->ClearType(PoolTypeEnum::Projectile_MagicMissile);
    EXPECT_TRUE(pool->GetAll(PoolTypeEnum::Projectile_MagicMissile).empty());
    EXPECT_TRUE(old[0]->GetGameObject().ActiveSelf());  // still in use, still in the scene
    EXPECT_FALSE(old[1]->GetGameObject().ActiveSelf());

    TestPoolable* fresh = As(pool->Fetch(PoolTypeEnum::Projectile_MagicMissile, coin));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old[1]);  // old[1] is free but forgotten
    EXPECT_EQ(pool->GetAll(PoolTypeEnum::Projectile_MagicMissile), (std::vector<IPoolable*>{fresh}));
    // Both forgotten objects still hang under the holder beside the new one: 2 + 1 = 3.
    EXPECT_EQ(holder->GetTransform().ChildCount(), 3);
}

TEST_F(ObjectPoolTest, AddSwitchesAnActiveObjectOffAndAppendsEvenTwice) {
    auto* p = container.Instantiate(coin, &holder->GetTransform())->GetComponent<TestPoolable>();
    // Activated without the pool, so that Add receives an object that is switched on and marked as
    // taken.
    p->Activate();
    ASSERT_TRUE(p->GetGameObject().ActiveSelf());

    pool->Add(PoolTypeEnum::Coin, p);
    EXPECT_FALSE(p->GetGameObject().ActiveSelf());
    EXPECT_TRUE(p->IsAvailable());
    EXPECT_EQ(p->Recycles, 1);

    // Add does not look for duplicates: the same pointer now fills two entries, so a caller that
    // wants one entry must add once.
    pool->Add(PoolTypeEnum::Coin, p);
    EXPECT_EQ(pool->GetAll(PoolTypeEnum::Coin).size(), 2u);
}

TEST_F(ObjectPoolTest, AKindNeverAddedIsEmpty) {
    // A default-constructed template cannot build anything, so Fetch returns null and leaves the
    // holder without children.
    EXPECT_EQ(pool->Fetch(PoolTypeEnum::Projectile_BoltFall, engine::Template()), nullptr);
    EXPECT_TRUE(pool->GetAll(PoolTypeEnum::Projectile_BoltFall).empty());
    EXPECT_TRUE(pool->GetAllActive(PoolTypeEnum::Projectile_BoltFall).empty());
    EXPECT_EQ(holder->GetTransform().ChildCount(), 0);

    // No Add is needed first: a fetch with a usable template starts the kind's list by itself.
    TestPoolable* made = As(pool->Fetch(PoolTypeEnum::Projectile_BoltFall, coin));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsAvailable());
    EXPECT_EQ(pool->GetAll(PoolTypeEnum::Projectile_BoltFall), (std::vector<IPoolable*>{made}));
}

TEST_F(ObjectPoolTest, NoFreeObjectAndNoUsableTemplateGivesNothing) {
    Warm(PoolTypeEnum::Coin, 1);
    // Takes the only coin, so both fetches below have to fall back on their template.
    pool->Fetch(PoolTypeEnum::Coin, coin);
    EXPECT_EQ(pool->Fetch(PoolTypeEnum::Coin, engine::Template()), nullptr);

    engine::LogCapture log;
    // This template does build a scene object, but its component is not an IPoolable, so the pool
    // has to discard what it created.
    engine::Template notPoolable("Rock", [](engine::GameObject& root) { root.AddComponent<Plain>(); });
    EXPECT_EQ(pool->Fetch(PoolTypeEnum::Coin, notPoolable), nullptr);
    EXPECT_TRUE(log.Contains("Pool template Rock has no poolable component"));
    // The frame lets the removal take effect before the children are counted.
    world.Tick(FRAME);
    EXPECT_EQ(holder->GetTransform().ChildCount(), 1);  // the stray object is gone
    EXPECT_EQ(pool->GetAll(PoolTypeEnum::Coin).size(), 1u);
}

TEST_F(ObjectPoolTest, DestroyedObjectsAreNeverHandedOutAndAreForgotten) {
    auto warmed = Warm(PoolTypeEnum::Coin, 3);
    // warmed[0] is first in line for the next Fetch, so the pool must notice that it is gone.
    // After the tick the pointer dangles, and the test no longer touches it.
    world.Destroy(&warmed[0]->GetGameObject());
    world.Tick(FRAME);
    EXPECT_EQ(As(pool->Fetch(PoolTypeEnum::Coin, coin)), warmed[1]);
    EXPECT_EQ(pool->GetAll(PoolTypeEnum::Coin), (std::vector<IPoolable*>{warmed[1], warmed[2]}));

    // The whole holder goes, as in a scene unload.
    world.DestroyImmediate(holder);
    // The remaining coins were children of the holder and went with it, so the lists must drop
    // them too.
    EXPECT_TRUE(pool->GetAll(PoolTypeEnum::Coin).empty());
    EXPECT_TRUE(pool->GetAllActive(PoolTypeEnum::Coin).empty());
    TestPoolable* fresh = As(pool->Fetch(PoolTypeEnum::Coin, coin));  // the holder is gone: a root object
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetTransform().Parent(), nullptr);
    EXPECT_EQ(pool->GetAll(PoolTypeEnum::Coin), (std::vector<IPoolable*>{fresh}));
}

// Coins and mana balls from the real templates, fetched from the pool: the
// wait on the ground, the flight to the counter, the rewards and pool reuse.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/ObjectPool.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "loot/CoinScript.h"
#include "loot/ManaBallScript.h"
#include "tests/loot/LootWorld.h"

namespace velmora::testing {
namespace {

// Launches coins and mana balls fetched from the pool into a LootWorld and reads their state
// between stretches of frames. A piece's parent tells its stage: the pool's holder while it waits
// on the ground or is put away, the anchor once it flies. The launch helpers place the piece, give
// it the anchor as its target and call Launch; after that the world's ticks drive the wait, the
// flight and the return, unless a test deactivates or rewards the piece by hand.
class CoinFlight : public ::testing::Test {
protected:
    CoinFlight() {
        pool().PoolObjectsHolder = holder;
        anchor->GetTransform().SetPosition({8.f, 6.f, 0.f});
    }
    ObjectPool& pool() { return w.container.Resolve<ObjectPool>(); }

    CoinScript* LaunchCoin() {
        auto* coin =
            dynamic_cast<CoinScript*>(pool().Fetch(PoolTypeEnum::Coin, LootTemplates::Coin(w.materials)));
        // Half a unit above the ground: the terrain box is 1 high and centred at y = -0.5, so its
        // top lies at y = 0.
        coin->GetTransform().SetPosition({0.f, 0.5f, 0.f});
        coin->CameraCoinHolder = anchor;
        coin->Launch();
        return coin;
    }
    ManaBallScript* LaunchBall() {
        auto* ball = dynamic_cast<ManaBallScript*>(
            pool().Fetch(PoolTypeEnum::ManaBall, LootTemplates::ManaBall(w.materials)));
        ball->GetTransform().SetPosition({0.f, 0.5f, 0.f});
        ball->CameraHolder = anchor;
        ball->Launch();
        return ball;
    }
    // Compares the addresses of the transforms, so only the direct parent counts, not one further
    // up. `parent` must not be null.
    static bool ParentIs(const engine::Component& c, const engine::GameObject* parent) {
        return c.GetTransform().Parent() == &parent->GetTransform();
    }

    // Members initialise in the order they are declared: w has to come before holder and anchor,
    // whose initialisers create objects in w.world.
    LootWorld w;
    engine::GameObject* holder = w.world.CreateGameObject("PoolObjectsHolder");
    engine::GameObject* anchor = w.world.CreateGameObject("CameraCoinHolder");
};

TEST_F(CoinFlight, BouncesThreeSecondsFliesOneVanishesAndCreditsNothing) {
    const int gold = w.Profile().Gold;
    CoinScript* coin = LaunchCoin();
    auto* renderer = coin->GetGameObject().GetComponent<engine::MeshRenderer>();

    // 174 frames, just short of the three-second wait; the 12 frames of the next run carry the
    // coin 0.1 s into its flight.
    w.Run(2.9f);
    EXPECT_TRUE(ParentIs(*coin, holder));
    EXPECT_GT(coin->GetTransform().Position().y, -0.05f) << "the coin lies on the ground";
    EXPECT_FALSE(coin->GetGameObject().GetComponent<engine::Rigidbody>()->IsKinematic());

    w.Run(0.2f);
    EXPECT_TRUE(ParentIs(*coin, anchor));
    EXPECT_TRUE(coin->GetGameObject().GetComponent<engine::Rigidbody>()->IsKinematic());
    // Under the anchor the local position is the way still to go; from the launch point to (8, 6,
    // 0) that is about 9.7 units.
    EXPECT_GT(glm::length(coin->GetTransform().LocalPosition()), 0.5f) << "still on its way";

    w.Run(1.f);  // 4.1 s: arrived, hidden at the counter
    EXPECT_LT(glm::length(coin->GetTransform().LocalPosition()), 1e-3f);
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_TRUE(coin->GetGameObject().ActiveSelf());

    w.Run(1.f);  // 5.1 s: back in the pool, as it was
    EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
    EXPECT_TRUE(coin->IsAvailable());
    EXPECT_TRUE(ParentIs(*coin, holder));
    EXPECT_TRUE(renderer->Enabled());
    EXPECT_EQ(w.Profile().Gold, gold);
}

TEST_F(CoinFlight, WaitAndFlightFollowTheTimeScale) {
    w.world.GetTime().SetTimeScale(0.5f);
    CoinScript* coin = LaunchCoin();
    // At half speed 5.8 s of frames are 2.9 s of game time, still waiting; 0.4 s more makes 3.1 s,
    // past the wait.
    w.Run(5.8f);
    EXPECT_TRUE(ParentIs(*coin, holder));
    w.Run(0.4f);
    EXPECT_TRUE(ParentIs(*coin, anchor));
}

TEST_F(CoinFlight, ManaBallCreditsOnePointOnArrivalUpToTheCap) {
    for (int start : {3, 8}) {
        w.Profile().Mana = start;
        ManaBallScript* ball = LaunchBall();
        auto* effect = ball->GetGameObject().GetComponentInChildren<engine::ParticleSystem>(true);
        ASSERT_NE(effect, nullptr);
        engine::GameObject* glow = &effect->GetGameObject();
        EXPECT_TRUE(glow->ActiveSelf());
        // Arrival comes at 4 s, three of waiting and one of flight, so the mana is read 0.1 s
        // before it and 0.1 s after.
        w.Run(3.9f);
        EXPECT_EQ(w.Profile().Mana, start);
        w.Run(0.2f);
        EXPECT_EQ(w.Profile().Mana, std::min(start + 1, PlayerService::MAX_MANA)) << "from " << start;
        EXPECT_FALSE(glow->ActiveSelf());
        w.Run(1.f);
        EXPECT_FALSE(ball->GetGameObject().ActiveSelf()) << "it vanishes even at full mana";
        EXPECT_TRUE(glow->ActiveSelf()) << "recycled with its effect back on";
    }
}

TEST_F(CoinFlight, DeactivatedBeforeTheWaitEndsNeverFliesNorCredits) {
    const int gold = w.Profile().Gold;
    w.Profile().Mana = 2;
    CoinScript* coin = LaunchCoin();
    ManaBallScript* ball = LaunchBall();
    w.Run(1.f);
    coin->Deactivate();
    ball->Deactivate();
    // Seven seconds in all, longer than a full use of about five, so a wait that outlived the
    // deactivation would show up here.
    w.Run(6.f);
    EXPECT_TRUE(ParentIs(*coin, holder));
    EXPECT_TRUE(ParentIs(*ball, holder));
    EXPECT_EQ(w.Profile().Gold, gold);
    EXPECT_EQ(w.Profile().Mana, 2);
}

TEST_F(CoinFlight, EachUseCreditsItsRewardOnce) {
    const int gold = w.Profile().Gold;
    w.Profile().Mana = 2;
    CoinScript* coin = LaunchCoin();
    ManaBallScript* ball = LaunchBall();
    coin->RewardPlayer();  // the collection...
    coin->RewardPlayer();  // ...and the clean-up
    ball->RewardPlayer();
    EXPECT_EQ(w.Profile().Gold, gold + 1);
    EXPECT_EQ(w.Profile().Mana, 3);
    // Also long enough for the coin to return to the pool, which the next launch relies on to get
    // the same one.
    w.Run(5.5f);  // the ball's own arrival pays nothing more
    EXPECT_EQ(w.Profile().Mana, 3);

    // A new use pays again.
    CoinScript* again = LaunchCoin();
    ASSERT_EQ(again, coin) << "the pool hands the same coin out again";
    again->RewardPlayer();
    EXPECT_EQ(w.Profile().Gold, gold + 2);
}

TEST_F(CoinFlight, SpinStartsOnceAndRunsAcrossPoolReuse) {
    CoinScript* coin = LaunchCoin();
    w.Tick(2);
    // A copy to compare with later: a spin started anew by the second launch would no longer equal
    // it.
    engine::Tween spin = coin->RotationTween;
    ASSERT_TRUE(spin.IsActive());
    EXPECT_NEAR(coin->GetTransform().LocalEulerAngles().z, 90.f, 0.5f) << "on its edge";
    coin->Deactivate();
    w.Tick(2);
    CoinScript* again = LaunchCoin();
    w.Tick(2);
    EXPECT_EQ(again, coin);
    EXPECT_TRUE(coin->RotationTween == spin);
    EXPECT_TRUE(spin.IsActive());
}

}  // namespace
}  // namespace velmora::testing

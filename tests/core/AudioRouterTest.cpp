/*
 * Checks the static router that passes UI sound requests on to whichever controller is registered.
 * A fake controller records what arrives, so the tests can compare the arguments on both sides and
 * see who was called. The rest covers the registration itself: none, replaced, withdrawn, or left
 * behind by a controller that was destroyed.
 */
#include "core/AudioRouter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/Object.h"

namespace velmora {
namespace {

struct Played {
    UIClipsEnum clip;
    float volume;
    float delay;
};

// Both an engine object and a sound player, which is why the tests pass the same pointer to
// Register twice.
struct FakeController : engine::Object, IUISoundPlayer {
    std::vector<Played> played;
    void PlayUISound(UIClipsEnum clip, float volume, float delay) override {
        played.push_back({clip, volume, delay});
    }
};

class AudioRouterTest : public ::testing::Test {
protected:
    // The registration is static and outlives a test, while the controllers are locals; clearing
    // it keeps one test's controller out of the next.
    void TearDown() override { AudioRouter::Register(nullptr, nullptr); }
};

TEST_F(AudioRouterTest, DoesNothingBeforeAControllerRegisters) {
    AudioRouter::Register(nullptr, nullptr);
    EXPECT_EQ(AudioRouter::Player(), nullptr);
    AudioRouter::PlayUISound(UIClipsEnum::Click, 0.5f, 1.f);  // must simply return
}

TEST_F(AudioRouterTest, ForwardsWithVolumeAndDelaySwapped) {
    FakeController controller;
    AudioRouter::Register(&controller, &controller);
    // The first number, 0.25, arrives as the delay and the second, 0.2, as the volume. With both
    // left out the controller gets volume 1 and delay 0.
    AudioRouter::PlayUISound(UIClipsEnum::SkinCardHit, 0.25f, 0.2f);
    AudioRouter::PlayUISound(UIClipsEnum::Upgrade);
    ASSERT_EQ(controller.played.size(), 2u);
    EXPECT_EQ(controller.played[0].clip, UIClipsEnum::SkinCardHit);
    EXPECT_FLOAT_EQ(controller.played[0].volume, 0.2f);
    EXPECT_FLOAT_EQ(controller.played[0].delay, 0.25f);
    EXPECT_EQ(controller.played[1].clip, UIClipsEnum::Upgrade);
    EXPECT_FLOAT_EQ(controller.played[1].volume, 1.f);
    EXPECT_FLOAT_EQ(controller.played[1].delay, 0.f);
}

TEST_F(AudioRouterTest, ADestroyedControllerReadsAsEmpty) {
    auto controller = std::make_unique<FakeController>();
    AudioRouter::Register(controller.get(), controller.get());
    controller.reset();
    // A new object may reuse the slot; it is not the registered one.
    FakeController successor;
    EXPECT_EQ(AudioRouter::Player(), nullptr);
    AudioRouter::PlayUISound(UIClipsEnum::Click);
    EXPECT_TRUE(successor.played.empty());
}

TEST_F(AudioRouterTest, UnregisterClearsOnlyTheRegisteredPlayer) {
    FakeController first, second;
    AudioRouter::Register(&first, &first);
    // Withdrawing a player that is not the current one changes nothing, so a late goodbye cannot
    // silence its replacement.
    AudioRouter::Unregister(&second);
    EXPECT_EQ(AudioRouter::Player(), &first);
    AudioRouter::Register(&second, &second);
    AudioRouter::PlayUISound(UIClipsEnum::Coin);
    EXPECT_TRUE(first.played.empty());
    EXPECT_EQ(second.played.size(), 1u);
    AudioRouter::Unregister(&second);
    EXPECT_EQ(AudioRouter::Player(), nullptr);
}

}  // namespace
}  // namespace velmora

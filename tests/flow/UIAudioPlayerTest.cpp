/*
 * Checks that a UIAudioPlayer turns button presses and its object being shown into sound requests,
 * by registering a recorder as the audio router's player and reading back what arrives. Each test
 * registers its recorder before building the world and clears the router at the end, because the
 * recorder is a local that ends with the test. Objects are assembled between BeginConstruction and
 * EndConstruction, so fields set after AddComponent still count when the enable sound is decided.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/AudioRouter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "flow/UIAudioPlayer.h"

using namespace velmora;

namespace {

// Records what reaches the router's player.
struct Recorder : IUISoundPlayer {
    struct Call {
        UIClipsEnum clip;
        float volume, delay;
    };
    // Kept in order of arrival, so tests can tell an enable sound from a click by index as well as
    // by count.
    std::vector<Call> calls;
    void PlayUISound(UIClipsEnum clip, float volume, float delay) override {
        calls.push_back({clip, volume, delay});
    }
};

}  // namespace

TEST(UIAudioPlayerTest, PlaysOnClickAndEachTimeItIsShown) {
    Recorder recorder;
    AudioRouter::Register(&recorder, nullptr);
    engine::World world;
    world.BeginConstruction();
    engine::GameObject* object = world.CreateGameObject("Button");
    auto* button = object->AddComponent<engine::Button>();
    auto* player = object->AddComponent<UIAudioPlayer>();
    player->playOnClick = true;
    player->clickClip = UIClipsEnum::Click2;
    player->playOnEnable = true;
    player->enableClip = UIClipsEnum::WaveTextShow;
    world.EndConstruction();

    ASSERT_EQ(recorder.calls.size(), 1u);  // shown
    EXPECT_EQ(recorder.calls[0].clip, UIClipsEnum::WaveTextShow);
    button->Press();
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[1].clip, UIClipsEnum::Click2);
    EXPECT_EQ(recorder.calls[1].volume, 1.f);
    EXPECT_EQ(recorder.calls[1].delay, 0.f);

    // Hiding must add nothing and showing again must add one call, so the count goes from 2 to 3.
    object->SetActive(false);
    object->SetActive(true);
    ASSERT_EQ(recorder.calls.size(), 3u);
    EXPECT_EQ(recorder.calls[2].clip, UIClipsEnum::WaveTextShow);

    // The listener outlives the component harmlessly.
    world.Destroy(player);
    // Lets a frame pass after the destroy before the button is pressed again.
    world.Tick(1.f / 60.f);
    button->Press();
    EXPECT_EQ(recorder.calls.size(), 3u);
    AudioRouter::Register(nullptr, nullptr);
}

TEST(UIAudioPlayerTest, SilentWhenNotAskedOrWithoutAButton) {
    Recorder recorder;
    AudioRouter::Register(&recorder, nullptr);
    engine::World world;
    world.BeginConstruction();
    engine::GameObject* plain = world.CreateGameObject("Panel");
    plain->AddComponent<UIAudioPlayer>()->playOnClick = true;  // no button to listen to
    engine::GameObject* quiet = world.CreateGameObject("Quiet");
    auto* button = quiet->AddComponent<engine::Button>();
    quiet->AddComponent<UIAudioPlayer>();
    world.EndConstruction();
    button->Press();
    EXPECT_TRUE(recorder.calls.empty());
    // A player not asked to play on click does not subscribe at all, rather than subscribing and
    // staying silent.
    EXPECT_EQ(button->OnClick.ListenerCount(), 0);
    AudioRouter::Register(nullptr, nullptr);
}

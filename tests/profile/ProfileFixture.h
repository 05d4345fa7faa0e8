#pragma once
// A profile wired as the game wires it: the services from a container, an
// in-memory store that remembers the order of its writes, a tween clock the test
// advances by hand, and a stand-in audio controller behind the sound router.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/AudioRouter.h"
#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "engine/scene/Container.h"
#include "engine/scene/Object.h"
#include "engine/storage/MemoryStore.h"
#include "engine/tween/Tween.h"
#include "engine/util/Random.h"
#include "profile/PlayerService.h"
#include "profile/SkillRepository.h"
#include "profile/SkinStore.h"

namespace velmora::testing {

// Remembers every key written, in order.
class RecordingStore : public engine::MemoryStore {
public:
    std::vector<std::string> Writes;

protected:
    void Write(std::string_view key, const engine::StoreValue& value) override {
        Writes.emplace_back(key);
        MemoryStore::Write(key, value);
    }
};

struct FakeAudioController : engine::Object, IUISoundPlayer {
    std::vector<UIClipsEnum> Played;
    void PlayUISound(UIClipsEnum clip, float volume, float delay) override {
        // The profile plays its sounds at full volume and without a further delay.
        EXPECT_FLOAT_EQ(volume, 1.f);
        EXPECT_FLOAT_EQ(delay, 0.f);
        Played.push_back(clip);
    }
};

// The game's bindings, plus the run-time instances the app binds.
struct ProfileContainer : engine::Container {
    ProfileContainer(engine::KeyValueStore& store, engine::TweenManager& tweens) {
        BindSingle<SkinStore>();
        BindSingle<PlayerService>();
        BindSingle<GameEventBus>();
        BindSingle<SkillRepository>();
        BindInstance<engine::KeyValueStore>(store);
        BindInstance<engine::TweenManager>(tweens);
    }
};

class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() { AudioRouter::Register(&audio, &audio); }
    ~ProfileTest() override { AudioRouter::Register(nullptr, nullptr); }

    // The profile, loaded from whatever the test put into the store.
    PlayerService& Loaded() {
        profile.Init();
        store.Writes.clear();
        return profile;
    }

    // Every profile event raised, with the profile's values as the handler saw them.
    void ListenToEverything() {
        auto note = [this](std::string what) {
            events.push_back(what + " gold=" + std::to_string(profile.Gold) +
                             " mana=" + std::to_string(profile.Mana));
        };
        bus.On<GoldGainedEvent>(
            this, [=](GoldGainedEvent& e) { note("GoldGained(" + std::to_string(e.Amount) + ")"); });
        bus.On<GoldSpentEvent>(
            this, [=](GoldSpentEvent& e) { note("GoldSpent(" + std::to_string(e.Amount) + ")"); });
        bus.On<ManaChangedEvent>(this, [=](ManaChangedEvent&) { note("ManaChanged"); });
        bus.On<PlayerDamagedEvent>(this, [this](PlayerDamagedEvent& e) {
            events.push_back("PlayerDamaged(" + std::to_string(e.Damage) +
                             ") hp=" + std::to_string(profile.Hp));
        });
        bus.On<MaxHpUpgradedEvent>(this, [this](MaxHpUpgradedEvent&) {
            events.push_back("MaxHpUpgraded level=" + std::to_string(profile.MaxHpLevel) +
                             " hp=" + std::to_string(static_cast<int>(profile.Hp)));
        });
        bus.On<SkillUnlockedEvent>(this, [this](SkillUnlockedEvent& e) {
            int skill = static_cast<int>(e.Skill);
            events.push_back("SkillUnlocked(" + std::to_string(skill) +
                             ") level=" + std::to_string(profile.GetSkillDamageLevel(e.Skill)));
        });
        bus.On<MagicMissileSkinChangedEvent>(this, [this](MagicMissileSkinChangedEvent&) {
            events.push_back(
                "SkinChanged selected=" + std::to_string(static_cast<int>(profile.MagicMissileSkinSelected)) +
                " stored=" + std::to_string(store.GetInt("MagicMissileSkin", -1)));
        });
    }

    engine::Random random{1};
    engine::TweenManager tweens{random};
    RecordingStore store;
    FakeAudioController audio;
    ProfileContainer container{store, tweens};
    PlayerService& profile = container.Resolve<PlayerService>();
    GameEventBus& bus = container.Resolve<GameEventBus>();
    SkillRepository& skills = container.Resolve<SkillRepository>();
    SkinStore& skins = container.Resolve<SkinStore>();
    std::vector<std::string> events;
};

}  // namespace velmora::testing

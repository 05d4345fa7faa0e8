#pragma once
// What coins and mana balls have in common: thrown out of a killed enemy, they
// bounce on the ground for a while, then fly to their counter on the HUD,
// vanish there and go back to the pool. Every wait and flight runs on game
// time, so slow motion slows them and a pause holds them.
//
//   pooled -> Activate -> Launch (3 s on the ground) -> SendToCounter (1 s flight,
//   1 s hidden at the counter) -> Deactivate -> pooled
#include <glm/vec3.hpp>

#include "core/IPoolable.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
class Container;
class Rigidbody;
}  // namespace engine

namespace velmora {

class PlayerService;

class LootPickup : public engine::Component, public IPoolable {
public:
    static constexpr float GROUND_SECONDS = 3.f;
    static constexpr float FLIGHT_SECONDS = 1.f;
    static constexpr float VANISH_SECONDS = 1.f;
    static constexpr float SIDE_SPEED = 2.f;
    static constexpr float MIN_PITCH = 0.75f;
    static constexpr float MAX_PITCH = 1.25f;
    static constexpr float LAUNCH_VOLUME = 0.25f;
    static constexpr float ARRIVAL_VOLUME = 0.2f;

    bool IsAvailableForPool = true;
    bool ReceivedReward = false;
    engine::AudioClipPtr LaunchClip, BounceClip;
    engine::Sequence CurrentSequence;
    engine::Handle<engine::GameObject> OriginalParent;

    void Inject(engine::Container& container) override;

    // Throws the piece up with a small random sideways push and starts the wait on the ground.
    void Launch();
    // Flies to the counter's anchor, then vanishes there.
    void SendToCounter();
    // Credits the piece's reward, once per use.
    void RewardPlayer();

    bool IsAvailable() const override { return IsAvailableForPool; }
    void Recycle() override;
    void Deactivate() override;
    void Activate() override;

protected:
    // The upward part of the launch speed at full strength.
    virtual float UpwardSpeed() const = 0;
    // The counter anchor this piece flies to.
    virtual engine::Handle<engine::GameObject> Anchor() const = 0;
    // The reward itself (1 gold or 1 mana).
    virtual void Credit() = 0;
    virtual void OnLaunched() {}
    // At the counter, after the velocity is zeroed and before the arrival sound.
    virtual void OnArrived() = 0;
    virtual void OnRecycled() = 0;

    engine::Rigidbody* Body() const;
    engine::AudioSource* Source() const;
    // One-shot of `clip` at `volume`, at a random pitch.
    void PlayWithRandomPitch(const engine::AudioClipPtr& clip, float volume);

    PlayerService* _playerService = nullptr;
};

}  // namespace velmora

#pragma once
// A coin thrown out of a killed enemy. It spins on its edge, bounces on the
// ground and flies to the HUD's gold counter. A coin is a token: the kill's
// gold is credited by the KillReward that threw it; a coin credits 1 gold only
// when the flow collects the coins still in play at the end of a stage.
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "loot/LootPickup.h"

namespace velmora {

class CoinScript : public LootPickup {
public:
    static constexpr float SPIN_SECONDS = 0.25f;  // one full turn
    static constexpr float UPWARD_SPEED = 10.f;
    static constexpr float BOUNCE_VOLUME = 0.25f;

    engine::Tween RotationTween;
    // The gold counter's anchor; set before each launch.
    engine::Handle<engine::GameObject> CameraCoinHolder;

    // Starts the endless spin, once for the coin's whole life (it survives pooling).
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    float UpwardSpeed() const override { return UPWARD_SPEED; }
    engine::Handle<engine::GameObject> Anchor() const override { return CameraCoinHolder; }
    void Credit() override;
    void OnLaunched() override;
    void OnArrived() override;
    void OnRecycled() override;

private:
    void ShowLook(bool shown);
};

}  // namespace velmora

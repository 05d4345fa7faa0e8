#pragma once
// A mana ball that now and then comes out of a killed enemy. It bounces on the
// ground, flies to the HUD's mana orb and credits 1 mana point when it gets
// there (nothing at full mana; it still flies and vanishes).
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "loot/LootPickup.h"

namespace velmora {

class ManaBallScript : public LootPickup {
public:
    static constexpr float UPWARD_SPEED = 15.f;

    // The mana orb's anchor; set before each launch.
    engine::Handle<engine::GameObject> CameraHolder;

protected:
    float UpwardSpeed() const override { return UPWARD_SPEED; }
    engine::Handle<engine::GameObject> Anchor() const override { return CameraHolder; }
    void Credit() override;
    void OnArrived() override;
    void OnRecycled() override;

private:
    // The object of the first particle effect among the children, inactive ones included.
    engine::GameObject* EffectObject() const;
};

}  // namespace velmora

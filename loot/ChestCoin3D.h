#pragma once
// The pile of gold that rises out of a chest that held gold: it climbs and
// settles, drifting forward while it turns two and three-quarter times, then
// bobs gently for as long as it stays.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class ParticleSystem;
}

namespace velmora {

class ChestCoin3D : public engine::Component {
public:
    static constexpr float TURN_DEGREES = 990.f;
    static constexpr float BOB_HEIGHT = 0.05f;
    static constexpr float BOB_SECONDS = 5.f;  // each way

    engine::Handle<engine::ParticleSystem> CoinFlyEffect;

    // Called once the piece sits on the opened chest.
    void Launch();
    bool IsBobbing() const { return idleSequence.IsActive(); }

private:
    engine::Sequence ShowSequence;
    engine::Sequence idleSequence;
};

}  // namespace velmora

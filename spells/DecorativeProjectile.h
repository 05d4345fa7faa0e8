#pragma once
// A harmless look-alike of a missile for the skin menu's claim effect: a trail
// and an explosion, no damage, no physics. Starts hidden.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class ParticleSystem;
}

namespace velmora {

class DecorativeProjectile : public engine::Component {
public:
    static constexpr float HIDE_AFTER_EXPLOSION_SECONDS = 0.5f;

    engine::Handle<engine::ParticleSystem> Trail;
    engine::Handle<engine::ParticleSystem> Explosion;

    void Start() override;
    void Launch();
    void Explode();

private:
    engine::Tween deactivateDelayed;
    bool started = false;
};

}  // namespace velmora

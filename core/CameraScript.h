#pragma once
// On the main camera: shakes its rotation when something explodes nearby.
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace velmora {

class CameraScript : public engine::Component {
public:
    static constexpr float DEGREES_PER_STRENGTH = 10.f;
    static constexpr int SHAKE_VIBRATO = 10;
    static constexpr float SHAKE_RANDOMNESS = 90.f;

    engine::Tween ShakeTween;

    // Finishes a running shake, then shakes for `strength` game seconds by up to
    // strength x 10 degrees, fading out.
    void Shake(float strength);
};

}  // namespace velmora

#pragma once
// The HUD's punch, shared by every counter and icon that answers a change (the
// stage gold, the crystal's health, the wave): the element's scale is pushed by
// +0.5 on each axis and springs back to its start over 0.5 s, with 1 vibration
// and elasticity 1, on real time, so it plays at normal speed in slow motion.
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace velmora {

struct HudPunch {
    static constexpr float SCALE = 0.5f;
    static constexpr float SECONDS = 0.5f;
    static constexpr int VIBRATO = 1;
    static constexpr float ELASTICITY = 1.f;

    // Punches `element`'s scale; the tween is linked to the element.
    static engine::Tween Play(engine::TweenManager& tweens, engine::GameObject& element);
};

}  // namespace velmora

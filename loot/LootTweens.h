#pragma once
// The tweens the loot pieces, chests and the summary screen share. Every tween
// writes through a handle and is linked to the object it writes, so it stops
// by itself once that object is gone. Time base and easing are the caller's
// (SetUpdate, SetEase), except where a function says otherwise.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class TweenManager;
}  // namespace engine

namespace velmora {

// The rise out of an opened chest that every reward piece plays: up, then
// settling down a little, while it drifts forward (and right) and turns about
// the vertical; all out cubic but the settle (in-out cubic), on real time.
struct RiseMotion {
    float Rise = 0.3f;
    float RiseSeconds = 0.66f;
    float Settle = 0.2f;
    float SettleSeconds = 1.24f;
    float Forward = 0.11f;
    float Right = 0.f;
    float Turn = 900.f;   // degrees
    float Seconds = 2.f;  // of the drift, turn and scale
    std::optional<glm::vec3> Scale;
};

class LootTweens {
public:
    // Removes `sequence` from `list` (a finished sequence takes itself out).
    static void Forget(std::vector<engine::Sequence>& list, const engine::Sequence& sequence);
    // Finishes, with their callbacks, the sequences of a copy of `list` (a
    // callback may add to it or take itself out).
    static void FinishAll(std::vector<engine::Sequence>& list);

    // Local position moved by `delta` (relative and blendable, so moves add up).
    static engine::Tween MoveLocalBy(engine::TweenManager& tweens, engine::GameObject& target,
                                     glm::vec3 delta, float seconds, engine::Ease ease);
    static engine::Tween MoveLocalTo(engine::TweenManager& tweens, engine::GameObject& target, glm::vec3 end,
                                     float seconds, engine::Ease ease);
    // One axis of the local position (0 x, 1 y, 2 z).
    static engine::Tween MoveLocalAxisTo(engine::TweenManager& tweens, engine::GameObject& target, int axis,
                                         float end, float seconds, engine::Ease ease, bool snapping = false);
    static engine::Tween MoveTo(engine::TweenManager& tweens, engine::GameObject& target, glm::vec3 end,
                                float seconds, engine::Ease ease);
    // Turns the local rotation by `degrees` about the parent's up axis, the full
    // amount (past 360), from the rotation it has when the tween starts.
    static engine::Tween SpinBy(engine::TweenManager& tweens, engine::GameObject& target, float degrees,
                                float seconds, engine::Ease ease);
    static engine::Tween ScaleTo(engine::TweenManager& tweens, engine::GameObject& target, glm::vec3 end,
                                 float seconds, engine::Ease ease);
    // Scale to `end` with an out-back overshoot of `overshoot` (the library's curve has a fixed one).
    static engine::Tween ScaleToOutBack(engine::TweenManager& tweens, engine::GameObject& target,
                                        glm::vec3 end, float seconds, float overshoot);
    static engine::Tween SizeTo(engine::TweenManager& tweens, engine::RectTransform& target, glm::vec2 end,
                                float seconds, engine::Ease ease);
    static engine::Tween FadeTo(engine::TweenManager& tweens, engine::Image& target, float alpha,
                                float seconds, engine::Ease ease);
    // Endless bob on real time: up by `height` over `halfPeriod`, down again, in-out cubic.
    static engine::Sequence Bob(engine::TweenManager& tweens, engine::GameObject& target, float height,
                                float halfPeriod);

    // The rise of a reward piece, along the piece's own axes as they are now.
    static engine::Sequence RiseAndSpin(engine::TweenManager& tweens, engine::GameObject& target,
                                        const RiseMotion& motion);

    // Out-back easing with a chosen overshoot (1.70158 is the library's).
    static float OutBack(float t, float overshoot);
};

}  // namespace velmora

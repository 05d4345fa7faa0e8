#pragma once
// The moves the stage presentations build their sequences from: uniform and
// per-axis scales, local heights, anchored x, turns about the screen's depth
// axis and image fades. Each writes one scene object's transform (or one
// graphic's colour), is linked to that object so it stops writing once the
// object is gone, and reads its start value when it starts. A missing object
// gives an empty tween, which a sequence leaves out.
//
// The time base is the caller's: set it on the tween, or on the sequence that
// drives it.
#include <glm/vec3.hpp>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Graphic;
class TweenManager;
}  // namespace engine

namespace velmora {

class PresentationTweens {
public:
    // Local scale to `end`.
    static engine::Tween Scale(engine::TweenManager& tweens, engine::GameObject* object, glm::vec3 end,
                               float duration, engine::Ease ease);
    // Local y to `end`, x and z kept.
    static engine::Tween LocalY(engine::TweenManager& tweens, engine::GameObject* object, float end,
                                float duration, engine::Ease ease);
    // Local y to `end` easing out-back with the given overshoot (the engine's
    // OutBack has the usual 1.70158).
    static engine::Tween LocalYOutBack(engine::TweenManager& tweens, engine::GameObject* object, float end,
                                       float duration, float overshoot);
    // Local (anchored) x to `end`, y and z kept; with snapping, whole units only.
    static engine::Tween LocalX(engine::TweenManager& tweens, engine::GameObject* object, float end,
                                float duration, engine::Ease ease, bool snapping);
    // Local rotation to `degrees` about the local z axis, the shorter way round.
    static engine::Tween RotateZ(engine::TweenManager& tweens, engine::GameObject* object, float degrees,
                                 float duration, engine::Ease ease);
    // The graphic's alpha to `end`, its colour kept.
    static engine::Tween Alpha(engine::TweenManager& tweens, engine::Graphic* graphic, float end,
                               float duration, engine::Ease ease);

    // The scene object of a component reference, or nullptr once it is gone.
    template <class T>
    static engine::GameObject* ObjectOf(const engine::Handle<T>& component) {
        T* c = component.Get();
        return c ? &c->GetGameObject() : nullptr;
    }

    // Out-back easing of t in [0, 1] with overshoot s: 1 + (s + 1)(t - 1)^3 + s (t - 1)^2.
    static float OutBack(float t, float overshoot);
};

}  // namespace velmora

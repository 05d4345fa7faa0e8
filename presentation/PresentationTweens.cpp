/*
 * Builds single-property tweens from a getter, a setter and an end value. The setters hold raw
 * pointers, so SetLink to the owning object is what keeps a tween from writing after that object
 * is gone. Nothing here chooses a clock or starts a sequence; callers insert the results into
 * theirs.
 */
#include "presentation/PresentationTweens.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace velmora {

engine::Tween PresentationTweens::Scale(engine::TweenManager& tweens, engine::GameObject* object,
                                        glm::vec3 end, float duration, engine::Ease ease) {
    // The empty tween lets callers pass the result of ObjectOf or a handle's Get straight in,
    // without a check of their own.
    if (!object) return {};
    engine::Transform* t = &object->GetTransform();
    return tweens
        .To<glm::vec3>([t] { return t->LocalScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); }, end,
                       duration)
        .SetEase(ease)
        .SetTarget(t)
        .SetLink(object);
}

engine::Tween PresentationTweens::LocalY(engine::TweenManager& tweens, engine::GameObject* object, float end,
                                         float duration, engine::Ease ease) {
    if (!object) return {};
    engine::Transform* t = &object->GetTransform();
    return tweens
        .To<float>([t] { return t->LocalPosition().y; },
                   [t](float y) {
                       // The position is read again on each write, so another tween may move x or
                       // z at the same time without being undone.
                       glm::vec3 p = t->LocalPosition();
                       t->SetLocalPosition({p.x, y, p.z});
                   },
                   end, duration)
        .SetEase(ease)
        .SetTarget(t)
        .SetLink(object);
}

engine::Tween PresentationTweens::LocalYOutBack(engine::TweenManager& tweens, engine::GameObject* object,
                                                float end, float duration, float overshoot) {
    if (!object) return {};
    engine::Transform* t = &object->GetTransform();
    // The tween runs a linear 0..1 progress; the start height is taken when the
    // tween starts (the getter is read then) and the curve is applied here.
    auto start = std::make_shared<float>(0.f);
    // Getter and setter share the start height through the pointer; a plain float captured by copy
    // would stay 0 in the setter.
    return tweens
        .To<float>(
            [t, start] {
                *start = t->LocalPosition().y;
                return 0.f;
            },
            [t, start, end, overshoot](float progress) {
                glm::vec3 p = t->LocalPosition();
                // From -400 to 0, an eased progress of 1.125 gives 50: the object passes its end
                // height and then comes back to it.
                float y = *start + (end - *start) * OutBack(progress, overshoot);
                t->SetLocalPosition({p.x, y, p.z});
            },
            1.f, duration)
        .SetEase(engine::Ease::Linear)
        .SetTarget(t)
        .SetLink(object);
}

engine::Tween PresentationTweens::LocalX(engine::TweenManager& tweens, engine::GameObject* object, float end,
                                         float duration, engine::Ease ease, bool snapping) {
    if (!object) return {};
    engine::Transform* t = &object->GetTransform();
    return tweens
        .To<float>([t] { return t->LocalPosition().x; },
                   [t](float x) {
                       glm::vec3 p = t->LocalPosition();
                       t->SetLocalPosition({x, p.y, p.z});
                   },
                   end, duration)
        .SetEase(ease)
        .SetSnapping(snapping)
        .SetTarget(t)
        .SetLink(object);
}

engine::Tween PresentationTweens::RotateZ(engine::TweenManager& tweens, engine::GameObject* object,
                                          float degrees, float duration, engine::Ease ease) {
    if (!object) return {};
    engine::Transform* t = &object->GetTransform();
    // An object standing at 270 degrees and sent to 0 therefore turns by 90, not by 270.
    glm::quat end = engine::Transform::EulerToQuat({0.f, 0.f, degrees});
    // Quaternions interpolate by slerp, which takes the shorter arc.
    return tweens
        .To<glm::quat>([t] { return t->LocalRotation(); }, [t](glm::quat q) { t->SetLocalRotation(q); }, end,
                       duration)
        .SetEase(ease)
        .SetTarget(t)
        .SetLink(object);
}

// Target and link are the graphic itself rather than its scene object, since the graphic is what
// the lambdas dereference.
engine::Tween PresentationTweens::Alpha(engine::TweenManager& tweens, engine::Graphic* graphic, float end,
                                        float duration, engine::Ease ease) {
    if (!graphic) return {};
    return tweens
        .To<float>([graphic] { return graphic->Color.a; }, [graphic](float a) { graphic->Color.a = a; }, end,
                   duration)
        .SetEase(ease)
        .SetTarget(graphic)
        .SetLink(graphic);
}

// Gives exactly 0 at t = 0 and 1 at t = 1 for any overshoot. With overshoot 2 and t = 0.5, u is
// -0.5 and the result is 1 - 0.375 + 0.5 = 1.125, already past the end.
float PresentationTweens::OutBack(float t, float overshoot) {
    float u = t - 1.f;
    return 1.f + (overshoot + 1.f) * u * u * u + overshoot * u * u;
}

}  // namespace velmora

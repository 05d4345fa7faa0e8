/*
 * Builds the shared motions as tweens whose getters and setters go through a handle, so a target
 * that has gone is neither read nor written. The small factories each drive one property:
 * position, rotation, scale, size or alpha. Bob and RiseAndSpin combine them into sequences,
 * relying on MoveLocalBy being additive so that several moves can act on one position. Forget and
 * FinishAll look after the lists in which callers keep running sequences, and are written to work
 * while those lists change.
 */
#include "loot/LootTweens.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

// Goes by equality, not by index, so it still finds the right entry after others have left the
// list. A sequence that is not listed changes nothing.
void LootTweens::Forget(std::vector<engine::Sequence>& list, const engine::Sequence& sequence) {
    std::erase_if(list, [&](const engine::Sequence& s) { return s == sequence; });
}

void LootTweens::FinishAll(std::vector<engine::Sequence>& list) {
    // Completing a sequence can run a callback that calls Forget on this same list, which would
    // invalidate a loop over it. A sequence added by a callback is not in the copy and stays
    // pending. The list is not cleared here: entries leave it through their own completion
    // callbacks.
    std::vector<engine::Sequence> pending = list;
    // An earlier callback in this pass may already have ended a later sequence, hence the test on
    // each one.
    for (engine::Sequence& sequence : pending)
        if (sequence.IsActive()) sequence.Complete(true);
}

namespace {

using ObjectRef = engine::Handle<engine::GameObject>;

}  // namespace

// The end value is an offset, not a place: from y = 1 a delta of 0.3 ends at 1.3, plus whatever
// other blendable moves add meanwhile. RiseAndSpin needs this to climb and drift at once.
engine::Tween LootTweens::MoveLocalBy(engine::TweenManager& tweens, engine::GameObject& target,
                                      glm::vec3 delta, float seconds, engine::Ease ease) {
    ObjectRef ref(&target);
    return tweens
        .To<glm::vec3>([ref] { return ref ? ref->GetTransform().LocalPosition() : glm::vec3(0.f); },
                       [ref](glm::vec3 p) {
                           if (ref) ref->GetTransform().SetLocalPosition(p);
                       },
                       delta, seconds)
        .SetRelative()
        .SetBlendable()
        .SetEase(ease)
        .SetLink(&target);
}

// The end is an absolute local position and the whole vector is written, so two of these running
// on one target would overwrite each other; use MoveLocalBy for moves that must add up.
engine::Tween LootTweens::MoveLocalTo(engine::TweenManager& tweens, engine::GameObject& target, glm::vec3 end,
                                      float seconds, engine::Ease ease) {
    ObjectRef ref(&target);
    return tweens
        .To<glm::vec3>([ref] { return ref ? ref->GetTransform().LocalPosition() : glm::vec3(0.f); },
                       [ref](glm::vec3 p) {
                           if (ref) ref->GetTransform().SetLocalPosition(p);
                       },
                       end, seconds)
        .SetEase(ease)
        .SetLink(&target);
}

// The axis indexes the vector directly and is not checked, so it has to be 0, 1 or 2.
engine::Tween LootTweens::MoveLocalAxisTo(engine::TweenManager& tweens, engine::GameObject& target, int axis,
                                          float end, float seconds, engine::Ease ease, bool snapping) {
    ObjectRef ref(&target);
    return tweens
        .To<float>([ref, axis] { return ref ? ref->GetTransform().LocalPosition()[axis] : 0.f; },
                   [ref, axis](float v) {
                       if (!ref) return;
                       // The position is read afresh on each write, so the other two axes keep
                       // what other tweens have given them in the meantime.
                       glm::vec3 p = ref->GetTransform().LocalPosition();
                       p[axis] = v;
                       ref->GetTransform().SetLocalPosition(p);
                   },
                   end, seconds)
        .SetEase(ease)
        .SetSnapping(snapping)
        .SetLink(&target);
}

// Works in world space, unlike the local moves above, so the end does not depend on the target's
// parent.
engine::Tween LootTweens::MoveTo(engine::TweenManager& tweens, engine::GameObject& target, glm::vec3 end,
                                 float seconds, engine::Ease ease) {
    ObjectRef ref(&target);
    return tweens
        .To<glm::vec3>([ref] { return ref ? ref->GetTransform().Position() : glm::vec3(0.f); },
                       [ref](glm::vec3 p) {
                           if (ref) ref->GetTransform().SetPosition(p);
                       },
                       end, seconds)
        .SetEase(ease)
        .SetLink(&target);
}

// Tweens a plain angle instead of blending two rotations, which would lose the full turns: 900
// degrees gives two and a half turns and ends half a turn from the start.
engine::Tween LootTweens::SpinBy(engine::TweenManager& tweens, engine::GameObject& target, float degrees,
                                 float seconds, engine::Ease ease) {
    ObjectRef ref(&target);
    // The start is read on the first write, when the tween begins (or is completed unstarted).
    auto start = std::make_shared<std::optional<glm::quat>>();
    return tweens
        .Float(
            0.f, degrees, seconds,
            [ref, start](float angle) {
                if (!ref) return;
                engine::Transform& t = ref->GetTransform();
                if (!*start) *start = t.LocalRotation();
                // The turn is multiplied on the left, which makes it about the parent's up axis;
                // on the right it would follow the piece's own tilt. Each write starts from the
                // stored rotation, so no error builds up, but other changes to the rotation during
                // the spin are overwritten.
                t.SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0.f, 1.f, 0.f)) * **start);
            })
        .SetEase(ease)
        .SetLink(&target);
}

engine::Tween LootTweens::ScaleTo(engine::TweenManager& tweens, engine::GameObject& target, glm::vec3 end,
                                  float seconds, engine::Ease ease) {
    ObjectRef ref(&target);
    return tweens
        .To<glm::vec3>([ref] { return ref ? ref->GetTransform().LocalScale() : glm::vec3(0.f); },
                       [ref](glm::vec3 s) {
                           if (ref) ref->GetTransform().SetLocalScale(s);
                       },
                       end, seconds)
        .SetEase(ease)
        .SetLink(&target);
}

// Drives a plain 0 to 1 progress and shapes it with OutBack inside the setter. The tween's own
// ease must therefore stay linear, or the two curves would be applied on top of each other.
engine::Tween LootTweens::ScaleToOutBack(engine::TweenManager& tweens, engine::GameObject& target,
                                         glm::vec3 end, float seconds, float overshoot) {
    ObjectRef ref(&target);
    auto start = std::make_shared<std::optional<glm::vec3>>();
    return tweens
        .Float(0.f, 1.f, seconds,
               [ref, start, end, overshoot](float t) {
                   if (!ref) return;
                   engine::Transform& transform = ref->GetTransform();
                   // Taken on the first write, so a scale set between building and starting the
                   // tween is respected. The shared pointer keeps one start value for all copies
                   // of the callback.
                   if (!*start) *start = transform.LocalScale();
                   float k = OutBack(t, overshoot);
                   transform.SetLocalScale(**start + (end - **start) * k);
               })
        .SetEase(engine::Ease::Linear)
        .SetLink(&target);
}

engine::Tween LootTweens::SizeTo(engine::TweenManager& tweens, engine::RectTransform& target, glm::vec2 end,
                                 float seconds, engine::Ease ease) {
    engine::Handle<engine::RectTransform> ref(&target);
    return tweens
        .To<glm::vec2>([ref] { return ref ? ref->SizeDelta : glm::vec2(0.f); },
                       [ref](glm::vec2 size) {
                           if (ref) ref->SizeDelta = size;
                       },
                       end, seconds)
        .SetEase(ease)
        .SetLink(&target);
}

// Only the alpha is written, so a tint given to the image during the fade is kept.
engine::Tween LootTweens::FadeTo(engine::TweenManager& tweens, engine::Image& target, float alpha,
                                 float seconds, engine::Ease ease) {
    engine::Handle<engine::Image> ref(&target);
    return tweens
        .To<float>([ref] { return ref ? ref->Color.a : 0.f; },
                   [ref](float a) {
                       if (ref) ref->Color.a = a;
                   },
                   alpha, seconds)
        .SetEase(ease)
        .SetLink(&target);
}

// The two moves cancel out, so each loop ends where it began and the restart shows no jump. A half
// period of 1 second gives a 2 second cycle.
engine::Sequence LootTweens::Bob(engine::TweenManager& tweens, engine::GameObject& target, float height,
                                 float halfPeriod) {
    engine::Sequence bob = tweens.CreateSequence();
    bob.Append(MoveLocalBy(tweens, target, {0.f, height, 0.f}, halfPeriod, engine::Ease::InOutCubic));
    bob.Append(MoveLocalBy(tweens, target, {0.f, -height, 0.f}, halfPeriod, engine::Ease::InOutCubic));
    // With -1 the loop never completes by itself; it runs until it is stopped or its target goes.
    bob.SetLoops(-1, engine::LoopType::Restart);
    bob.SetUpdate(true);
    bob.SetLink(&target);
    return bob;
}

engine::Sequence LootTweens::RiseAndSpin(engine::TweenManager& tweens, engine::GameObject& target,
                                         const RiseMotion& motion) {
    // The piece's axes in its parent's space, where its local position lives.
    glm::quat rotation = target.GetTransform().LocalRotation();
    // The axes are read once, before the spin begins. Taken again during the turn, forward and
    // right would swing round with the piece and bend the drift into a spiral.
    glm::vec3 up = rotation * glm::vec3(0.f, 1.f, 0.f);
    glm::vec3 forward = rotation * glm::vec3(0.f, 0.f, 1.f);
    glm::vec3 right = rotation * glm::vec3(1.f, 0.f, 0.f);
    using engine::Ease;
    engine::Sequence rise = tweens.CreateSequence();
    // The two appended moves run one after the other: by default 0.3 up in 0.66 s, then 0.2 down
    // in 1.24 s, a net rise of 0.1 after 1.9 s. What is inserted at 0 runs beside them for 2 s and
    // so sets the total length.
    rise.Append(MoveLocalBy(tweens, target, up * motion.Rise, motion.RiseSeconds, Ease::OutCubic));
    rise.Append(MoveLocalBy(tweens, target, -up * motion.Settle, motion.SettleSeconds, Ease::InOutCubic));
    rise.Insert(0.f, MoveLocalBy(tweens, target, forward * motion.Forward, motion.Seconds, Ease::OutCubic));
    if (motion.Right != 0.f)
        rise.Insert(0.f, MoveLocalBy(tweens, target, right * motion.Right, motion.Seconds, Ease::OutCubic));
    rise.Insert(0.f, SpinBy(tweens, target, motion.Turn, motion.Seconds, Ease::OutCubic));
    // Without a scale in the motion the piece's scale is left alone, free for another tween to
    // drive.
    if (motion.Scale)
        rise.Insert(0.f, ScaleTo(tweens, target, *motion.Scale, motion.Seconds, Ease::OutCubic));
    rise.SetUpdate(true);
    rise.SetLink(&target);
    return rise;
}

float LootTweens::OutBack(float t, float overshoot) {
    float u = t - 1.f;
    return 1.f + (overshoot + 1.f) * u * u * u + overshoot * u * u;
}

}  // namespace velmora

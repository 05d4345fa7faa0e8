#pragma once
// The tween engine: values driven through setters over a duration with an
// easing, on game time (scaled) or real time, plus sequences and the punch,
// shake and jump tweens. The vocabulary and its semantics are written down in
// the project's tween notes; our default easing is OutQuad.
//
//   Tween t = tweens.To<glm::vec3>(getter, setter, end, 1.f).SetEase(Ease::InOutCubic);
//   Sequence s = tweens.CreateSequence();
//   s.Append(t).AppendInterval(0.5f).AppendCallback([] { ... });
//
// Tween and Sequence are small handles (manager, slot, generation). A handle to
// a tween that has finished and been forgotten, or was killed, reads as not
// active; every call on such a handle is a harmless no-op.
//
// A tween inside a sequence is driven by it: Kill, Complete, Pause and Play on
// its handle do nothing (control the sequence), and its settings are fixed.
// A tween that loops for ever counts as one loop inside a sequence.
// Punch and Shake apply their easing to each segment (Punch: OutQuad, Shake:
// Linear); Jump applies its easing to the whole jump (Linear by default).
#include <cstdint>
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Random;
class TweenManager;

enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
public:
    Tween() = default;

    // Created and not yet killed or finished (a finished tween is forgotten).
    bool IsActive() const;
    // Reached its end (all loops). False for a handle that is no longer active.
    bool IsComplete() const;
    bool IsPlaying() const;

    // Stops where it is; nothing more fires. With complete, jumps to the end first.
    void Kill(bool complete = false);
    // Jumps to the final state and fires on-complete. For a sequence, withCallbacks
    // also fires the callbacks not yet reached ("finish"); without, they are skipped
    // ("cut short"). Does nothing for a tween that loops for ever.
    void Complete(bool withCallbacks = true);
    void Pause();
    void Play();

    // Settings; they take effect only before the tween starts.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 = for ever
    Tween& SetUpdate(bool ignoreTimeScale);                         // true = real time
    Tween& SetRelative(bool relative = true);                       // end = start + value
    Tween& SetSnapping(bool snapping = true);                       // round to whole units
    Tween& SetTarget(const void* target);                           // for CompleteAll/KillAll
    // Kills the tween silently once this object is destroyed, so a setter never
    // writes into a destroyed object.
    Tween& SetLink(const Object* owner);
    // The given end value becomes the start and the current value the end; the
    // target jumps to the start at once.
    Tween& From();
    Tween& SetAutoKill(bool autoKill);
    // Blendable ("move by"): each update adds only the change since the last one to
    // whatever the value is now, so several blendable tweens on one value add up.
    // With SetRelative the change is the given value; without, end minus start.
    Tween& SetBlendable(bool blendable = true);

    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    const void* Target() const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    Tween(TweenManager* manager, uint32_t slot, uint32_t generation)
        : manager(manager), slot(slot), generation(generation) {}

    TweenManager* manager = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

class Sequence : public Tween {
public:
    Sequence() = default;

    // Adding a tween takes it out of independent play: the sequence drives it.
    Sequence& Append(Tween tween);
    Sequence& Prepend(Tween tween);
    Sequence& Join(Tween tween);  // starts with the last item added
    Sequence& Insert(float atPosition, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& PrependCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);

private:
    friend class TweenManager;
    Sequence(TweenManager* manager, uint32_t slot, uint32_t generation) : Tween(manager, slot, generation) {}
};

class TweenManager {
public:
    explicit TweenManager(Random& random);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Generic tweens: T is float, glm::vec2, glm::vec3, glm::vec4 or glm::quat
    // (quaternions interpolate by slerp).
    template <class T>
    Tween To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration);

    // Punch: vibrates from the start value by `punch` and comes back to it.
    Tween Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 punch,
                float duration, int vibrato = 10, float elasticity = 1.f);
    // Shake: random offsets around the start value, ending where it started.
    Tween Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, float duration,
                glm::vec3 strength, int vibrato = 10, float randomness = 90.f, bool snapping = false,
                bool fadeOut = true);
    // Jump: moves to `end` while hopping `count` times `power` high.
    Tween Jump(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end,
               float power, int count, float duration, bool snapping = false);

    // A tween that only waits, then calls back.
    Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);
    // A float from `from` to `to`, handed to `onValue` on every update.
    Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

    Sequence CreateSequence();

    // Every live tween registered with `target` (SetTarget). Return how many.
    int CompleteAll(const void* target, bool withCallbacks = true);
    int KillAll(const void* target, bool complete = false);
    int KillEverything();
    bool IsTweening(const void* target) const;

    // Advances every playing tween: game-time tweens by scaledDelta, real-time
    // tweens by unscaledDelta.
    void Update(float scaledDelta, float unscaledDelta);

    // Live tweens and sequences (not those nested inside a sequence).
    int ActiveCount() const;

    struct Impl;

private:
    friend class Tween;
    friend class Sequence;
    Impl* impl;
};

}  // namespace engine

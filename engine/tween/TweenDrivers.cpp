// Value drivers and the factories that make tweens with them.
//
//   ValueDriver<T>  float and glm vectors, component-wise
//   QuatDriver      rotations, by slerp
//   PathDriver      punch and shake: waypoints (offsets from the start) over segments
//   JumpDriver      jump: linear drift to the end plus out-quad hops
//   CallDriver      delayed calls: no value, an action when done
//
// Blendable drivers keep the offset they have written so far and add only its
// change to the value as it is now, so several of them on one value add up.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/tween/TweenImpl.h"
#include "engine/util/Random.h"

namespace engine {

using tweening::Driver;
using tweening::Record;

namespace {

float Snap(float v) {
    return std::round(v);
}
template <int N>
glm::vec<N, float> Snap(const glm::vec<N, float>& v) {
    return glm::round(v);
}

// ---- ValueDriver -----------------------------------------------------------

template <class T>
class ValueDriver final : public Driver {
public:
    ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T value)
        : getter(std::move(getter)), setter(std::move(setter)), value(value) {}

    void Begin(Record& r) override {
        last = T(0.f);
        if (r.fromApplied) {
            if (!r.blendable) change = end - start;
            return;
        }
        if (r.blendable) {
            change = r.relative ? value : value - getter();
            return;
        }
        start = getter();
        end = r.relative ? start + value : value;
        change = end - start;
    }

    void From(Record& r) override {
        if (!haveOrigin) {
            origin = getter();
            haveOrigin = true;
        }
        if (r.blendable) {
            T jump = r.relative ? value : value - origin;
            Write(r, origin + jump);
            change = -jump;  // the blend then brings it back by as much
        } else {
            start = r.relative ? origin + value : value;
            end = origin;
            Write(r, start);
        }
    }

    void Apply(Record& r, int increments, float tt) override {
        float e = Evaluate(r.ease, tt);
        float k = static_cast<float>(increments);
        if (r.blendable) {
            T offset = change * (k + e);
            T delta = r.snapping ? Snap(offset) - Snap(last) : offset - last;
            last = offset;
            setter(getter() + delta);
            return;
        }
        if (increments == 0 && e == 1.f)
            Write(r, end);  // exactly the end, not start + (end - start)
        else if (increments == 0 && e == 0.f)
            Write(r, start);
        else
            Write(r, start + change * (k + e));
    }

private:
    void Write(const Record& r, T v) { setter(r.snapping ? Snap(v) : v); }

    std::function<T()> getter;
    std::function<void(T)> setter;
    T value;  // the end, or the change when relative
    T start{}, end{}, change{}, last{}, origin{};
    bool haveOrigin = false;
};

// ---- QuatDriver ------------------------------------------------------------

// q to the power k, the short way round.
glm::quat Power(glm::quat q, float k) {
    if (q.w < 0.f) q = -q;
    float angle = glm::angle(q);
    if (angle < 1e-6f) return glm::quat(1.f, 0.f, 0.f, 0.f);
    return glm::angleAxis(angle * k, glm::axis(q));
}

// Relative rotations apply in the rotated frame: end = start * value.
class QuatDriver final : public Driver {
public:
    QuatDriver(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter, glm::quat value)
        : getter(std::move(getter)), setter(std::move(setter)), value(value) {}

    void Begin(Record& r) override {
        last = IDENTITY;
        if (r.fromApplied) return;
        if (r.blendable) {
            step = r.relative ? value : glm::inverse(getter()) * value;
            return;
        }
        start = getter();
        end = r.relative ? start * value : value;
    }

    void From(Record& r) override {
        if (!haveOrigin) {
            origin = getter();
            haveOrigin = true;
        }
        if (r.blendable) {
            glm::quat jump = r.relative ? value : glm::inverse(origin) * value;
            setter(glm::normalize(origin * jump));
            step = glm::inverse(jump);
        } else {
            start = r.relative ? origin * value : value;
            end = origin;
            setter(start);
        }
    }

    void Apply(Record& r, int increments, float tt) override {
        float e = Evaluate(r.ease, tt);
        if (r.blendable) {
            glm::quat offset = Power(step, static_cast<float>(increments)) * glm::slerp(IDENTITY, step, e);
            glm::quat delta = glm::inverse(last) * offset;
            last = offset;
            setter(glm::normalize(getter() * delta));
            return;
        }
        if (increments == 0) {
            setter(e == 1.f ? end : e == 0.f ? start : glm::normalize(glm::slerp(start, end, e)));
            return;
        }
        glm::quat cycle = glm::inverse(start) * end;
        setter(glm::normalize(start * Power(cycle, static_cast<float>(increments)) *
                              glm::slerp(IDENTITY, cycle, e)));
    }

private:
    static constexpr glm::quat IDENTITY{1.f, 0.f, 0.f, 0.f};
    std::function<glm::quat()> getter;
    std::function<void(glm::quat)> setter;
    glm::quat value;
    glm::quat start{IDENTITY}, end{IDENTITY}, step{IDENTITY}, last{IDENTITY}, origin{IDENTITY};
    bool haveOrigin = false;
};

// ---- PathDriver ------------------------------------------------------------

// Punch and shake: segment i runs from waypoint i - 1 (the start for i = 0) to
// waypoint i and ends at fraction ends[i] of the duration; the tween's easing
// shapes each segment. The last waypoint is 0, so the value ends on its start.
class PathDriver final : public Driver {
public:
    PathDriver(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
               std::vector<glm::vec3> points, std::vector<float> ends)
        : getter(std::move(getter)),
          setter(std::move(setter)),
          points(std::move(points)),
          ends(std::move(ends)) {}

    void Begin(Record&) override {
        start = getter();
        last = glm::vec3(0.f);
    }

    void Apply(Record& r, int, float tt) override {
        glm::vec3 offset = Offset(r.ease, tt);
        if (r.blendable) {
            glm::vec3 delta = r.snapping ? Snap(offset) - Snap(last) : offset - last;
            last = offset;
            setter(getter() + delta);
            return;
        }
        glm::vec3 v = start + offset;
        setter(r.snapping ? Snap(v) : v);
    }

private:
    glm::vec3 Offset(Ease ease, float tt) const {
        if (tt >= 1.f) return points.back();
        size_t i = 0;
        while (i + 1 < ends.size() && tt > ends[i])
            ++i;
        float from = i == 0 ? 0.f : ends[i - 1];
        float span = ends[i] - from;
        float f = span > 0.f ? std::clamp((tt - from) / span, 0.f, 1.f) : 1.f;
        float e = Evaluate(ease, f);
        glm::vec3 a = i == 0 ? glm::vec3(0.f) : points[i - 1];
        return e == 1.f ? points[i] : a + (points[i] - a) * e;
    }

    std::function<glm::vec3()> getter;
    std::function<void(glm::vec3)> setter;
    std::vector<glm::vec3> points;
    std::vector<float> ends;
    glm::vec3 start{0.f}, last{0.f};
};

// Fractions of the duration at which each of n segments ends: growing with the
// segment index (weights 1..n), or all equal.
std::vector<float> SegmentEnds(int n, bool growing) {
    std::vector<float> ends(n);
    float total = growing ? static_cast<float>(n) * static_cast<float>(n + 1) / 2.f : static_cast<float>(n);
    float sum = 0.f;
    for (int i = 0; i < n; ++i) {
        sum += growing ? static_cast<float>(i + 1) : 1.f;
        ends[i] = sum / total;
    }
    ends[n - 1] = 1.f;
    return ends;
}

int SegmentCount(int vibrato, float duration) {
    return std::max(2, static_cast<int>(std::floor(static_cast<float>(vibrato) * duration)));
}

glm::vec3 ClampMagnitude(glm::vec3 v, float max) {
    float length = glm::length(v);
    return length > max && length > 0.f ? v * (max / length) : v;
}

// ---- JumpDriver ------------------------------------------------------------

// x and z (and the base of y) move from start to end as the eased time goes;
// y adds `power` times a hop shape: 2 x count halves, each rise out-quad and each
// fall its mirror image, so every hop is a parabola peaking at `power`.
class JumpDriver final : public Driver {
public:
    JumpDriver(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 value,
               float power, int count)
        : getter(std::move(getter)), setter(std::move(setter)), value(value), power(power), count(count) {}

    void Begin(Record& r) override {
        start = getter();
        end = r.relative ? start + value : value;
        last = glm::vec3(0.f);
    }

    void Apply(Record& r, int increments, float tt) override {
        float e = Evaluate(r.ease, tt);
        glm::vec3 change = end - start;
        glm::vec3 offset = change * (static_cast<float>(increments) + e);
        int halves = 2 * count;
        float u = std::clamp(e, 0.f, 1.f) * static_cast<float>(halves);
        int half = std::min(static_cast<int>(u), halves - 1);
        float f = u - static_cast<float>(half);
        offset.y += power * Evaluate(Ease::OutQuad, half % 2 == 0 ? f : 1.f - f);
        if (r.blendable) {
            glm::vec3 delta = r.snapping ? Snap(offset) - Snap(last) : offset - last;
            last = offset;
            setter(getter() + delta);
            return;
        }
        glm::vec3 v = increments == 0 && e == 1.f ? end : start + offset;
        setter(r.snapping ? Snap(v) : v);
    }

private:
    std::function<glm::vec3()> getter;
    std::function<void(glm::vec3)> setter;
    glm::vec3 value;
    float power;
    int count;
    glm::vec3 start{0.f}, end{0.f}, last{0.f};
};

// ---- CallDriver ------------------------------------------------------------

class CallDriver final : public Driver {
public:
    explicit CallDriver(std::function<void()> action) : action(std::move(action)) {}
    void Begin(Record&) override {}
    void Apply(Record&, int, float) override {}
    void Finished() override {
        if (action) action();
    }

private:
    std::function<void()> action;
};

}  // namespace

// ---- factories -------------------------------------------------------------

template <class T>
Tween TweenManager::To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    uint32_t slot = impl->Allocate(false);
    Record& r = impl->At(slot);
    r.duration = std::max(0.f, duration);
    if constexpr (std::is_same_v<T, glm::quat>)
        r.driver = std::make_unique<QuatDriver>(std::move(getter), std::move(setter), endValue);
    else
        r.driver = std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), endValue);
    return impl->MakeTween(slot);
}

template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween TweenManager::To<glm::vec2>(std::function<glm::vec2()>, std::function<void(glm::vec2)>,
                                           glm::vec2, float);
template Tween TweenManager::To<glm::vec3>(std::function<glm::vec3()>, std::function<void(glm::vec3)>,
                                           glm::vec3, float);
template Tween TweenManager::To<glm::vec4>(std::function<glm::vec4()>, std::function<void(glm::vec4)>,
                                           glm::vec4, float);
template Tween TweenManager::To<glm::quat>(std::function<glm::quat()>, std::function<void(glm::quat)>,
                                           glm::quat, float);

Tween TweenManager::Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                          glm::vec3 punch, float duration, int vibrato, float elasticity) {
    duration = std::max(0.f, duration);
    elasticity = std::clamp(elasticity, 0.f, 1.f);
    int n = SegmentCount(vibrato, duration);
    float strength = glm::length(punch);
    float decay = strength / static_cast<float>(n);
    // First the punch itself, then alternately back (scaled by elasticity) and
    // forward, weaker each time, and finally home.
    std::vector<glm::vec3> points(n, glm::vec3(0.f));
    for (int i = 0; i < n - 1; ++i) {
        if (i == 0)
            points[i] = punch;
        else if (i % 2 == 1)
            points[i] = -ClampMagnitude(punch, strength * elasticity);
        else
            points[i] = ClampMagnitude(punch, strength);
        strength -= decay;
    }
    uint32_t slot = impl->Allocate(false);
    Record& r = impl->At(slot);
    r.duration = duration;
    r.driver = std::make_unique<PathDriver>(std::move(getter), std::move(setter), std::move(points),
                                            SegmentEnds(n, true));
    return impl->MakeTween(slot);
}

Tween TweenManager::Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                          float duration, glm::vec3 strength, int vibrato, float randomness, bool snapping,
                          bool fadeOut) {
    constexpr float DEG = 3.14159265358979f / 180.f;
    duration = std::max(0.f, duration);
    randomness = std::clamp(randomness, 0.f, 180.f);
    int n = SegmentCount(vibrato, duration);
    // Each waypoint is a direction at angle `angle` in the x-y plane, turned about
    // the y axis by a random yaw up to `randomness` (that tilt is what reaches z),
    // scaled per axis by the strength and by the fading magnitude. Each angle
    // swings back past the previous one (minus 180 +- randomness), so with
    // randomness 0 the shake runs along one line.
    std::vector<glm::vec3> points(n, glm::vec3(0.f));
    float angle = impl->random.Range(0.f, 360.f);
    float magnitude = 1.f;
    float decay = 1.f / static_cast<float>(n);
    for (int i = 0; i < n - 1; ++i) {
        if (i > 0) angle = angle - 180.f + impl->random.Range(-randomness, randomness);
        float yaw = impl->random.Range(-randomness, randomness) * DEG;
        float a = angle * DEG;
        glm::vec3 dir(std::cos(a) * std::cos(yaw), std::sin(a), -std::cos(a) * std::sin(yaw));
        points[i] = dir * strength * magnitude;
        if (fadeOut) magnitude -= decay;
    }
    uint32_t slot = impl->Allocate(false);
    Record& r = impl->At(slot);
    r.duration = duration;
    r.ease = Ease::Linear;
    r.snapping = snapping;
    r.driver = std::make_unique<PathDriver>(std::move(getter), std::move(setter), std::move(points),
                                            SegmentEnds(n, fadeOut));
    return impl->MakeTween(slot);
}

Tween TweenManager::Jump(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                         glm::vec3 end, float power, int count, float duration, bool snapping) {
    uint32_t slot = impl->Allocate(false);
    Record& r = impl->At(slot);
    r.duration = std::max(0.f, duration);
    r.ease = Ease::Linear;
    r.snapping = snapping;
    r.driver =
        std::make_unique<JumpDriver>(std::move(getter), std::move(setter), end, power, std::max(1, count));
    return impl->MakeTween(slot);
}

Tween TweenManager::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    uint32_t slot = impl->Allocate(false);
    Record& r = impl->At(slot);
    r.duration = std::max(0.f, delay);
    r.ease = Ease::Linear;
    r.ignoreTimeScale = ignoreTimeScale;
    r.driver = std::make_unique<CallDriver>(std::move(callback));
    return impl->MakeTween(slot);
}

Tween TweenManager::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    auto value = std::make_shared<float>(from);
    return To<float>([value] { return *value; },
                     [value, onValue = std::move(onValue)](float v) {
                         *value = v;
                         if (onValue) onValue(v);
                     },
                     to, duration);
}

}  // namespace engine

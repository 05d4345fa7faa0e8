#pragma once
// A tween manager on its own, driven frame by frame the way the world drives it:
// scaled delta = frame time x time scale, unscaled delta = frame time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/util/Random.h"

namespace tweentest {

// Steps that are exact in binary, so tests can talk about exact times.
constexpr float STEP = 1.f / 64.f;

class TweenFixture : public ::testing::Test {
protected:
    void Frames(int count, float frame = STEP, float timeScale = 1.f) {
        for (int i = 0; i < count; ++i)
            tweens.Update(frame * timeScale, frame);
    }
    void Advance(float seconds) { tweens.Update(seconds, seconds); }

    // A linear move of x to `end` over `duration`.
    engine::Tween MoveTo(float& x, float end, float duration) {
        return tweens.To<float>([&x] { return x; }, [&x](float v) { x = v; }, end, duration)
            .SetEase(engine::Ease::Linear);
    }
    // Pushes a name on the log, for checking what fired and in which order.
    std::function<void()> Note(std::string name) {
        return [this, name] { log.push_back(name); };
    }

    engine::Random random{7};
    engine::TweenManager tweens{random};
    std::vector<std::string> log;
};

}  // namespace tweentest

#pragma once
// The clock of one world. Scaled time follows the time scale (and stands still
// at 0); unscaled time is real frame time. During a fixed step, DeltaTime() is
// the fixed step, as physics hooks expect.
#include <cstdint>

namespace engine {

class Time {
public:
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale < 0.f ? 0.f : scale; }

    float DeltaTime() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    float FixedDeltaTime() const { return fixedDeltaTime; }
    void SetFixedDeltaTime(float step) { fixedDeltaTime = step > 1e-5f ? step : 1e-5f; }
    // The longest scaled frame the fixed-step loop catches up with.
    float MaximumDeltaTime() const { return maximumDeltaTime; }

    // Seconds since the world started: scaled, and real.
    double GameTime() const { return gameTime; }
    double UnscaledTime() const { return unscaledTime; }
    uint64_t FrameCount() const { return frameCount; }
    bool InFixedStep() const { return inFixedStep; }

private:
    friend class World;
    float timeScale = 1.f;
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    double gameTime = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine

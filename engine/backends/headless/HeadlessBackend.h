#pragma once
// Runs frames without a window, a GPU or a sound device: every frame lasts a
// fixed time (1/60 s by default) and nothing sleeps, so a minute of play runs
// in a blink.
#include "engine/backends/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(float frameTime = 1.f / 60.f) : frameTime(frameTime) {}
    bool PumpEvents(World&) override { return true; }
    float NextFrameDelta(World&) override { return frameTime; }
    void Present(World&) override {}

private:
    float frameTime;
};

}  // namespace engine

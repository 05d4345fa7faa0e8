#pragma once
// Runs frames without a window, a GPU or a sound device: every frame lasts a
// fixed time (1/60 s by default) and nothing sleeps, so a minute of play runs
// in a blink. Its screen can change size as a window or a turned phone does.
#include <optional>

#include <glm/vec2.hpp>

#include "engine/backends/Backend.h"
#include "engine/scene/World.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(float frameTime = 1.f / 60.f) : frameTime(frameTime) {}
    // The screen takes this size at the start of the next frame, as a window's
    // resize event reaches the world.
    void Resize(int width, int height) { pendingSize = glm::ivec2(width, height); }

    bool PumpEvents(World& world) override {
        if (pendingSize) world.SetScreenSize(pendingSize->x, pendingSize->y);
        pendingSize.reset();
        return true;
    }
    float NextFrameDelta(World&) override { return frameTime; }
    void Present(World&) override {}

private:
    float frameTime;
    std::optional<glm::ivec2> pendingSize;
};

}  // namespace engine

#pragma once
// Where a world's frames spend their time, phase by phase. A profiling aid: off
// (and free) unless World::SetFrameTimings hands the world one to fill.
#include <array>
#include <cstddef>

namespace engine {

enum class FramePhase {
    Input,        // before-frame hooks and pointer routing
    FixedUpdate,  // every-physics-step hooks (and the Starts due before them)
    PhysicsStep,  // the simulation step, its write-back and its callbacks
    Update,       // Starts and every-frame hooks
    Routines,
    Tweens,
    LateUpdate,
    Cleanup,  // deferred destruction and scene loads
    Count
};

struct FrameTimings {
    // Seconds spent in each phase since the last Reset, over every frame.
    std::array<double, static_cast<size_t>(FramePhase::Count)> Seconds{};
    double operator[](FramePhase phase) const { return Seconds[static_cast<size_t>(phase)]; }
    void Reset() { Seconds.fill(0.0); }
};

}  // namespace engine

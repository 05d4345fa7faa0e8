/*
 * Drives a world frame by frame, checking for a quit before each tick, so a request made during
 * one frame stops the next.
 */
#include "engine/backends/Backend.h"

#include "engine/platform/Platform.h"
#include "engine/scene/World.h"

namespace engine {

long RunFrames(World& world, Backend& backend, long frames) {
    long run = 0;
    while (frames < 0 || run < frames) {
        if (!backend.PumpEvents(world) || world.GetPlatform().QuitRequested()) break;
        world.Tick(backend.NextFrameDelta(world));
        backend.Present(world);
        ++run;
    }
    return run;
}

}  // namespace engine

/*
 * Runs frames in a fixed order, events, then tick, then picture, so each tick sees the input
 * pumped just before it; a refused frame is not counted.
 */
#include "engine/backends/Backend.h"

#include "engine/platform/Platform.h"
#include "engine/scene/World.h"

namespace engine {

bool RunFrame(World& world, Backend& backend) {
    if (!backend.PumpEvents(world) || world.GetPlatform().QuitRequested()) return false;
    world.Tick(backend.NextFrameDelta(world));
    backend.Present(world);
    return true;
}

long RunFrames(World& world, Backend& backend, long frames) {
    long run = 0;
    while ((frames < 0 || run < frames) && RunFrame(world, backend))
        ++run;
    return run;
}

}  // namespace engine

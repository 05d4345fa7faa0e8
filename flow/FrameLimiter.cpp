/*
 * Applies FrameRate to the whole world, not just this object.
 */
#include "flow/FrameLimiter.h"

#include "engine/scene/World.h"

namespace velmora {

void FrameLimiter::Apply() {
    GetWorld().SetVSyncCount(0);
    GetWorld().SetTargetFrameRate(FrameRate);
}

}  // namespace velmora

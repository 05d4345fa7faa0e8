/*
 * Turns its object about y at a rate independent of the frame rate.
 */
#include "crystal/CrystalIdleRotation.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace velmora {

void CrystalIdleRotation::Update() {
    GetTransform().Rotate({0.f, DegreesPerSecond * GetTime().DeltaTime(), 0.f});
}

}  // namespace velmora

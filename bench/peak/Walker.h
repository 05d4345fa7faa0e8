#pragma once
// An enemy: a kinematic capsule with six kinematic limbs (bodies of their own,
// on child objects) that walks the loop at 3 m/s, feet on the terrain, turned
// toward the next waypoint. Its place is computed from the step count alone, so
// no error builds up.
#include "PeakWorkload.h"
#include "engine/scene/Component.h"

namespace velmora::peak {

class Walker : public engine::Component {
public:
    Walker(PeakContext& context, int index) : context(&context), index(index) {}

    void FixedUpdate() override { Place(context->Step); }
    // Puts the enemy where it is after `step` steps.
    void Place(long step);

private:
    PeakContext* context;
    int index;
};

}  // namespace velmora::peak

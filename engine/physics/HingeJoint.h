#pragma once
// Lets the bodies turn about Axis through Anchor only, within [MinAngle,
// MaxAngle] degrees when UseLimits is set.
#include "engine/physics/Joint.h"

namespace engine {

class HingeJoint final : public Joint {
public:
    bool UseLimits = false;
    float MinAngle = -90.f;
    float MaxAngle = 90.f;

protected:
    void CreateConstraint(detail::JointBuild& build) const override;
};

}  // namespace engine

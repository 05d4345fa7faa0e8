#pragma once
// Holds the two bodies in their relative pose.
#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint final : public Joint {
protected:
    void CreateConstraint(detail::JointBuild& build) const override;
};

}  // namespace engine

#pragma once
// A ragdoll limb's joint: the bodies stay together at Anchor, may twist about
// Axis within [LowTwistLimit, HighTwistLimit] and swing away from it by up to
// Swing1Limit (about SwingAxis) and Swing2Limit (about Axis x SwingAxis).
// Angles in degrees.
#include "engine/physics/Joint.h"

namespace engine {

class CharacterJoint final : public Joint {
public:
    glm::vec3 SwingAxis{0.f, 1.f, 0.f};
    float LowTwistLimit = -20.f;
    float HighTwistLimit = 70.f;
    float Swing1Limit = 40.f;
    float Swing2Limit = 40.f;

protected:
    void CreateConstraint(detail::JointBuild& build) const override;
};

}  // namespace engine

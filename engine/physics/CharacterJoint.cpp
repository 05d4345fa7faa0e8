#include "engine/physics/CharacterJoint.h"

#include <algorithm>

#include <glm/trigonometric.hpp>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

void CharacterJoint::CreateConstraint(detail::JointBuild& build) const {
    // Bullet's cone twists about the frame's x axis and swings about z (span 1)
    // and y (span 2); its twist range is symmetric, so body A's frame turns to
    // the middle of ours.
    btTransform basis(detail::BasisFromAxes(Axis, SwingAxis));
    float low = std::min(LowTwistLimit, HighTwistLimit), high = std::max(LowTwistLimit, HighTwistLimit);
    btTransform middle(btQuaternion(btVector3(1, 0, 0), glm::radians((low + high) * 0.5f)));
    auto constraint = std::make_unique<btConeTwistConstraint>(build.A, build.B, build.FrameA * basis * middle,
                                                              build.FrameB * basis);
    constraint->setLimit(glm::radians(std::max(0.f, Swing2Limit)), glm::radians(std::max(0.f, Swing1Limit)),
                         glm::radians((high - low) * 0.5f));
    build.Result = std::move(constraint);
}

}  // namespace engine

/*
 * Builds a Bullet hinge around the joint's axis and hands it back through the build's Result, with
 * limits turned from degrees into radians.
 */
#include "engine/physics/HingeJoint.h"

#include <glm/trigonometric.hpp>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

void HingeJoint::CreateConstraint(detail::JointBuild& build) const {
    // Bullet's hinge turns about the frame's z axis: (y, z, Axis) as columns.
    btMatrix3x3 basis = detail::BasisFromAxes(Axis, glm::vec3(0, 1, 0));
    btVector3 x = basis.getColumn(0), y = basis.getColumn(1), z = basis.getColumn(2);
    // The constructor reads row by row; the cyclic order y, z, x keeps the basis right-handed.
    btTransform hinge(btMatrix3x3(y.x(), z.x(), x.x(), y.y(), z.y(), x.y(), y.z(), z.z(), x.z()));
    auto constraint = std::make_unique<btHingeConstraint>(build.A, build.B, build.FrameA * hinge,
                                                          build.FrameB * hinge, false);
    if (UseLimits) constraint->setLimit(glm::radians(MinAngle), glm::radians(MaxAngle));
    build.Result = std::move(constraint);
}

}  // namespace engine

/*
 * Ties two bodies together with a Bullet fixed constraint, using the frames it is given.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/physics/PhysicsInternal.h"

namespace engine {

void FixedJoint::CreateConstraint(detail::JointBuild& build) const {
    build.Result = std::make_unique<btFixedConstraint>(build.A, build.B, build.FrameA, build.FrameB);
}

}  // namespace engine

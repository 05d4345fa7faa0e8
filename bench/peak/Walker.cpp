/*
 * Turns a step count into a pose on the closed loop, with enemies spaced evenly, about 9.07 m
 * apart.
 */
#include "Walker.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Transform.h"

namespace velmora::peak {

void Walker::Place(long step) {
    double s = std::fmod(
        index * LOOP_LENGTH / ENEMIES + WALK_SPEED * STEP_SECONDS * static_cast<double>(step), LOOP_LENGTH);
    // Rounding could bring s / CHORD up to 8; the clamp keeps k at 7, and Waypoint(8) wraps round
    // to waypoint 0.
    int k = std::min(WAYPOINTS - 1, static_cast<int>(std::floor(s / CHORD)));
    double f = s / CHORD - k;
    glm::dvec3 from = Waypoint(k), to = Waypoint(k + 1);
    glm::dvec3 p = from + (to - from) * f;
    p.y = Height(p.x, p.z) + 0.9;
    // Forward is -z: the yaw that turns -z toward the next waypoint.
    double yaw = std::atan2(-(to.x - p.x), -(to.z - p.z));
    GetTransform().SetPositionAndRotation(glm::vec3(p),
                                          glm::angleAxis(static_cast<float>(yaw), glm::vec3(0.f, 1.f, 0.f)));
}

}  // namespace velmora::peak

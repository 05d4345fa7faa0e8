/*
 * Converts between world space and screen pixels for a camera, and lists the camera in the world's
 * render registry while it is enabled. Both point conversions scale by HalfExtents;
 * ScreenPointToRay builds on ScreenToWorldPoint, and Main walks the sorted list from AllCameras.
 * The screen size is read from the world on each call, so results follow a resize.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Each side is at least 1 pixel, so the divisions by size and aspect stay finite; a 0 x 0 screen
// gives aspect 1.
glm::vec2 ScreenSize(World& world) {
    return {static_cast<float>(std::max(1, world.ScreenWidth())),
            static_cast<float>(std::max(1, world.ScreenHeight()))};
}

}  // namespace

float Camera::Aspect() const {
    glm::vec2 size = ScreenSize(GetWorld());
    return size.x / size.y;
}

glm::vec2 Camera::HalfExtents(float aspect) const {
    if (Orthographic) return {OrthographicSize * aspect, OrthographicSize};
    // At 60 degrees this is tan(30), about 0.577, so aspect 2 gives half extents of about 1.155 by
    // 0.577.
    float tanHalf = std::tan(glm::radians(FieldOfView) * 0.5f);
    return {tanHalf * aspect, tanHalf};
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
    glm::mat4 mirror = glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f));
    // The mirror comes last: a point 5 units ahead is z = +5 in the camera's frame and -5 in eye
    // space.
    return mirror * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (Orthographic) {
        glm::vec2 h = HalfExtents(aspect);
        return glm::orthoRH_NO(-h.x, h.x, -h.y, h.y, NearClip, FarClip);
    }
    return glm::perspectiveRH_NO(glm::radians(FieldOfView), aspect, NearClip, FarClip);
}

// Both conversions work in the camera's own frame with closed forms rather than
// through the matrices, so a round trip loses nothing but float rounding.
glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const Transform& t = GetTransform();
    glm::vec3 v = glm::inverse(t.Rotation()) * (world - t.Position());
    float aspect = Aspect();
    glm::vec2 h = HalfExtents(aspect);
    glm::vec2 ndc;
    if (Orthographic) {
        ndc = {v.x / h.x, v.y / h.y};
    } else {
        // Keeps the sign of z while avoiding a division by zero in the camera's own plane. Behind
        // the camera z is negative, which flips x and y about the screen centre, so check the
        // returned z before using the pixel.
        float z = std::abs(v.z) > 1e-20f ? v.z : (v.z < 0.f ? -1e-20f : 1e-20f);
        ndc = {v.x / (z * h.x), v.y / (z * h.y)};
    }
    glm::vec2 size = ScreenSize(GetWorld());
    return {(ndc.x + 1.f) * 0.5f * size.x, (ndc.y + 1.f) * 0.5f * size.y, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    glm::vec2 size = ScreenSize(GetWorld());
    glm::vec2 h = HalfExtents(size.x / size.y);
    glm::vec2 ndc{screen.x / size.x * 2.f - 1.f, screen.y / size.y * 2.f - 1.f};
    float scale = Orthographic ? 1.f : screen.z;
    // Perspective multiplies back the depth that WorldToScreenPoint divided out; an orthographic
    // view is equally wide at every depth.
    glm::vec3 v{ndc.x * h.x * scale, ndc.y * h.y * scale, screen.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * v;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    Ray ray;
    // The perspective direction is taken from the camera through this near-plane point, so it
    // relies on NearClip being above 0.
    ray.Origin = ScreenToWorldPoint({screen.x, screen.y, NearClip});
    if (Orthographic)
        ray.Direction = GetTransform().Forward();
    else
        ray.Direction = glm::normalize(ray.Origin - GetTransform().Position());
    return ray;
}

std::vector<Camera*> Camera::AllCameras(World& world) {
    // Sorting works on a local list; the stable sort leaves cameras of equal Depth in registry
    // order.
    std::vector<Camera*> all = GetRenderRegistry(world).Cameras();
    std::stable_sort(all.begin(), all.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });
    return all;
}

Camera* Camera::Main(World& world) {
    for (Camera* c : AllCameras(world))
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera::~Camera() {
    if (registered) GetRenderRegistry(GetWorld()).Remove(this);
}

void Camera::OnEnable() {
    GetRenderRegistry(GetWorld()).Add(this);
    registered = true;
}

void Camera::OnDisable() {
    GetRenderRegistry(GetWorld()).Remove(this);
    registered = false;
}

}  // namespace engine

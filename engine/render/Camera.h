#pragma once
// A view into the world, and the conversions between world and screen.
//
// Conventions:
//   World: y up; the camera looks along its +z (Forward), +x is its right. Only
//     the camera's position and rotation count, never its scale.
//   Screen: pixels, origin at the bottom left, x right, y up; a camera covers the
//     whole screen (World::ScreenWidth x ScreenHeight, aspect = width / height).
//   Depth: the z of a screen point is the distance in front of the camera along
//     its forward axis, in world units (negative behind it).
//   ViewMatrix maps world space into GL eye space, which is the camera's own
//     frame mirrored in z (GL's camera looks down -z). ProjectionMatrix is GL's
//     (right-handed, depth -1 at the near plane to +1 at the far plane), so
//     Projection * View is the clip transform to upload as it is; the mirror and
//     GL's own flip cancel, and +x shows to the right. Winding survives too:
//     front faces (clockwise seen from the front, see Mesh.h) need glFrontFace(GL_CW).
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Ray.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace engine {

enum class CameraClearFlagsEnum { Skybox, SolidColor, DepthOnly };

class Camera : public Component {
public:
    float FieldOfView = 60.f;  // vertical, degrees
    float NearClip = 0.3f;
    float FarClip = 1000.f;
    uint32_t CullingMask = Layers::ALL;
    float Depth = 0.f;  // draw order: lower first, higher on top
    CameraClearFlagsEnum ClearFlags = CameraClearFlagsEnum::Skybox;
    glm::vec4 BackgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    bool Orthographic = false;
    float OrthographicSize = 5.f;  // half the view's height, in world units

    // Width over height of the screen this camera draws to.
    float Aspect() const;
    // World to GL eye space (see the conventions above).
    glm::mat4 ViewMatrix() const;
    // GL eye space to clip space for a given aspect ratio.
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Screen pixels (x, y) and depth z of a world point.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The world point at screen pixels (x, y) and depth z.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // The ray from the near plane through a screen point (pixels).
    Ray ScreenPointToRay(glm::vec2 screen) const;
    // Whether objects on `layer` are drawn by this camera.
    bool SeesLayer(int layer) const { return (CullingMask & Layers::Bit(layer)) != 0; }

    // Every live camera of the world, by Depth (ties keep activation order).
    static std::vector<Camera*> AllCameras(World& world);
    // The first of AllCameras tagged "MainCamera", or nullptr.
    static Camera* Main(World& world);

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered = false;
    // Eye-space (camera frame, +z forward) half extents of the view at depth 1
    // (perspective) or in absolute units (orthographic).
    glm::vec2 HalfExtents(float aspect) const;
};

}  // namespace engine

#pragma once
// The root of an interface. Three ways to draw one:
//
//   ScreenSpaceOverlay  over everything every camera drew (the default).
//   ScreenSpaceCamera   with WorldCamera: right after what that camera sees, so
//                       cameras of greater Depth draw over it (the 3D shown in
//                       front of the menus). Without that camera, or with it
//                       off, it draws as an overlay.
//   WorldSpace          on its object in the 3D scene, drawn by the cameras that
//                       see the object's layer, hidden behind what stands before
//                       it (the faces of the cards that rise out of chests).
//
// A screen-space canvas is a reference size of 1920x1080 scaled to fit the
// screen whole (so anchored elements stay on screen at any aspect). A
// world-space canvas is ReferenceSize canvas units, one unit to one unit of its
// object's local space, centred on the object in its local x-y plane and read
// looking along the object's forward axis (+x to the right, +y up); the object's
// scale sets how large it stands in the world. Its object has no RectTransform.
//
// A canvas inside another draws as part of the outer one, unless it overrides
// sorting: then it draws by its own render mode and sorting order (the chest
// result box of the summary draws over the 3D chests that the summary sits under).
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Camera;

enum class CanvasRenderModeEnum { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    glm::vec2 ReferenceSize{1920.f, 1080.f};
    int SortingOrder = 0;
    CanvasRenderModeEnum RenderMode = CanvasRenderModeEnum::ScreenSpaceOverlay;
    Handle<Camera> WorldCamera;  // ScreenSpaceCamera: the camera it draws with
    bool OverrideSorting = false;

    bool IsWorldSpace() const { return RenderMode == CanvasRenderModeEnum::WorldSpace; }
    // Whether it draws on its own rather than as part of an outer canvas.
    bool IsRootForDrawing() const;
    // The camera it draws right after, or nullptr when it draws as an overlay
    // (and for world-space canvases, which every camera seeing them draws).
    Camera* DrawingCamera() const;

    // Pixels per canvas unit (1 for a world-space canvas: its units are its object's).
    float ScaleFactor() const;
    // The canvas size in canvas units.
    glm::vec2 Size() const;
    // World space: from canvas units (origin bottom left) to world space.
    glm::mat4 CanvasToWorld() const;

    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool joined = false;  // in the interface's list of live canvases
};

}  // namespace engine

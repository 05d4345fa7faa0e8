#pragma once
// Keeps a 3D effect (a particle system on the "OverUI" layer) where an
// interface element is on screen: every frame, after the tweens have moved the
// element, it places its object at the world point that `Camera` sees at the
// element's pivot, `Depth` units in front of it. The interface itself draws
// only images and texts; its sparkles and trails are drawn this way, by a
// camera that draws the "OverUI" layer over the interface.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace velmora {

class UIEffectAnchor : public engine::Component {
public:
    engine::Handle<engine::RectTransform> Target;
    engine::Handle<engine::Camera> Camera;
    float Depth = 10.f;

    void LateUpdate() override;
    // Moves the object to the element's place now.
    void Follow();
};

}  // namespace velmora

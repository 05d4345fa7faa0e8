#pragma once
// The HUD's look joystick: a drag on its area moves the knob and turns the
// camera holder a little around its resting direction; with no drag, the
// gyroscope's rotation rate turns it. The turn stays inside a window around the
// base angles and eases in every frame. It also fades the sunlight effect by
// how far the view is pitched. The flow resets and enables it at stage start
// and disables it when the menu returns.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Image;
class ParticleSystem;
}  // namespace engine

namespace velmora {

class CameraRotationController : public engine::Component,
                                 public engine::IPointerDownHandler,
                                 public engine::IPointerUpHandler {
public:
    // Property-like state of a drag.
    glm::vec3 PointOfContact{0.f};
    bool Pressed = false;
    std::optional<int> GrabberId;

    // Settings.
    engine::Handle<engine::Image> Joystick;  // the knob
    float BaseCameraXRotation = 12.f;
    float BaseCameraYRotation = 0.f;
    float CameraXRotationLimit = 30.f;
    float CameraYRotationLimit = 30.f;
    bool UseGyroscope = true;  // not read
    engine::Handle<engine::ParticleSystem> Sunlight;
    // The object turned: the main camera's holder (set by the scene).
    engine::Handle<engine::GameObject> CameraHolder;

    void ResetRotation();
    // Pointer routing on the joystick area.
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    // Wraps an angle into (-180, 180] and clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void Start() override;
    void Update() override;

    glm::vec3 GetTargetRotation() const { return TargetRotation; }

private:
    glm::vec3 InitialRotation{12.f, 0.f, 0.f};
    glm::vec3 TargetRotation{12.f, 0.f, 0.f};
};

}  // namespace velmora

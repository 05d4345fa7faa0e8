#include "spells/CameraRotationController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "core/PointerHelper.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

namespace {

// Degrees the target turns per frame for each canvas unit the knob is off centre.
constexpr float DRAG_TURN_RATE = 0.01f;
// Share of the remaining turn the view makes each frame.
constexpr float EASE_FACTOR = 0.125f;
// The knob travels a third of the area's width across (a radius of two sixths).
constexpr float RADIUS_OF_WIDTH = 2.f / 6.f;

// Whether the pointer that began the drag is still down. The interface tells
// the component of its release, but not while the component is switched off,
// so the drag is also checked against the input itself.
bool IsStillHeld(const engine::InputState& input, int pointerId) {
    if (pointerId < 0) {
        int button = -1 - pointerId;  // -1 left, -2 right, -3 middle
        return button <= 2 && input.GetMouseButton(static_cast<engine::MouseButton>(button));
    }
    return PointerHelper::IsPressed(input, pointerId);
}

// Where the knob goes for a drag of `pixels` on `area`: the finger moves in
// screen pixels and the knob in the area's own units, so the offset is
// converted (the knob stays under the finger at any screen size and the turn
// rate is the same on every screen), then held within the radius.
glm::vec2 KnobOffset(const engine::RectTransform* area, glm::vec2 pixels) {
    if (!area) return pixels;
    float width = area->LocalRect().Size().x;
    float onScreen = area->ScreenRect().Size().x;
    glm::vec2 offset = width > 0.f && onScreen > 0.f ? pixels * (width / onScreen) : pixels;
    float radius = width * RADIUS_OF_WIDTH;
    float length = glm::length(offset);
    if (length > radius) offset *= length > 0.f ? std::max(radius, 0.f) / length : 0.f;
    return offset;
}

// The turned object: the scene's holder, else the main camera's parent.
engine::Transform* HolderOf(engine::Handle<engine::GameObject>& holder, engine::World& world) {
    if (!holder)
        if (engine::Camera* camera = engine::Camera::Main(world))
            if (engine::Transform* parent = camera->GetTransform().Parent())
                holder = &parent->GetGameObject();
    engine::GameObject* object = holder.Get();
    return object ? &object->GetTransform() : nullptr;
}

}  // namespace

void CameraRotationController::ResetRotation() {
    // The view rests at the centre of its window, so that enabling the joystick
    // at the gameplay pose leaves the camera where it is.
    InitialRotation = {BaseCameraXRotation, BaseCameraYRotation, InitialRotation.z};
    TargetRotation = InitialRotation;
}

void CameraRotationController::OnPointerDown(const engine::PointerEventData& data) {
    if (GrabberId) return;  // one finger drives the knob
    Pressed = true;
    PointOfContact = glm::vec3(data.position, 0.f);
    GrabberId = data.pointerId;
}

void CameraRotationController::OnPointerUp(const engine::PointerEventData&) {
    // Any release on the area ends the drag, not only the dragging finger's.
    Pressed = false;
    GrabberId.reset();
    if (engine::Image* knob = Joystick.Get())
        if (engine::RectTransform* rect = knob->GetRect()) rect->SetAnchoredPosition({0.f, 0.f});
}

float CameraRotationController::ClampAngle(float angle, float min, float max) {
    if (angle < -180.f || angle > 180.f) {
        angle = std::fmod(angle, 360.f);
        if (angle < -180.f)
            angle += 360.f;
        else if (angle > 180.f)
            angle -= 360.f;
    }
    return std::max(min, std::min(angle, max));
}

void CameraRotationController::Start() {
    ResetRotation();
    engine::InputState& input = GetInput();
    if (input.GyroAvailable()) input.SetGyroEnabled(true);
}

void CameraRotationController::Update() {
    engine::InputState& input = GetInput();
    if (Pressed && (!GrabberId || !IsStillHeld(input, *GrabberId))) OnPointerUp({});

    bool turned = false;
    if (Pressed) {
        glm::vec2 drag(PointerHelper::GetCurrentPosition(input, *GrabberId) - PointOfContact);
        glm::vec2 offset = KnobOffset(GetGameObject().GetComponent<engine::RectTransform>(), drag);
        if (engine::Image* knob = Joystick.Get())
            if (engine::RectTransform* rect = knob->GetRect()) rect->SetAnchoredPosition(offset);
        // Dragging up pitches the view up, dragging right turns it right.
        TargetRotation += glm::vec3(-offset.y, offset.x, 0.f) * DRAG_TURN_RATE;
        turned = true;
    } else if (input.GyroAvailable() && input.GyroEnabled()) {
        glm::vec3 rate = input.GyroRotationRate();
        TargetRotation += glm::vec3(-rate.x, -rate.y, 0.f);
        turned = true;
    }
    if (turned) {
        TargetRotation.x = ClampAngle(TargetRotation.x, BaseCameraXRotation - CameraXRotationLimit,
                                      BaseCameraXRotation + CameraXRotationLimit);
        TargetRotation.y = ClampAngle(TargetRotation.y, BaseCameraYRotation - CameraYRotationLimit,
                                      BaseCameraYRotation + CameraYRotationLimit);
    }

    engine::Transform* holder = HolderOf(CameraHolder, GetWorld());
    if (!holder) return;
    holder->SetLocalRotation(
        glm::slerp(holder->LocalRotation(), engine::Transform::EulerToQuat(TargetRotation), EASE_FACTOR));

    // The more the view looks up, the stronger the sunlight early in a mote's life.
    if (engine::ParticleSystem* sunlight = Sunlight.Get()) {
        float p = ClampAngle(holder->LocalEulerAngles().x, BaseCameraXRotation - CameraXRotationLimit,
                             BaseCameraXRotation + CameraXRotationLimit);
        float u = CameraXRotationLimit;
        float alpha = u != 0.f ? 1.f - (p + 0.5f * u) / (2.f * u) : 1.f;
        sunlight->ColorOverLifetime.SetKeys({{glm::vec3(1.f), 0.f}, {glm::vec3(1.f), 1.f}},
                                            {{std::clamp(alpha, 0.f, 1.f), 0.f}, {0.f, 1.f}});
    }
}

}  // namespace velmora

/*
 * Reads a light's direction and position from its object's transform, and lists the light in the
 * world's render registry while enabled.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

glm::vec3 Light::Direction() const {
    return GetTransform().Forward();
}
glm::vec3 Light::Position() const {
    return GetTransform().Position();
}

Light::~Light() {
    // OnDisable clears the flag, so this removes only a light still listed.
    if (registered) GetRenderRegistry(GetWorld()).Remove(this);
}

void Light::OnEnable() {
    GetRenderRegistry(GetWorld()).Add(this);
    registered = true;
}

void Light::OnDisable() {
    GetRenderRegistry(GetWorld()).Remove(this);
    registered = false;
}

}  // namespace engine

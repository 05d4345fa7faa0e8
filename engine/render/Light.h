#pragma once
// A light. Directional lights shine along their object's forward axis from
// infinitely far; point lights fall off to nothing at Range.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace engine {

enum class LightTypeEnum { Directional, Point };

class Light : public Component {
public:
    LightTypeEnum Type = LightTypeEnum::Point;
    glm::vec4 Color{1.f};
    float Intensity = 1.f;
    float Range = 10.f;  // point lights, world units
    bool CastShadows = false;

    // The direction the light travels (a directional light's forward axis).
    glm::vec3 Direction() const;
    // Where it stands in the world.
    glm::vec3 Position() const;

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered = false;
};

}  // namespace engine

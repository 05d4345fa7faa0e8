#pragma once
// A texture laid onto the ground (scorch marks): the renderer projects it
// straight down (-y) from the object's position onto the terrain below.
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class DecalProjector : public Component {
public:
    std::string Texture;                         // texture name; used when Material is unset
    std::shared_ptr<engine::Material> Material;  // takes precedence over Texture
    glm::vec2 Size{1.f, 1.f};                    // footprint on the ground: world x by world z
    float Depth = 2.f;                           // how far down it reaches
    float FadeFactor = 1.f;                      // 0 invisible .. 1 fully shown
    glm::vec4 Color{1.f};

    ~DecalProjector() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered = false;
};

}  // namespace engine

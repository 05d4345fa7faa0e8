#pragma once
// A polyline drawn as a camera-facing strip (beams). Points are in world space,
// or in the object's own space when UseWorldSpace is off.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class LineRenderer : public Component {
public:
    std::vector<glm::vec3> Positions;
    float StartWidth = 1.f;
    float EndWidth = 1.f;
    glm::vec4 StartColor{1.f};
    glm::vec4 EndColor{1.f};
    bool UseWorldSpace = true;
    bool Loop = false;  // joins the last point back to the first
    std::shared_ptr<engine::Material> Material;

    int PositionCount() const { return static_cast<int>(Positions.size()); }
    // Resizes the list; new points start at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (set) or give the origin (get).
    void SetPosition(int index, glm::vec3 position);
    glm::vec3 GetPosition(int index) const;
    // Point `index` in world space, whatever UseWorldSpace says.
    glm::vec3 WorldPosition(int index) const;
    // Width and colour at a fraction 0..1 along the line.
    float WidthAt(float t) const;
    glm::vec4 ColorAt(float t) const;

    ~LineRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered = false;
};

}  // namespace engine

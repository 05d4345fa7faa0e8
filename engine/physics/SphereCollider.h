#pragma once
// A sphere around Center (local space); the radius scales with the largest axis
// of the lossy scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    glm::vec3 Center() const { return center; }
    void SetCenter(glm::vec3 value);
    float Radius() const { return radius; }
    void SetRadius(float value);

protected:
    std::unique_ptr<detail::ShapeData> BuildShape(glm::vec3 scale) const override;

private:
    glm::vec3 center{0.f};
    float radius = 0.5f;
};

}  // namespace engine

#pragma once
// A box of Size around Center, both in local space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    glm::vec3 Center() const { return center; }
    void SetCenter(glm::vec3 value);
    glm::vec3 Size() const { return size; }
    void SetSize(glm::vec3 value);

protected:
    std::unique_ptr<detail::ShapeData> BuildShape(glm::vec3 scale) const override;

private:
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};
};

}  // namespace engine

#pragma once
// A capsule around Center along a local axis (Direction: 0 = x, 1 = y, 2 = z).
// Height is the whole length, caps included (at least twice the radius).
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    glm::vec3 Center() const { return center; }
    void SetCenter(glm::vec3 value);
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);
    int Direction() const { return direction; }
    void SetDirection(int axis);

protected:
    std::unique_ptr<detail::ShapeData> BuildShape(glm::vec3 scale) const override;

private:
    glm::vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;
};

}  // namespace engine

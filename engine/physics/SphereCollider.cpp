/*
 * Stores a sphere's centre and radius, reporting each change through ShapeChanged, and builds the
 * Bullet shape from them.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

void SphereCollider::SetCenter(glm::vec3 value) {
    center = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

std::unique_ptr<detail::ShapeData> SphereCollider::BuildShape(glm::vec3 scale) const {
    // Radius 0.5 under scale (1, 3, 2) gives 1.5.
    float r = radius * std::max({scale.x, scale.y, scale.z});
    // Written as a negation so that NaN is rejected too.
    if (!(r > 0.f)) return nullptr;
    auto data = std::make_unique<detail::ShapeData>();
    data->Shape = std::make_unique<btSphereShape>(r);
    data->Offset.setOrigin(detail::ToBt(center * scale));
    return data;
}

}  // namespace engine

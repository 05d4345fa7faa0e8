/*
 * Turns a capsule's centre, radius, height and axis into a Bullet shape sized by the transform's
 * scale. Each setter stores its value and then asks for a rebuild through ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

void CapsuleCollider::SetCenter(glm::vec3 value) {
    center = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction = std::clamp(axis, 0, 2);
    ShapeChanged();
}

std::unique_ptr<detail::ShapeData> CapsuleCollider::BuildShape(glm::vec3 scale) const {
    int along = direction;
    // The caps must stay round, so the larger of the two cross-axis scales counts: radius 0.5
    // under scales 1 and 3 becomes 1.5.
    float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    float r = radius * across;
    // Written as a negation so that NaN is refused along with zero and negative radii.
    if (!(r > 0.f)) return nullptr;
    // Bullet's capsule height is the distance between the caps' centres.
    float between = std::max(height * scale[along], 2.f * r) - 2.f * r;
    auto data = std::make_unique<detail::ShapeData>();
    if (along == 0)
        data->Shape = std::make_unique<btCapsuleShapeX>(r, between);
    else if (along == 1)
        data->Shape = std::make_unique<btCapsuleShape>(r, between);
    else
        data->Shape = std::make_unique<btCapsuleShapeZ>(r, between);
    data->Offset.setOrigin(detail::ToBt(center * scale));
    return data;
}

}  // namespace engine

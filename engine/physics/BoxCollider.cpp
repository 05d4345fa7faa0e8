#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {
// Bullet rounds a box's edges by its margin, kept inside the box; thin boxes
// get a thinner margin so they keep their shape.
constexpr float DEFAULT_MARGIN = 0.04f;
constexpr float THINNEST = 1e-3f;
}  // namespace

void BoxCollider::SetCenter(glm::vec3 value) {
    center = value;
    ShapeChanged();
}

void BoxCollider::SetSize(glm::vec3 value) {
    size = value;
    ShapeChanged();
}

std::unique_ptr<detail::ShapeData> BoxCollider::BuildShape(glm::vec3 scale) const {
    glm::vec3 half = glm::abs(size) * scale * 0.5f;
    if (!(half.x > 0.f || half.y > 0.f || half.z > 0.f)) return nullptr;
    half = glm::max(half, glm::vec3(THINNEST));
    auto data = std::make_unique<detail::ShapeData>();
    auto box = std::make_unique<btBoxShape>(detail::ToBt(half));
    box->setMargin(std::min(DEFAULT_MARGIN, 0.2f * std::min({half.x, half.y, half.z})));
    data->Shape = std::move(box);
    data->Offset.setOrigin(detail::ToBt(center * scale));
    return data;
}

}  // namespace engine

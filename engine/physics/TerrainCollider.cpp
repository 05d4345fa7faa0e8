#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

void TerrainCollider::SetHeights(int newWidth, int newDepth, float newSpacing, std::vector<float> newHeights) {
    width = newWidth;
    depth = newDepth;
    spacing = newSpacing;
    heights = std::move(newHeights);
    ShapeChanged();
}

std::unique_ptr<detail::ShapeData> TerrainCollider::BuildShape(glm::vec3 scale) const {
    if (width < 2 || depth < 2 || !(spacing > 0.f)) return nullptr;
    if (heights.size() != static_cast<size_t>(width) * static_cast<size_t>(depth)) return nullptr;
    float low = heights.front(), high = heights.front();
    for (float h : heights) {
        if (!std::isfinite(h)) return nullptr;
        low = std::min(low, h);
        high = std::max(high, h);
    }
    if (high - low < 1e-3f) high = low + 1e-3f;  // a flat field still needs some thickness
    auto data = std::make_unique<detail::ShapeData>();
    data->Heights = heights;  // Bullet reads the samples in place
    auto field = std::make_unique<btHeightfieldTerrainShape>(width, depth, data->Heights.data(), low, high, 1, false);
    field->setLocalScaling(btVector3(spacing * scale.x, scale.y, spacing * scale.z));
    field->buildAccelerator();
    data->EdgeInfo = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(field.get(), data->EdgeInfo.get());
    // Bullet centres the field on the middle of its bounds; ours starts at the origin.
    data->Offset.setOrigin(btVector3((width - 1) * spacing * scale.x * 0.5f, (low + high) * 0.5f * scale.y,
                                     (depth - 1) * spacing * scale.z * 0.5f));
    data->Shape = std::move(field);
    return data;
}

}  // namespace engine

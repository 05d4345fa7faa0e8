#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

// Passes on only the triangles that meet the query's box, seen from above:
// their bounds must overlap it, and no edge of the triangle may have the
// whole box beyond it (the far half of a cell is dropped).
struct TriangleFilter : btTriangleCallback {
    btTriangleCallback* Inner;
    btVector3 Min, Max;
    TriangleFilter(btTriangleCallback* inner, const btVector3& min, const btVector3& max)
        : Inner(inner), Min(min), Max(max) {}

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        btVector3 lo = triangle[0], hi = triangle[0];
        lo.setMin(triangle[1]);
        lo.setMin(triangle[2]);
        hi.setMax(triangle[1]);
        hi.setMax(triangle[2]);
        if (!TestAabbAgainstAabb2(lo, hi, Min, Max)) return;
        btScalar cx = (Min.x() + Max.x()) * 0.5f, cz = (Min.z() + Max.z()) * 0.5f;
        btScalar hx = (Max.x() - Min.x()) * 0.5f, hz = (Max.z() - Min.z()) * 0.5f;
        for (int i = 0; i < 3; ++i) {
            const btVector3& a = triangle[i];
            const btVector3& b = triangle[(i + 1) % 3];
            const btVector3& c = triangle[(i + 2) % 3];
            btScalar nx = a.z() - b.z(), nz = b.x() - a.x();  // the edge's normal in the ground plane
            btScalar side = nx * (c.x() - a.x()) + nz * (c.z() - a.z());
            if (side == 0) continue;  // seen edge-on
            if (side < 0) nx = -nx, nz = -nz;
            if (nx * (cx - a.x()) + nz * (cz - a.z()) + std::abs(nx) * hx + std::abs(nz) * hz < 0) return;
        }
        Inner->processTriangle(triangle, partId, triangleIndex);
    }
};

// Bullet widens every query on a height field by a whole cell each way; each
// triangle it hands out costs a full convex-triangle test, most of them for
// nothing. Same triangles, same ids, only the ones that can touch.
class TightHeightField final : public btHeightfieldTerrainShape {
public:
    using btHeightfieldTerrainShape::btHeightfieldTerrainShape;
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override {
        TriangleFilter filter(callback, aabbMin, aabbMax);
        btHeightfieldTerrainShape::processAllTriangles(&filter, aabbMin, aabbMax);
    }
};

}  // namespace

void TerrainCollider::SetHeights(int newWidth, int newDepth, float newSpacing,
                                 std::vector<float> newHeights) {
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
    auto field = std::make_unique<TightHeightField>(width, depth, data->Heights.data(), low, high, 1, false);
    field->setLocalScaling(btVector3(spacing * scale.x, scale.y, spacing * scale.z));
    // Rays skip blocks of cells whose height range they pass above or below:
    // small blocks (Bullet's default is 16) skip the most, for little memory.
    field->buildAccelerator(4);
    data->EdgeInfo = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(field.get(), data->EdgeInfo.get());
    // Bullet centres the field on the middle of its bounds; ours starts at the origin.
    data->Offset.setOrigin(btVector3((width - 1) * spacing * scale.x * 0.5f, (low + high) * 0.5f * scale.y,
                                     (depth - 1) * spacing * scale.z * 0.5f));
    data->Shape = std::move(field);
    return data;
}

}  // namespace engine

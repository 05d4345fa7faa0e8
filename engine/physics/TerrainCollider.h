#pragma once
// A height field, always static. Sample (x, z) lies at local position
// (x * Spacing, Heights[z * Width + x], z * Spacing): the first sample sits at
// the object's origin and the field spreads along +x and +z.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class TerrainCollider final : public Collider {
public:
    // `heights` holds width x depth samples, row by row along x; a size that
    // does not match (or fewer than 2 x 2 samples) leaves the collider empty.
    void SetHeights(int width, int depth, float spacing, std::vector<float> heights);
    int Width() const { return width; }
    int Depth() const { return depth; }
    float Spacing() const { return spacing; }
    const std::vector<float>& Heights() const { return heights; }

protected:
    std::unique_ptr<detail::ShapeData> BuildShape(glm::vec3 scale) const override;
    bool StaticOnly() const override { return true; }

private:
    int width = 0;
    int depth = 0;
    float spacing = 1.f;
    std::vector<float> heights;
};

}  // namespace engine

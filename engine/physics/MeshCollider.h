#pragma once
// A static triangle mesh (three indices per triangle, local space); it stays
// static even under a Rigidbody.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
public:
    // Indices out of range, or a count that is not a multiple of three, leave
    // the collider empty.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<glm::vec3>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }

protected:
    std::unique_ptr<detail::ShapeData> BuildShape(glm::vec3 scale) const override;
    bool StaticOnly() const override { return true; }

private:
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
};

}  // namespace engine

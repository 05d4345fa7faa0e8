/*
 * Copies a triangle mesh into storage that Bullet reads, scaled for the transform. SetMesh only
 * stores the arrays; BuildShape checks them and builds the shape later.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/PhysicsInternal.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<glm::vec3> newVertices, std::vector<uint32_t> newIndices) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    ShapeChanged();
}

std::unique_ptr<detail::ShapeData> MeshCollider::BuildShape(glm::vec3 scale) const {
    // Two triangles need 6 indices; a count of 7 yields no shape.
    if (indices.empty() || indices.size() % 3 != 0) return nullptr;
    for (uint32_t i : indices)
        if (i >= vertices.size()) return nullptr;
    auto data = std::make_unique<detail::ShapeData>();
    // The scale is baked into a copy that Bullet reads in place.
    data->Vertices.reserve(vertices.size() * 3);
    // Indices stay valid because vertices keep their order and number.
    for (glm::vec3 v : vertices) {
        v *= scale;
        data->Vertices.insert(data->Vertices.end(), {v.x, v.y, v.z});
    }
    data->Indices.assign(indices.begin(), indices.end());
    // Bullet keeps pointers into these vectors, so both must be filled completely first: a later
    // reallocation would leave them dangling.
    data->Mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), data->Indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size()), data->Vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    auto mesh = std::make_unique<btBvhTriangleMeshShape>(data->Mesh.get(), true);
    data->EdgeInfo = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(mesh.get(), data->EdgeInfo.get());
    data->Shape = std::move(mesh);
    return data;
}

}  // namespace engine

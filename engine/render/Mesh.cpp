/*
 * Computes a mesh's bounding box and smooth normals from its vertex and index lists, and checks
 * that those lists agree.
 */
#include "engine/render/Mesh.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

bool Bounds::Contains(glm::vec3 p) const {
    return p.x >= Min.x && p.y >= Min.y && p.z >= Min.z && p.x <= Max.x && p.y <= Max.y && p.z <= Max.z;
}

void Bounds::Encapsulate(glm::vec3 p) {
    Min = glm::min(Min, p);
    Max = glm::max(Max, p);
}

void Mesh::RecalculateBounds() {
    if (Positions.empty()) {
        bounds = {};
        return;
    }
    // Starts from a real vertex, since a default box at zero would pull the origin into the
    // bounds.
    bounds = {Positions[0], Positions[0]};
    for (const glm::vec3& p : Positions)
        bounds.Encapsulate(p);
}

void Mesh::RecalculateNormals() {
    Normals.assign(Positions.size(), glm::vec3(0.f));
    // Adding 2 to i avoids unsigned wraparound on an empty list and skips an incomplete last
    // triangle.
    for (size_t i = 0; i + 2 < Indices.size(); i += 3) {
        uint32_t a = Indices[i], b = Indices[i + 1], c = Indices[i + 2];
        if (a >= Positions.size() || b >= Positions.size() || c >= Positions.size()) continue;
        // Unnormalised: its length is twice the area, which weights the average.
        glm::vec3 n = glm::cross(Positions[b] - Positions[a], Positions[c] - Positions[a]);
        Normals[a] += n;
        Normals[b] += n;
        Normals[c] += n;
    }
    for (glm::vec3& n : Normals) {
        float length = glm::length(n);
        // Vertices with no usable triangle, or whose contributions cancel out, get an up normal
        // instead of a division by zero.
        n = length > 1e-12f ? n / length : glm::vec3(0.f, 1.f, 0.f);
    }
}

// A mesh with no vertices and no indices passes.
bool Mesh::IsValid() const {
    size_t n = Positions.size();
    if (!Normals.empty() && Normals.size() != n) return false;
    if (!Colors.empty() && Colors.size() != n) return false;
    if (!UVs.empty() && UVs.size() != n) return false;
    if (Indices.size() % 3 != 0) return false;
    for (uint32_t i : Indices)
        if (i >= n) return false;
    return true;
}

}  // namespace engine

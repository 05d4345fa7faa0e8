#pragma once
// Triangle mesh data, built once (by procedural content) and then shared read-only
// between renderers as std::shared_ptr<const Mesh>.
//
// Winding: a front face is wound clockwise as seen from its front, so that
// cross(b - a, c - a) points out of it in our y-up, z-forward world space. The
// window backend draws with glFrontFace(GL_CW) (see Camera.h for the matrices).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// An axis-aligned box.
struct Bounds {
    glm::vec3 Min{0.f};
    glm::vec3 Max{0.f};

    glm::vec3 Center() const { return (Min + Max) * 0.5f; }
    glm::vec3 Size() const { return Max - Min; }
    glm::vec3 Extents() const { return (Max - Min) * 0.5f; }
    bool Contains(glm::vec3 point) const;
    // Grows the box to take in `point`.
    void Encapsulate(glm::vec3 point);
};

class Mesh {
public:
    std::string Name;
    // Per vertex; Normals, Colors and UVs are either empty or as long as Positions.
    std::vector<glm::vec3> Positions;
    std::vector<glm::vec3> Normals;
    std::vector<glm::vec4> Colors;
    std::vector<glm::vec2> UVs;
    // Three per triangle.
    std::vector<uint32_t> Indices;

    int VertexCount() const { return static_cast<int>(Positions.size()); }
    int TriangleCount() const { return static_cast<int>(Indices.size() / 3); }
    // The box around every position, as of the last RecalculateBounds.
    const Bounds& GetBounds() const { return bounds; }
    void RecalculateBounds();
    // Area-weighted smooth normals over shared vertices (unshared vertices give flat faces).
    void RecalculateNormals();
    // Attribute counts agree, indices come in threes and stay in range.
    bool IsValid() const;

private:
    Bounds bounds;
};

}  // namespace engine

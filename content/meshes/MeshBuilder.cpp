/*
 * Every face, given directly or appended from another mesh, goes through AddTriangle, which writes
 * three fresh vertices with one shared normal; Build copies the result and adds a name and bounds.
 */
#include "content/meshes/MeshBuilder.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace velmora {

glm::mat4 At(glm::vec3 position, glm::vec3 degrees) {
    // GLM multiplies on the right, so a point is turned about z first, then x, then y, and moved
    // last.
    glm::mat4 m = glm::translate(glm::mat4(1.f), position);
    m = glm::rotate(m, glm::radians(degrees.y), {0, 1, 0});
    m = glm::rotate(m, glm::radians(degrees.x), {1, 0, 0});
    m = glm::rotate(m, glm::radians(degrees.z), {0, 0, 1});
    return m;
}

void MeshBuilder::AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float length = glm::length(n);
    // A triangle with almost no area has no usable normal; pointing up avoids dividing by zero.
    n = length > 1e-12f ? n / length : glm::vec3(0.f, 1.f, 0.f);
    for (glm::vec3 p : {a, b, c}) {
        mesh.Indices.push_back(static_cast<uint32_t>(mesh.Positions.size()));
        mesh.Positions.push_back(p);
        mesh.Normals.push_back(n);
        mesh.Colors.push_back(color);
    }
}

void MeshBuilder::AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
    AddTriangle(a, b, c, color);
    AddTriangle(a, c, d, color);
}

void MeshBuilder::Append(const engine::Mesh& other, const glm::mat4& transform) {
    // Normals are worked out afresh from the moved corners, and an incomplete last triangle is
    // dropped.
    for (size_t i = 0; i + 2 < other.Indices.size(); i += 3) {
        glm::vec3 p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = glm::vec3(transform * glm::vec4(other.Positions[other.Indices[i + k]], 1.f));
        // The first corner's colour paints the whole face.
        glm::vec4 color = other.Colors.empty() ? glm::vec4(1.f) : other.Colors[other.Indices[i]];
        AddTriangle(p[0], p[1], p[2], color);
    }
}

std::shared_ptr<const engine::Mesh> MeshBuilder::Build(std::string name) {
    auto built = std::make_shared<engine::Mesh>(mesh);
    built->Name = std::move(name);
    built->RecalculateBounds();
    return built;
}

}  // namespace velmora

#pragma once
// Builds the low-poly meshes of our content: flat-shaded faces (every triangle
// has its own three vertices and the face's normal) coloured per vertex, so a
// model reads as facets of solid colour in any light.
//
// Winding follows the engine's rule: cross(b - a, c - a) points out of the face.
#include <memory>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace velmora {

// Where a part stands in a model: moved to `position`, turned by `degrees`
// (about y, then x, then z), as MeshBuilder::Append takes it.
glm::mat4 At(glm::vec3 position, glm::vec3 degrees = glm::vec3(0.f));

class MeshBuilder {
public:
    // One face; its normal is cross(b - a, c - a), normalised.
    void AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color);
    // Two faces (a, b, c) and (a, c, d) of a flat quad.
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color);
    // Appends every triangle of `mesh`, moved by `transform`, keeping its colours.
    void Append(const engine::Mesh& mesh, const glm::mat4& transform = glm::mat4(1.f));
    int TriangleCount() const { return static_cast<int>(mesh.Indices.size() / 3); }

    // The mesh so far, with its bounds computed.
    std::shared_ptr<const engine::Mesh> Build(std::string name);

private:
    engine::Mesh mesh;
};

}  // namespace velmora

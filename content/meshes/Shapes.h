#pragma once
// The procedural low-poly shapes our content is made of. Every shape is centred
// on the origin in x and z; boxes and spheres also in y, while cylinders, cones
// and prisms stand on y = 0. Colours are per vertex, faces flat.
#include <functional>
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace velmora {

class HeightField;

class Shapes {
public:
    using MeshPtr = std::shared_ptr<const engine::Mesh>;

    static MeshPtr Box(glm::vec3 size, glm::vec4 color);
    // A prism of `segments` sides standing on y = 0; `topRadius` 0 makes a cone.
    static MeshPtr Cylinder(float radius, float height, int segments, glm::vec4 color,
                            float topRadius = -1.f);
    static MeshPtr Cone(float radius, float height, int segments, glm::vec4 color);
    // A subdivided icosahedron (0: 20 faces, 1: 80 faces, ...). `roughness` moves
    // each corner in or out by up to that fraction of the radius, from `seed`, for rocks and bushes.
    static MeshPtr Icosphere(float radius, int subdivisions, glm::vec4 color, float roughness = 0.f,
                             unsigned seed = 1);
    // The upper half of an icosphere (a dome), open at the bottom; the barrier's shield.
    static MeshPtr Dome(float radius, int subdivisions, glm::vec4 color);
    // A crystal: a `sides`-sided double pyramid, its waist at `waist` x height.
    static MeshPtr Crystal(float radius, float height, int sides, glm::vec4 color, float waist = 0.35f);
    // The terrain's surface, one flat face per half cell, coloured by `colorAt(world point)`.
    // Local to the first sample, as the terrain object stands there (like its collider).
    static MeshPtr Terrain(const HeightField& field, const std::function<glm::vec4(glm::vec3)>& colorAt);
};

}  // namespace velmora

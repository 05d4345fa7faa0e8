/*
 * Generates each shape by computing corner points and feeding them to a MeshBuilder in outward
 * winding, then returns the built mesh. The round shapes share two sources: Ring supplies the
 * circles of cylinders, cones and crystals, and Subdivided supplies the sphere behind Icosphere
 * and Dome. Light and dark facets are baked into the vertex colours through palette::Shade.
 * Nothing is random, so equal arguments give equal meshes.
 */
#include "content/meshes/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "content/meshes/HeightField.h"
#include "content/meshes/MeshBuilder.h"
#include "content/meshes/Palette.h"

namespace velmora {

namespace {

constexpr float TWO_PI = 6.28318530718f;

// The angle runs from +x towards +z, which is clockwise seen from above. That is why the side
// faces below list the later point (b1, w1) before the earlier one: the other order would turn
// them inward.
glm::vec3 Ring(float radius, float angle, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

struct Icosahedron {
    std::vector<glm::vec3> corners;
    std::vector<std::array<uint32_t, 3>> faces;
};

// The unit icosahedron subdivided `levels` times, corners pushed out to the sphere.
Icosahedron Subdivided(int levels) {
    // The golden ratio, about 1.618; with it the twelve corners below are all equally far from the
    // centre and normalising keeps the solid regular.
    const float t = (1.f + std::sqrt(5.f)) / 2.f;
    Icosahedron ico;
    ico.corners = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (auto& c : ico.corners)
        c = glm::normalize(c);
    ico.faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                 {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                 {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int level = 0; level < levels; ++level) {
        // Remembers the midpoint of each edge for this level, so the two faces sharing an edge
        // also share the new corner. Icosphere jitters by corner index; with duplicate midpoints
        // the surface would split open along the edges.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
        auto middle = [&](uint32_t a, uint32_t b) {
            // Sorts the pair, since neighbouring faces walk their common edge in opposite
            // directions: (5, 2) and (2, 5) both become (2, 5).
            auto key = std::minmax(a, b);
            auto it = middles.find(key);
            if (it != middles.end()) return it->second;
            ico.corners.push_back(glm::normalize(ico.corners[a] + ico.corners[b]));
            auto index = static_cast<uint32_t>(ico.corners.size() - 1);
            middles.emplace(key, index);
            return index;
        };
        std::vector<std::array<uint32_t, 3>> finer;
        for (auto [a, b, c] : ico.faces) {
            uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            // Three corner triangles and the middle one, in the parent's winding. Each level makes
            // four faces of one: 20, 80, 320 and so on.
            finer.push_back({a, ab, ca});
            finer.push_back({b, bc, ab});
            finer.push_back({c, ca, bc});
            finer.push_back({ab, bc, ca});
        }
        ico.faces = std::move(finer);
    }
    return ico;
}

// A small deterministic hash for rock jitter (no draw from the game's random numbers).
float Jitter(unsigned seed, uint32_t index) {
    // Unsigned arithmetic wraps by definition, so the hash is the same on every platform with
    // 32-bit unsigned.
    uint32_t h = seed * 0x9E3779B9u ^ (index + 0x7F4A7C15u) * 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    // The low 16 bits are mapped to [-1, 1]: 0 gives -1 and 65535 gives 1.
    return static_cast<float>(h & 0xFFFFu) / 65535.f * 2.f - 1.f;
}

}  // namespace

Shapes::MeshPtr Shapes::Box(glm::vec3 size, glm::vec4 color) {
    MeshBuilder b;
    glm::vec3 h = size * 0.5f;
    // Each face: centre, then u and v with cross(u, v) pointing out.
    struct Face {
        glm::vec3 n, u, v;
        float shade;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.85f}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.85f},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 1.f},    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 0.6f},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 0.75f},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, 0.75f}};
    for (const Face& f : faces) {
        // Multiplying by the half size stretches each unit axis. For size (2, 4, 6) the +x face
        // gets c = (1, 0, 0), u = (0, 0, -3) and v = (0, 2, 0).
        glm::vec3 c = f.n * h, u = f.u * h, v = f.v * h;
        b.AddQuad(c - u - v, c + u - v, c + u + v, c - u + v, palette::Shade(color, f.shade));
    }
    return b.Build("Box");
}

Shapes::MeshPtr Shapes::Cylinder(float radius, float height, int segments, glm::vec4 color, float topRadius) {
    segments = std::max(3, segments);
    // A negative top radius, the default, means straight sides.
    if (topRadius < 0.f) topRadius = radius;
    MeshBuilder b;
    glm::vec3 bottom{0.f}, top{0.f, height, 0.f};
    for (int i = 0; i < segments; ++i) {
        float a0 = TWO_PI * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = TWO_PI * static_cast<float>(i + 1) / static_cast<float>(segments);
        glm::vec3 b0 = Ring(radius, a0, 0.f), b1 = Ring(radius, a1, 0.f);
        glm::vec3 t0 = Ring(topRadius, a0, height), t1 = Ring(topRadius, a1, height);
        // Side brightness swings between 0.65 and 0.95, twice round the circle, so neighbouring
        // sides can be told apart.
        glm::vec4 side = palette::Shade(color, 0.8f + 0.15f * std::cos(a0 * 2.f));
        // With a top radius of 0 the upper edge shrinks to a point; a quad would then add a
        // triangle without area, so one triangle to the tip is used and the cap is left out.
        if (topRadius > 0.f)
            b.AddQuad(b1, b0, t0, t1, side);
        else
            b.AddTriangle(b1, b0, top, side);
        if (topRadius > 0.f) b.AddTriangle(top, t1, t0, color);
        b.AddTriangle(bottom, b0, b1, palette::Shade(color, 0.6f));
    }
    return b.Build(topRadius > 0.f ? "Cylinder" : "Cone");
}

Shapes::MeshPtr Shapes::Cone(float radius, float height, int segments, glm::vec4 color) {
    return Cylinder(radius, height, segments, color, 0.f);
}

Shapes::MeshPtr Shapes::Icosphere(float radius, int subdivisions, glm::vec4 color, float roughness,
                                  unsigned seed) {
    // Capped at 4 levels, already 5120 faces, because each further level would quadruple that.
    Icosahedron ico = Subdivided(std::clamp(subdivisions, 0, 4));
    std::vector<glm::vec3> corners = ico.corners;
    // Jitter moves the shared corners before any face is made, so adjoining faces stay joined.
    // With radius 1 and roughness 0.2, corners end up between 0.8 and 1.2 from the centre.
    for (size_t i = 0; i < corners.size(); ++i)
        corners[i] *= radius * (1.f + roughness * Jitter(seed, static_cast<uint32_t>(i)));
    MeshBuilder b;
    for (auto [i0, i1, i2] : ico.faces) {
        glm::vec3 a = corners[i0], c1 = corners[i1], c2 = corners[i2];
        // Faces turned up catch more light: a cheap baked shading that suits the flat look.
        float up = glm::normalize(a + c1 + c2).y;
        // `up` runs from -1 to 1, so brightness runs from 0.6 underneath to 1 on top.
        b.AddTriangle(a, c1, c2, palette::Shade(color, 0.8f + 0.2f * up));
    }
    return b.Build("Icosphere");
}

Shapes::MeshPtr Shapes::Dome(float radius, int subdivisions, glm::vec4 color) {
    Icosahedron ico = Subdivided(std::clamp(subdivisions, 0, 4));
    MeshBuilder b;
    for (auto [i0, i1, i2] : ico.faces) {
        glm::vec3 a = ico.corners[i0], c1 = ico.corners[i1], c2 = ico.corners[i2];
        // Judged by the face's centre, so faces straddling the ground are kept if they lie mostly
        // above it.
        if ((a.y + c1.y + c2.y) / 3.f < 0.f) continue;
        // The rim's corners below the ground come up to it, so the dome stands on y = 0.
        auto rim = [radius](glm::vec3 p) { return glm::vec3(p.x, std::max(p.y, 0.f), p.z) * radius; };
        b.AddTriangle(rim(a), rim(c1), rim(c2), color);
    }
    return b.Build("Dome");
}

Shapes::MeshPtr Shapes::Crystal(float radius, float height, int sides, glm::vec4 color, float waist) {
    sides = std::max(3, sides);
    MeshBuilder b;
    glm::vec3 tip{0.f, height, 0.f}, foot{0.f};
    // The clamp keeps the waist off both tip and foot, so neither pyramid goes flat.
    float waistY = height * std::clamp(waist, 0.05f, 0.95f);
    for (int i = 0; i < sides; ++i) {
        float a0 = TWO_PI * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = TWO_PI * static_cast<float>(i + 1) / static_cast<float>(sides);
        glm::vec3 w0 = Ring(radius, a0, waistY), w1 = Ring(radius, a1, waistY);
        // Alternates bright and dim facets; with an odd number of sides the first and last are
        // both bright and meet.
        float facet = (i % 2 == 0) ? 1.f : 0.82f;
        b.AddTriangle(w1, w0, tip, palette::Shade(color, facet));
        b.AddTriangle(w0, w1, foot, palette::Shade(color, facet * 0.7f));
    }
    return b.Build("Crystal");
}

Shapes::MeshPtr Shapes::Terrain(const HeightField& field,
                                const std::function<glm::vec4(glm::vec3)>& colorAt) {
    MeshBuilder b;
    // Only x and z are taken off; heights stay as they are. colorAt still gets the point before
    // this shift.
    glm::vec3 origin{field.Origin().x, 0.f, field.Origin().y};
    for (int r = 0; r + 1 < field.Rows(); ++r)
        for (int c = 0; c + 1 < field.Columns(); ++c) {
            glm::vec3 p00 = field.Point(r, c), p01 = field.Point(r + 1, c);
            glm::vec3 p11 = field.Point(r + 1, c + 1), p10 = field.Point(r, c + 1);
            // Both halves face up: cross(p01 - p00, p11 - p00) has a positive y.
            b.AddTriangle(p00 - origin, p01 - origin, p11 - origin, colorAt((p00 + p01 + p11) / 3.f));
            // The cell's other half, sharing the diagonal p00 to p11 with the first.
            b.AddTriangle(p00 - origin, p11 - origin, p10 - origin, colorAt((p00 + p11 + p10) / 3.f));
        }
    return b.Build("Terrain");
}

}  // namespace velmora

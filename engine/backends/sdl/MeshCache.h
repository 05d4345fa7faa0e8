#pragma once
// Private to the window backend. Meshes on the GPU, uploaded the first time a
// renderer draws them and freed once the mesh itself is gone. Meshes are
// shared read-only after they are built, so an upload stands for good.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/backends/sdl/GlApi.h"

namespace engine {

class Mesh;

class MeshCache {
public:
    // Attribute locations 0-3 are the vertex's; these advance once per drawn copy
    // (MESH_VS in ShaderSources.cpp), pointed at by the renderer before each draw.
    static constexpr GLuint INSTANCE_ATTRIBUTES_FROM = 4, INSTANCE_ATTRIBUTES_TO = 12;
    // A broad mesh (the ground) is cut into square parts this wide across x and z,
    // each a stretch of its indices with a box of its own, so that a draw of it
    // can leave out the parts out of view and light each part only by the point
    // lights that reach it (a software rasteriser's frame is bound by fragments).
    // Parts go in quadtree order, so that the neighbours lit alike that a draw
    // joins into one are mostly next to each other in the index buffer too.
    static constexpr float PART_SIZE = 8.f;
    static constexpr size_t PARTS_FROM_TRIANGLES = 2048;

    // A stretch of a mesh's indices and the box around the vertices it draws.
    struct Part {
        GLint First = 0;
        GLsizei Count = 0;
        glm::vec3 Min{0.f}, Max{0.f};
    };

    struct GpuMesh {
        std::weak_ptr<const Mesh> Source;
        GLuint Vao = 0, Vbo = 0, Ibo = 0;
        GLsizei IndexCount = 0;
        bool HasNormals = false;
        // The box around the positions, measured at upload (whether or not the
        // mesh's own bounds were ever recalculated).
        glm::vec3 Min{0.f}, Max{0.f};
        // Its parts in index order, together the whole mesh (one part unless it is broad).
        std::vector<Part> Parts;
        uint64_t LastUsed = 0;
        // The instance-buffer slot its per-copy attributes point at (the renderer's;
        // -1: not yet). Kept across frames: a copy that keeps its slot is not re-pointed.
        mutable int PointedSlot = -1;
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The GPU copy of `mesh` (nullptr for an empty or invalid mesh).
    const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh, uint64_t frame);
    // Frees the copies of meshes that no longer exist.
    void Collect();
    int Count() const { return static_cast<int>(meshes.size()); }

private:
    struct Vertex {
        float Position[3];
        float Normal[3];
        float Color[4];
        float UV[2];
    };
    static void Free(GpuMesh& gpu);
    bool Upload(const Mesh& mesh, GpuMesh& gpu);
    // Orders the mesh's triangles part by part into `indices` and notes the parts.
    void CutIntoParts(const Mesh& mesh, GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<std::vector<uint32_t>> partTriangles;
};

}  // namespace engine

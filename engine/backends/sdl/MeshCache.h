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

    struct GpuMesh {
        std::weak_ptr<const Mesh> Source;
        GLuint Vao = 0, Vbo = 0, Ibo = 0;
        GLsizei IndexCount = 0;
        bool HasNormals = false;
        // The box around the positions, measured at upload (whether or not the
        // mesh's own bounds were ever recalculated).
        glm::vec3 Min{0.f}, Max{0.f};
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

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::vector<Vertex> vertices;
};

}  // namespace engine

#include "engine/backends/sdl/MeshCache.h"

#include <cstddef>

#include <glm/common.hpp>

#include "engine/render/Mesh.h"

namespace engine {

MeshCache::~MeshCache() {
    if (!gl.DeleteBuffers) return;
    for (auto& [key, gpu] : meshes)
        Free(gpu);
}

void MeshCache::Free(GpuMesh& gpu) {
    if (gpu.Vao) gl.DeleteVertexArrays(1, &gpu.Vao);
    if (gpu.Vbo) gl.DeleteBuffers(1, &gpu.Vbo);
    if (gpu.Ibo) gl.DeleteBuffers(1, &gpu.Ibo);
    gpu.Vao = gpu.Vbo = gpu.Ibo = 0;
    gpu.PointedSlot = -1;
}

const MeshCache::GpuMesh* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh, uint64_t frame) {
    if (!mesh || mesh->Indices.empty() || mesh->Positions.empty()) return nullptr;
    auto [it, fresh] = meshes.try_emplace(mesh.get());
    GpuMesh& gpu = it->second;
    // An expired source means a new mesh was built at a freed mesh's address.
    if (fresh || gpu.Source.expired()) {
        Free(gpu);
        gpu.Source = mesh;
        if (!Upload(*mesh, gpu)) {
            Free(gpu);
            meshes.erase(it);
            return nullptr;
        }
    }
    gpu.LastUsed = frame;
    return &gpu;
}

bool MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    if (!mesh.IsValid()) return false;
    const size_t n = mesh.Positions.size();
    const bool normals = mesh.Normals.size() == n;
    const bool colors = mesh.Colors.size() == n;
    const bool uvs = mesh.UVs.size() == n;
    vertices.resize(n);
    gpu.Min = gpu.Max = mesh.Positions[0];
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = vertices[i];
        const glm::vec3& p = mesh.Positions[i];
        gpu.Min = glm::min(gpu.Min, p);
        gpu.Max = glm::max(gpu.Max, p);
        v.Position[0] = p.x, v.Position[1] = p.y, v.Position[2] = p.z;
        glm::vec3 nrm = normals ? mesh.Normals[i] : glm::vec3(0.f, 1.f, 0.f);
        v.Normal[0] = nrm.x, v.Normal[1] = nrm.y, v.Normal[2] = nrm.z;
        glm::vec4 c = colors ? mesh.Colors[i] : glm::vec4(1.f);
        v.Color[0] = c.r, v.Color[1] = c.g, v.Color[2] = c.b, v.Color[3] = c.a;
        glm::vec2 uv = uvs ? mesh.UVs[i] : glm::vec2(0.f);
        v.UV[0] = uv.x, v.UV[1] = uv.y;
    }
    gl.GenVertexArrays(1, &gpu.Vao);
    gl.GenBuffers(1, &gpu.Vbo);
    gl.GenBuffers(1, &gpu.Ibo);
    gl.BindVertexArray(gpu.Vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, gpu.Vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vertex)), vertices.data(),
                  GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.Ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(uint32_t)),
                  mesh.Indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    auto attribute = [&](GLuint index, GLint size, size_t offset) {
        gl.EnableVertexAttribArray(index);
        gl.VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, Position));
    attribute(1, 3, offsetof(Vertex, Normal));
    attribute(2, 4, offsetof(Vertex, Color));
    attribute(3, 2, offsetof(Vertex, UV));
    // The per-copy attributes; the renderer points them into its instance buffer per draw.
    for (GLuint index = INSTANCE_ATTRIBUTES_FROM; index < INSTANCE_ATTRIBUTES_TO; ++index) {
        gl.EnableVertexAttribArray(index);
        gl.VertexAttribDivisor(index, 1);
    }
    gl.BindVertexArray(0);
    gpu.IndexCount = static_cast<GLsizei>(mesh.Indices.size());
    gpu.HasNormals = normals;
    return true;
}

void MeshCache::Collect() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.Source.expired()) {
            Free(it->second);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

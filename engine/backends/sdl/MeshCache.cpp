/*
 * Keeps one GPU copy per mesh, keyed by the mesh's address, with a weak pointer to tell whether
 * that mesh still lives. Get uploads on first sight: Upload interleaves the vertex streams,
 * measures the box, lets CutIntoParts order the indices and records the layout in a vertex array.
 * Later calls only stamp the frame number. Collect drops the copies whose mesh is gone. The
 * vertex, index and part lists are scratch space reused from one upload to the next.
 */
#include "engine/backends/sdl/MeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/common.hpp>

#include "engine/render/Mesh.h"

namespace engine {

MeshCache::~MeshCache() {
    if (!gl.DeleteBuffers) return;
    for (auto& [key, gpu] : meshes)
        Free(gpu);
}

// Zeroing the names makes a second call do nothing, which Get relies on: it frees a fresh, still
// empty entry before uploading, and frees again when the upload fails. PointedSlot goes back to -1
// because a new vertex array has no instance pointers yet.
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
            // No entry stays behind for a refused mesh, so the next Get tries it again.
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
    // An optional stream counts only with one entry per position; otherwise each vertex gets the
    // default: normal up, white, UV at zero.
    const bool normals = mesh.Normals.size() == n;
    const bool colors = mesh.Colors.size() == n;
    const bool uvs = mesh.UVs.size() == n;
    vertices.resize(n);
    // Get has already turned away a mesh without positions, so there is a first one to start the
    // box from.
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
    CutIntoParts(mesh, gpu);
    // CutIntoParts must have filled the index list by now. The element buffer binding is stored in
    // the bound vertex array, so this has to happen before that array is unbound.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.Ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                  indices.data(), GL_STATIC_DRAW);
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

namespace {

// The part's place when parts are visited quadrant by quadrant (the bits of
// column and row interleaved).
size_t QuadtreeOrder(int column, int row) {
    // Column bits take the even places and row bits the odd ones: column 3, row 1 gives 1 + 2 + 4
    // = 7.
    size_t order = 0;
    for (int bit = 0; bit < 16; ++bit) {
        order |= static_cast<size_t>((column >> bit) & 1) << (2 * bit);
        order |= static_cast<size_t>((row >> bit) & 1) << (2 * bit + 1);
    }
    return order;
}

}  // namespace

// Each triangle goes to the part its centre lies in, in its own order within
// the part: opaque triangles drawn in another order make the same picture.
void MeshCache::CutIntoParts(const Mesh& mesh, GpuMesh& gpu) {
    const std::vector<uint32_t>& source = mesh.Indices;
    const size_t triangles = source.size() / 3;
    const glm::vec3 size = gpu.Max - gpu.Min;
    // An extent of 20 makes ceil(20 / 8) = 3 columns; an extent of 0 still makes one.
    const int columns = std::max(1, static_cast<int>(std::ceil(size.x / PART_SIZE)));
    const int rows = std::max(1, static_cast<int>(std::ceil(size.z / PART_SIZE)));
    gpu.Parts.clear();
    if (triangles < PARTS_FROM_TRIANGLES || columns * rows == 1) {
        indices.assign(source.begin(), source.end());
        gpu.Parts.push_back({0, static_cast<GLsizei>(source.size()), gpu.Min, gpu.Max});
        return;
    }
    // The highest order belongs to the last column and row. Three columns and one row need order
    // 4, so five lists; lists 2 and 3 match no cell and stay empty.
    partTriangles.resize(QuadtreeOrder(columns - 1, rows - 1) + 1);
    for (std::vector<uint32_t>& part : partTriangles)
        part.clear();
    for (size_t t = 0; t < triangles; ++t) {
        const glm::vec3 center = (mesh.Positions[source[3 * t]] + mesh.Positions[source[3 * t + 1]] +
                                  mesh.Positions[source[3 * t + 2]]) /
                                 3.f;
        // The clamp holds a centre on the far edge in the last cell: in a mesh 16 wide, an offset
        // of 16 gives column 2, clamped to 1.
        const int column = std::clamp(static_cast<int>((center.x - gpu.Min.x) / PART_SIZE), 0, columns - 1);
        const int row = std::clamp(static_cast<int>((center.z - gpu.Min.z) / PART_SIZE), 0, rows - 1);
        partTriangles[QuadtreeOrder(column, row)].push_back(static_cast<uint32_t>(t));
    }
    indices.clear();
    for (const std::vector<uint32_t>& part : partTriangles) {
        if (part.empty()) continue;
        Part& p = gpu.Parts.emplace_back();
        p.First = static_cast<GLint>(indices.size());
        // Starting from one of the part's own vertices keeps the origin out of the box. The box
        // follows whole triangles, so it can reach past the cell they were sorted into.
        p.Min = p.Max = mesh.Positions[source[3 * part[0]]];
        for (uint32_t t : part)
            for (size_t corner = 0; corner < 3; ++corner) {
                const uint32_t index = source[3 * t + corner];
                indices.push_back(index);
                p.Min = glm::min(p.Min, mesh.Positions[index]);
                p.Max = glm::max(p.Max, mesh.Positions[index]);
            }
        p.Count = static_cast<GLsizei>(indices.size()) - p.First;
    }
}

void MeshCache::Collect() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.Source.expired()) {
            Free(it->second);
            // erase hands back the next entry, so the loop steps by itself only past entries it
            // keeps.
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

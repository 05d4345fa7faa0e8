/*
 * Builds small scenes for window tests and reads back pictures to measure what was drawn. The
 * scene helpers create game objects in the caller's world and return the component or object, so a
 * test can adjust it further. Box and Square assemble their meshes from the same face builder, and
 * the results go into a scene through AddMesh. Picture turns an image file into RGB bytes and
 * counts its distinct colors. The process-wide part at the top deals with leak reports and takes
 * effect without any test calling it.
 */
#include "engine/backends/sdl/WindowTestSupport.h"

#include <dlfcn.h>

#include <set>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <glm/geometric.hpp>

// LeakSanitizer and the platform's GL: Mesa's drivers, LLVM (their shader
// compiler), D-Bus (which SDL's video starts) and fontconfig keep allocations
// for the whole process on purpose. Those are theirs, not ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this hook by name and drops a leak when a pattern occurs in a module,
    // function or file name of its allocation stack. "libLLVM" without a suffix thus matches
    // whatever version is loaded.
    return "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n";
}

namespace {

// Mesa unloads its driver when the last context goes; the leak report at exit
// could then not name the library an allocation came from, and no suppression
// would match. Keeping the driver and its compiler mapped keeps their names.
[[maybe_unused]] const bool DRIVERS_PINNED = [] {
    // Runs during static initialization, before main. RTLD_NODELETE keeps a library mapped even
    // after its last dlclose. A library that is not on this machine makes dlopen return null,
    // which is ignored, so the tests still start.
    for (const char* lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libLLVM-15.so.1",
                            "libGLX_mesa.so.0", "libEGL_mesa.so.0"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    return true;
}();

}  // namespace

namespace windowtest {

// When the file can't be read or decoded, the pixel buffer is left unfilled and no error is
// raised, so a caller should check for pixels before using the picture.
Picture Picture::Load(const std::string& path) {
    Picture p;
    int comp = 0;
    // The final 3 makes the decoder deliver RGB whatever the file holds; comp receives the file's
    // own channel count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &p.Width, &p.Height, &comp, 3);
    if (!data) return p;
    // The cast comes first so the whole product is computed as size_t instead of int.
    p.Rgb.assign(data, data + static_cast<size_t>(p.Width) * p.Height * 3);
    stbi_image_free(data);
    return p;
}

// Keeps the top four bits of each channel, so slight shading differences mostly fall together and
// at most 4096 colors can be counted. For example (255, 128, 7) becomes 15, 8, 0, packed as 0xF80.
// Values 16 and 31 count as equal, 15 and 16 do not. An empty picture gives 0.
int Picture::DistinctColors() const {
    std::set<int> colors;
    for (size_t i = 0; i + 2 < Rgb.size(); i += 3)
        colors.insert((Rgb[i] >> 4) << 8 | (Rgb[i + 1] >> 4) << 4 | (Rgb[i + 2] >> 4));
    return static_cast<int>(colors.size());
}

namespace {

// Appends one quad to the mesh; u and v are half edges, so the quad spans twice their length. Each
// face gets its own four vertices, since corners shared between faces could not hold a different
// normal for each.
void AddFace(engine::Mesh& mesh, glm::vec3 center, glm::vec3 normal, glm::vec3 u, glm::vec3 v,
             glm::vec4 color) {
    // cross(u, v) == normal, so (c-u-v, c+u-v, c+u+v) turns clockwise seen from the front.
    auto base = static_cast<uint32_t>(mesh.Positions.size());
    for (glm::vec3 p : {center - u - v, center + u - v, center + u + v, center - u + v}) {
        mesh.Positions.push_back(p);
        mesh.Normals.push_back(normal);
        mesh.Colors.push_back(color);
    }
    // Two triangles share the diagonal from corner 0 to corner 2. The offset makes them refer to
    // this face's vertices: the second face of a box starts at 4 and uses 4, 5, 6, 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh.Indices.push_back(base + i);
}

}  // namespace

// h holds half extents, so {1, 1, 1} gives a cube two units wide around the origin. Six faces make
// 24 vertices and 36 indices.
std::shared_ptr<const engine::Mesh> Box(glm::vec3 h, glm::vec4 color) {
    auto mesh = std::make_shared<engine::Mesh>();
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.f, -1.f}) {
            glm::vec3 n = axes[a] * sign;
            glm::vec3 u = axes[(a + 1) % 3] * h[(a + 1) % 3];
            // Taking v from the signed normal flips it along with the face, which keeps cross(u,
            // v) pointing along n. For +x, u is +y and v is +z; for -x, u stays +y and v becomes
            // -z. A fixed v would turn the winding of three faces inward.
            glm::vec3 v = glm::cross(n, axes[(a + 1) % 3]) * h[(a + 2) % 3];
            AddFace(*mesh, n * h[a], n, u, v, color);
        }
    mesh->RecalculateBounds();
    return mesh;
}

// The square lies in the plane z = 0, centered on the origin, with sides of 2 * half. Only the
// normal and v change with the facing: v is +y for +z and -y for -z, so the winding follows the
// normal.
std::shared_ptr<const engine::Mesh> Square(float half, bool facingMinusZ, glm::vec4 color) {
    auto mesh = std::make_shared<engine::Mesh>();
    glm::vec3 n{0.f, 0.f, facingMinusZ ? -1.f : 1.f};
    glm::vec3 u{half, 0.f, 0.f};
    AddFace(*mesh, glm::vec3(0.f), n, u, glm::cross(n, u), color);
    mesh->RecalculateBounds();
    return mesh;
}

engine::Camera* AddCamera(engine::World& world, glm::vec3 position, glm::vec3 euler) {
    engine::GameObject* go = world.CreateGameObject("Camera");
    go->GetTransform().SetPosition(position);
    go->GetTransform().SetEulerAngles(euler);
    auto* camera = go->AddComponent<engine::Camera>();
    // Clearing to opaque black gives the pixels that nothing covers a known color.
    camera->ClearFlags = engine::CameraClearFlagsEnum::SolidColor;
    camera->BackgroundColor = {0.f, 0.f, 0.f, 1.f};
    return camera;
}

// No position is set, because a directional light shines the same way everywhere.
engine::Light* AddSun(engine::World& world, glm::vec3 euler) {
    engine::GameObject* go = world.CreateGameObject("Sun");
    go->GetTransform().SetEulerAngles(euler);
    auto* light = go->AddComponent<engine::Light>();
    light->Type = engine::LightTypeEnum::Directional;
    return light;
}

// Zero speed and a zero-radius sphere put all the particles at the emitter's position and leave
// them there. With no emission rate, the count comes from the explicit Emit alone, which follows
// the start values so that they are in place when the particles are made.
engine::ParticleSystem* AddStillSparks(engine::World& world, glm::vec3 position, glm::vec4 color, int count,
                                       std::shared_ptr<engine::Material> material) {
    engine::GameObject* emitter = world.CreateGameObject("Sparks");
    emitter->GetTransform().SetPosition(position);
    auto* sparks = emitter->AddComponent<engine::ParticleSystem>();
    sparks->Material = std::move(material);
    sparks->PlayOnAwake = false;
    sparks->StartSpeed = 0.f;
    sparks->StartSize = 1.2f;
    sparks->StartLifetime = 10.f;
    sparks->StartColor = color;
    sparks->Shape.Type = engine::ParticleShapeEnum::Sphere;
    sparks->Shape.Radius = 0.f;
    sparks->EmissionRate = 0.f;
    sparks->Emit(count);
    return sparks;
}

// The mesh is held by shared pointer to const, so one Box or Square can serve several renderers.
engine::MeshRenderer* AddMesh(engine::World& world, std::shared_ptr<const engine::Mesh> mesh,
                              glm::vec3 position, std::shared_ptr<engine::Material> material, int layer) {
    engine::GameObject* go = world.CreateGameObject("Mesh");
    go->SetLayer(layer);
    go->GetTransform().SetPosition(position);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->Mesh = std::move(mesh);
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

engine::GameObject* AddCanvas(engine::World& world) {
    engine::GameObject* go = world.CreateGameObject("Canvas");
    go->AddComponent<engine::Canvas>();
    return go;
}

// The parent is dereferenced for its transform and must not be null; it can be the canvas object
// or another element, which allows nesting.
engine::GameObject* AddElement(engine::World& world, engine::GameObject* parent, glm::vec2 min,
                               glm::vec2 size) {
    engine::GameObject* go = world.CreateGameObject("Element", &parent->GetTransform());
    go->AddComponent<engine::RectTransform>()->Place({0.f, 0.f}, min, size, {0.f, 0.f});
    return go;
}

}  // namespace windowtest

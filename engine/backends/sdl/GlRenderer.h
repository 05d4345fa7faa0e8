#pragma once
// Private to the window backend. Draws one frame of a world with OpenGL ES 3:
//
//   Every enabled camera by Depth, each followed by the screen-space canvases
//   drawn with it (so the cameras after it draw over that interface: the 3D
//   previews, chests and cards shown in front of the menus); then the overlay
//   canvases over everything (see Canvas.h).
//   For each camera: its clear (solid colour or depth only); opaque meshes,
//   copies of one mesh drawn together, front to back and the ground last; the
//   sky gradient behind them; decals on the terrain; then everything
//   transparent (see-through meshes, particles, trails, lines, world-space
//   canvases) back to front.
//
// Lighting: the first directional light is the sun, over a soft sky/ground
// ambient; up to MAX_POINT_LIGHTS point lights nearest to the camera add to it,
// each draw shaded by only those whose reach touches it (a broad mesh part by
// part, see MeshCache.h): what lies beyond a light's range it leaves unchanged.
// Shaders by material: "Standard" (lit; anything unknown draws so), "Unlit",
// "Dissolve", "Shield", "Particle". Any of them moves its meshes in the vertex
// shader when the material asks for it by keyword (VertexMotion.h).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/backends/sdl/FontAtlas.h"
#include "engine/backends/sdl/GlApi.h"
#include "engine/backends/sdl/GlShader.h"
#include "engine/backends/sdl/MeshCache.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SpriteAtlas.h"
#include "engine/backends/sdl/UIRenderer.h"

namespace engine {

class World;
class Camera;
class Material;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class LineRenderer;
class DecalProjector;
class Canvas;
class Graphic;

class GlRenderer {
public:
    static constexpr int MAX_POINT_LIGHTS = 8;

    GlRenderer(const SpriteRegistry* sprites, RenderSettings settings);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the programs and opens the fonts; false with the reason. A font
    // that cannot be opened only costs the texts (a warning says so).
    bool Init(bool desktop, const std::string& fontPath, const std::string& boldFontPath, std::string& error);
    // Draws the whole frame into the current framebuffer of width x height pixels.
    void Render(World& world, int width, int height);
    const RenderStats& Stats() const { return stats; }

private:
    // The textured kinds are programs of their own: a software rasteriser runs
    // both sides of a branch, so a sample left to a uniform's test costs every
    // fragment of the untextured meshes as much as a textured one.
    enum class Program { Lit, Unlit, Dissolve, Shield, Decal, LitTextured, UnlitTextured, Count };
    struct MeshItem {
        const MeshRenderer* Renderer;
        const MeshCache::GpuMesh* Gpu;
        const engine::Material* Material;
        Program Kind;
        float Distance;
        // What copies drawn together must share besides mesh and program: the
        // texture, the material whose motion moves them (none: still) and, for
        // the dissolve, the material itself.
        GLuint Texture = 0;
        const engine::Material* MotionKey = nullptr;
        const engine::Material* OwnKey = nullptr;
        int Slot = 0;                  // its copy's place in the instance buffer
        int Rank = 0;                  // its draw's place among the camera's opaque draws
        glm::vec3 Min{0.f}, Max{0.f};  // its world box, with the reach of its motion
    };
    // What makes copies one draw (see MeshItem).
    using DrawKey = std::tuple<Program, GLuint, const engine::Material*, const engine::Material*,
                               const MeshCache::GpuMesh*>;
    // One drawn copy of a mesh, as MESH_VS takes it.
    struct Instance {
        float Model[16];
        float Normal[9];
        float Tint[4];
    };
    enum class EffectKind { Mesh, Particles, Trail, Line, Canvas };
    struct TransparentItem {
        EffectKind Kind;
        float Distance;
        int Index;  // into transparentMeshes, or the component below
        const void* Component;
        GLint First = 0;  // an effect's stretch of the stream
        GLsizei Count = 0;
        int Run = -1;  // the effects drawn with it, in effectRuns (none: nothing to draw)
    };
    // Neighbouring effects drawn as one: they blend alike and share a texture (or
    // have none); their materials' colours come from a small palette.
    static constexpr int EFFECT_PALETTE = 16;  // EFFECT_VS's uTints
    struct EffectRun {
        GLint First = 0;
        GLsizei Count = 0;
        GLuint Texture = 0;
        bool Additive = false;
        int Tints = 0;
        glm::vec4 Tint[EFFECT_PALETTE];
    };
    struct View {
        glm::mat4 ViewProjection{1.f};
        glm::vec3 Position{0.f};
        glm::vec3 Right{1.f, 0.f, 0.f}, Up{0.f, 1.f, 0.f};
        glm::vec4 Planes[6];
        uint32_t CullingMask = 0;
        int Width = 1, Height = 1;
    };
    struct ProgramSlots {
        GlShader Shader;
        GLint ViewProjection = -1, CameraPosition = -1, HasNormals = -1, HasMainTex = -1;
        GLint Time = -1, Motion = -1, Sway = -1, Wave = -1, Bob = -1, Spin = -1, Pulse = -1;
    };
    // A material's vertex motion, as the shader takes it.
    struct Motion {
        int Bits = 0;
        glm::vec4 Sway{0.f}, Wave{0.f};
        glm::vec2 Bob{0.f};
        float Spin = 0.f;
        glm::vec3 Pulse{0.f};
    };
    struct MotionEntry {
        const engine::Material* Material;
        uint64_t Version;
        Motion Value;
    };
    // What the mesh draws read of a material, once a frame: its program, main
    // texture, whether it moves, whether it is see-through, and its colour.
    struct MaterialLook {
        Program Kind = Program::Lit;
        GLuint Texture = 0;
        bool Moves = false;
        bool SeeThrough = false;
        glm::vec4 Tint{1.f};
    };
    struct EffectVertex {
        float Position[3];
        float UV[2];
        uint8_t Color[4];
        uint8_t Look[4];  // its material's colour in the run's palette; 0 a particle, 1 a ribbon
    };

    void DrawCamera(World& world, Camera& camera, int width, int height);
    void Clear(const Camera& camera);
    void DrawSky(const Camera& camera, const View& view);
    void CollectLights(World& world, glm::vec3 cameraPosition);
    void ApplyLights(Program kind);
    // The point lights (bits of this camera's list) whose reach touches the world box [min, max].
    uint32_t LightsReaching(glm::vec3 min, glm::vec3 max) const;
    // Makes `lights` the point lights of `kind`'s next draws (its program in use).
    void SetPointLights(Program kind, uint32_t lights);
    void Collect(World& world, const View& view);
    // Writes every copy the camera draws into the instance buffer and sends it.
    void StreamInstances(World& world);
    void AddInstance(const glm::mat4& model, glm::vec4 tint);
    // Draws items[0, count): copies of one mesh, lit by the lights that reach any of them.
    void DrawMeshes(const MeshItem* items, int count, const View& view);
    // Draws the parts of one copy's mesh that are in view and overlap the world box
    // [min, max], each lit by the lights that reach it; neighbouring parts lit
    // alike go as one draw.
    void DrawParts(Program kind, const MeshCache::GpuMesh& gpu, const glm::mat4& toWorld, const View& view,
                   glm::vec3 min, glm::vec3 max);
    void PointInstances(const MeshCache::GpuMesh& gpu, int slot);
    static bool SameDraw(const MeshItem& a, const MeshItem& b);
    void SetMaterial(Program kind, const Material* material);
    // The motion of `material`, read once a frame (most materials have none).
    const Motion& MotionOf(const Material* material);
    void SetMotion(Program kind, const Material* material);
    const MaterialLook& LookOf(const Material* material);
    // How far the motion can carry a mesh whose world box is [min, max] out of it.
    static float MotionReach(const Motion& motion, const glm::mat4& toWorld, glm::vec3 min, glm::vec3 max);
    void DrawDecals(World& world, const View& view);
    // Writes every effect the camera sees into one buffer (see GlRendererEffects.cpp).
    void StreamEffects(const View& view);
    void WriteParticles(const ParticleSystem& system, const View& view);
    void WriteTrail(const TrailRenderer& trail, const View& view);
    void WriteLine(const LineRenderer& line, const View& view);
    void WriteRibbon(const View& view);
    // Draws the effect at transparent[at] with the like neighbours after it; returns the next item.
    size_t DrawEffects(size_t at, const View& view);
    static const Material* EffectMaterial(const TransparentItem& item);
    void DrawWorldCanvas(World& world, Canvas& canvas, const View& view);
    void DrawScreenCanvases(World& world, const Camera* camera, int width, int height);
    // Makes `kind` current with this camera's view and this frame's lights and clock.
    void UseProgram(Program kind, const View& view);
    GLuint TextureOf(const Material* material, const char* property);
    static Program ProgramFor(const Material* material);
    // Whether `kind` is shaded by the lights (Unlit and Shield are not).
    static bool IsLit(Program kind);
    static bool Visible(const View& view, glm::vec3 min, glm::vec3 max);
    static void WorldBox(const glm::mat4& toWorld, glm::vec3 localMin, glm::vec3 localMax, glm::vec3& min,
                         glm::vec3& max);

    RenderSettings settings;
    SpriteAtlas sprites;
    FontAtlas fonts;
    MeshCache meshes;
    UIRenderer ui;
    ProgramSlots programs[static_cast<int>(Program::Count)];
    // The effects' programs, untextured and textured (see Program on branches).
    struct EffectProgram {
        GlShader Shader;
        GLint ViewProjection = -1, HasTex = -1, Tints = -1;
    };
    EffectProgram effectPrograms[2];
    GlShader skyShader;
    std::vector<EffectRun> effectRuns;
    GLint skyInverse = -1, skyColor = -1;
    GLuint effectVao = 0, effectVbo = 0, skyVao = 0, skyVbo = 0, instanceVbo = 0;
    std::vector<Instance> instances;
    std::vector<int> terrainSlots;  // the instance slot of each of `terrain`
    Program current = Program::Count;
    bool lightsApplied[static_cast<int>(Program::Count)] = {};
    // Per program, the point lights its uniforms hold this camera (-1: none sent yet).
    int64_t pointLightsSet[static_cast<int>(Program::Count)] = {};
    // Per program, the frame its clock was set in and the material whose motion it
    // holds (none: still), once known this frame.
    uint64_t timeSetIn[static_cast<int>(Program::Count)] = {};
    bool motionKnown[static_cast<int>(Program::Count)] = {};
    const Material* motionSet[static_cast<int>(Program::Count)] = {};
    uint64_t motionVersion[static_cast<int>(Program::Count)] = {};
    float motionClock = 0.f;
    std::vector<MotionEntry> motions;                         // this frame's, of the materials with keywords
    std::unordered_map<const Material*, MaterialLook> looks;  // this frame's
    uint64_t frame = 0;
    // Per program, the camera (by its serial this frame) whose view it holds.
    uint64_t viewSerial = 0;
    uint64_t viewSetFor[static_cast<int>(Program::Count)] = {};
    RenderStats stats;

    // Per-camera working lists, kept between frames so drawing allocates nothing.
    std::vector<MeshItem> opaque;
    std::map<DrawKey, int> drawRanks;
    // By rank: where the draw comes among the opaque ones.
    struct DrawOrder {
        bool Ground = false;  // draws some of the ground, which goes last
        float Nearest = 0.f;  // its nearest copy's distance
    };
    std::vector<DrawOrder> drawOrder;
    std::vector<MeshItem> transparentMeshes;
    std::vector<TransparentItem> transparent;
    std::vector<const MeshRenderer*> terrain;
    std::vector<Camera*> cameras;  // the frame's, in the order they draw
    // The frame's canvases: screen-space ones in draw order, and world-space ones.
    std::vector<Canvas*> screenCanvases;
    std::vector<Canvas*> worldCanvases;
    std::vector<Graphic*> graphics;
    std::vector<EffectVertex> effectVertices;
    struct RibbonPoint {
        glm::vec3 Position;
        float Width;
        glm::vec4 Color;
    };
    std::vector<RibbonPoint> ribbon;

    // Lights for the current camera.
    glm::vec3 sunDirection{0.f, -1.f, 0.f};
    glm::vec3 sunColor{0.f};
    int pointCount = 0;
    glm::vec4 pointPositionRange[MAX_POINT_LIGHTS];
    glm::vec3 pointColor[MAX_POINT_LIGHTS];
    // A light's reach for choosing the lights of a draw: past its range it adds
    // nothing, and a little more covers the fragments a multisampled pixel
    // shades just outside its triangle.
    static constexpr float LIGHT_REACH_SCALE = 1.05f, LIGHT_REACH_MARGIN = 0.5f;
    struct PointCandidate {
        float Score;
        glm::vec4 PositionRange;
        glm::vec3 Color;
    };
    std::vector<PointCandidate> pointCandidates;
};

}  // namespace engine

// The renderer's effect passes: decals on the terrain, particles, trails and lines.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/sdl/GlRenderer.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Channels are clamped before scaling because a byte would wrap: 1.5 would become 383 and be
// stored as 127. Rounding goes to the nearest step, so 0.5 gives 127.5 and is stored as 128.
void PackColor(glm::vec4 c, uint8_t out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.f, 1.f) * 255.f));
}

// Additive when the material says so by shader name, keyword or property; blended otherwise.
bool Additive(const Material* m) {
    if (!m) return false;
    return m->Shader.find("Additive") != std::string::npos || m->IsKeywordEnabled("_ADDITIVE") ||
           m->GetFloat("_Additive") > 0.5f;
}

}  // namespace

// ---------------------------------------------------------------- decals

// Each decal is drawn again over the terrain meshes beneath it, with the same
// vertex shader (so the depths match exactly) and a fragment shader that keeps
// only the points inside the decal's footprint, projected straight down.
void GlRenderer::DrawDecals(World& world, const View& view) {
    const std::vector<DecalProjector*>& decals = GetRenderRegistry(world).Decals();
    if (decals.empty() || terrain.empty()) return;
    // GL state is switched only when the first decal meets a terrain mesh, and the same flag
    // decides whether it is put back at the end. A camera that sees no decals changes no state
    // here.
    bool started = false;
    for (const DecalProjector* decal : decals) {
        if (decal->FadeFactor <= 0.f || decal->Color.a <= 0.f) continue;
        const Transform& t = decal->GetTransform();
        glm::vec3 center = t.Position();
        glm::vec3 scale = t.LossyScale();
        // The decal lies flat, so its Size.y is measured along the object's z axis. The absolute
        // values keep a mirrored object from giving a negative size: Size (2, 3) under scale
        // (-1.5, 1, 2) covers 3 by 6.
        glm::vec2 size = decal->Size * glm::vec2(std::abs(scale.x), std::abs(scale.z));
        if (size.x <= 0.f || size.y <= 0.f) continue;
        glm::vec3 right = t.Right(), forward = t.Forward();
        // Both axes are flattened onto the ground plane and made unit length again. An axis
        // pointing almost straight up has next to nothing left to normalize, which would yield
        // NaN, so world x stands in for it.
        glm::vec2 r = glm::length(glm::vec2(right.x, right.z)) > 1e-4f
                          ? glm::normalize(glm::vec2(right.x, right.z))
                          : glm::vec2(1.f, 0.f);
        // The fallback is the right axis turned a quarter turn, so it stays perpendicular: (1, 0)
        // gives (0, 1).
        glm::vec2 f = glm::length(glm::vec2(forward.x, forward.z)) > 1e-4f
                          ? glm::normalize(glm::vec2(forward.x, forward.z))
                          : glm::vec2(-r.y, r.x);
        // Half the diagonal bounds the rectangle however it is turned about the vertical, so the
        // box can stay axis-aligned: a 6 by 8 decal reaches 5.
        float reach = std::hypot(size.x, size.y) * 0.5f;
        // The box goes the full Depth down but only a quarter of it up. With Depth 2 and the
        // centre at height 10 it spans 8 to 10.5.
        glm::vec3 boxMin{center.x - reach, center.y - decal->Depth, center.z - reach};
        glm::vec3 boxMax{center.x + reach, center.y + decal->Depth * 0.25f, center.z + reach};
        if (!Visible(view, boxMin, boxMax)) continue;

        const Material* material = decal->Material.get();
        // The decal's own texture counts only when it has no material. With a material, _MainTex
        // decides, even if that yields no texture.
        GLuint texture = material ? TextureOf(material, "_MainTex") : sprites.Texture(decal->Texture);
        glm::vec4 color =
            decal->Color *
            (material && material->HasProperty("_Color") ? material->GetColor("_Color") : glm::vec4(1.f));
        color.a *= std::clamp(decal->FadeFactor, 0.f, 1.f);

        // The index matters: terrainSlots runs parallel to terrain, so both lists must keep the
        // same order.
        for (size_t k = 0; k < terrain.size(); ++k) {
            const MeshRenderer* ground = terrain[k];
            const MeshCache::GpuMesh* gpu = meshes.Get(ground->Mesh, frame);
            if (!gpu) continue;
            glm::vec3 min, max;
            const glm::mat4& toWorld = ground->GetTransform().LocalToWorld();
            WorldBox(toWorld, gpu->Min, gpu->Max, min, max);
            // The comparisons are strict, so boxes that merely touch still count as overlapping.
            if (max.x < boxMin.x || min.x > boxMax.x || max.z < boxMin.z || min.z > boxMax.z ||
                max.y < boxMin.y || min.y > boxMax.y)
                continue;
            if (!started) {
                started = true;
                // The uniforms set below go to whichever program is in use, so this must come
                // before them.
                UseProgram(Program::Decal, view);
                gl.Enable(GL_BLEND);
                // The alpha factors are zero and one, which leaves the framebuffer's alpha as it
                // was while the colours blend.
                gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
                // The ground is drawn a second time at the depths it already has, and GL_LESS
                // would reject all of those fragments. Depth writes go off as well, since a decal
                // adds no surface of its own.
                gl.DepthFunc(GL_LEQUAL);
                gl.DepthMask(GL_FALSE);
            }
            const ProgramSlots& p = programs[static_cast<int>(Program::Decal)];
            const GlShader& s = p.Shader;
            gl.Uniform1i(p.HasNormals, gpu->HasNormals ? 1 : 0);
            gl.Uniform1i(p.HasMainTex, 0);
            gl.Uniform3fv(s.Uniform("uDecalCenter"), 1, glm::value_ptr(center));
            gl.Uniform4f(s.Uniform("uDecalAxes"), r.x, r.y, f.x, f.y);
            gl.Uniform2f(s.Uniform("uDecalSize"), size.x, size.y);
            // A decal of zero depth still sends 0.001, so the uniform is always positive.
            gl.Uniform1f(s.Uniform("uDecalDepth"), std::max(decal->Depth, 1e-3f));
            gl.Uniform4fv(s.Uniform("uDecalColor"), 1, glm::value_ptr(color));
            gl.Uniform1i(s.Uniform("uHasDecalTex"), texture ? 1 : 0);
            // The decal's texture lives on unit 1. Unit 0 must be made active again afterwards,
            // because DrawEffects binds its texture without choosing a unit.
            if (texture) {
                gl.ActiveTexture(GL_TEXTURE1);
                gl.BindTexture(GL_TEXTURE_2D, texture);
                gl.ActiveTexture(GL_TEXTURE0);
            }
            gl.BindVertexArray(gpu->Vao);
            // Points the vertex array at this mesh's copy in the instance buffer, so
            // StreamInstances must already have written it for this camera.
            PointInstances(*gpu, terrainSlots[k]);
            // Only the ground under the decal.
            DrawParts(Program::Decal, *gpu, toWorld, view, boxMin, boxMax);
        }
    }
    if (started) {
        gl.DepthFunc(GL_LESS);
        gl.DepthMask(GL_TRUE);
        gl.Disable(GL_BLEND);
    }
}

// ---------------------------------------------------------------- effects
//
// Every particle system, trail and line a camera sees is written into one
// stream of triangles, sent to GL at once. Neighbours in the see-through order
// that blend alike and share a texture (or have none) make one run, drawn as
// one: each vertex names its material's colour in the run's palette and its shape.

void GlRenderer::StreamEffects(const View& view) {
    // The transparent list must already be in its final draw order: runs are stretches of the
    // stream, so sorting it afterwards would break them. Clearing keeps the vectors' capacity for
    // the next camera.
    effectVertices.clear();
    effectRuns.clear();
    int run = -1;
    for (TransparentItem& item : transparent) {
        const size_t first = effectVertices.size();
        switch (item.Kind) {
            case EffectKind::Particles:
                WriteParticles(*static_cast<const ParticleSystem*>(item.Component), view);
                break;
            case EffectKind::Trail:
                WriteTrail(*static_cast<const TrailRenderer*>(item.Component), view);
                break;
            case EffectKind::Line:
                WriteLine(*static_cast<const LineRenderer*>(item.Component), view);
                break;
            default:
                // Joining effects across a mesh or canvas would draw the later ones before it and
                // break the back-to-front order.
                run = -1;  // a mesh or canvas between: the next effect starts a run of its own
                continue;
        }
        item.First = static_cast<GLint>(first);
        item.Count = static_cast<GLsizei>(effectVertices.size() - first);
        item.Run = -1;
        // An effect that wrote nothing keeps Run at -1 but does not close the open run, as the
        // vertices on either side of it are still adjacent.
        if (item.Count == 0) continue;
        const Material* material = EffectMaterial(item);
        const GLuint texture = TextureOf(material, "_MainTex");
        const bool additive = Additive(material);
        const glm::vec4 tint =
            material && material->HasProperty("_Color") ? material->GetColor("_Color") : glm::vec4(1.f);
        int index = -1;
        if (run >= 0) {
            const EffectRun& r = effectRuns[static_cast<size_t>(run)];
            if (r.Texture != texture || r.Additive != additive) {
                run = -1;
            } else {
                // Effects of the same colour share one palette entry. A full palette closes the
                // run only for a new colour: after 16 colours, another effect in one of them still
                // joins, while a 17th colour starts a new run.
                for (int k = 0; k < r.Tints && index < 0; ++k)
                    if (r.Tint[k] == tint) index = k;
                if (index < 0 && r.Tints == EFFECT_PALETTE) run = -1;
            }
        }
        if (run < 0) {
            run = static_cast<int>(effectRuns.size());
            EffectRun& fresh = effectRuns.emplace_back();
            fresh.First = item.First;
            fresh.Texture = texture;
            fresh.Additive = additive;
        }
        // Looked up again by index because emplace_back may have moved the runs in memory.
        EffectRun& r = effectRuns[static_cast<size_t>(run)];
        if (index < 0) {
            index = r.Tints++;
            r.Tint[index] = tint;
        }
        // The run always extends to the end of its latest effect. One that starts at 600 and takes
        // in an effect at 660 with 30 vertices has a count of 90.
        r.Count = item.First + item.Count - r.First;
        item.Run = run;
        const uint8_t shape = item.Kind == EffectKind::Particles ? 0 : 1;
        // The Write methods leave Look unset, since the palette entry is known only once the run
        // has been chosen. Every vertex of the effect has to be filled in here.
        for (size_t i = first; i < effectVertices.size(); ++i) {
            effectVertices[i].Look[0] = static_cast<uint8_t>(index);
            effectVertices[i].Look[1] = shape;
            effectVertices[i].Look[2] = effectVertices[i].Look[3] = 0;
        }
    }
    if (effectVertices.empty()) return;
    gl.BindBuffer(GL_ARRAY_BUFFER, effectVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectVertices.size() * sizeof(EffectVertex)),
                  effectVertices.data(), GL_STREAM_DRAW);
}

// Component is an untyped pointer, so Kind alone says what it may be cast to. The two must be set
// together and agree. Meshes and canvases give null.
const Material* GlRenderer::EffectMaterial(const TransparentItem& item) {
    switch (item.Kind) {
        case EffectKind::Particles:
            return static_cast<const ParticleSystem*>(item.Component)->Material.get();
        case EffectKind::Trail:
            return static_cast<const TrailRenderer*>(item.Component)->Material.get();
        case EffectKind::Line:
            return static_cast<const LineRenderer*>(item.Component)->Material.get();
        default:
            return nullptr;
    }
}

// Expects StreamEffects to have run for this camera. The caller must continue from the returned
// index, or effects already drawn with this run would be drawn again.
size_t GlRenderer::DrawEffects(size_t at, const View& view) {
    const int run = transparent[at].Run;
    // Meshes and canvases also carry a Run of -1, so the loop tests their Kind as well. Otherwise
    // it would take them for empty effects and skip them.
    size_t next = at + 1;
    if (run < 0) return next;
    // The run's other effects follow it (with those that wrote nothing).
    while (next < transparent.size() && transparent[next].Kind != EffectKind::Mesh &&
           transparent[next].Kind != EffectKind::Canvas &&
           (transparent[next].Run == run || transparent[next].Run < 0))
        ++next;
    const EffectRun& r = effectRuns[static_cast<size_t>(run)];
    const EffectProgram& e = effectPrograms[r.Texture ? 1 : 0];
    gl.UseProgram(e.Shader.Program());
    // Count means that no mesh program is current. The effect program was bound without going
    // through UseProgram, so the old value would no longer be true.
    current = Program::Count;
    gl.UniformMatrix4fv(e.ViewProjection, 1, GL_FALSE, glm::value_ptr(view.ViewProjection));
    gl.Uniform4fv(e.Tints, r.Tints, glm::value_ptr(r.Tint[0]));
    // Effect triangles are drawn whichever way they wind. Culling is switched on again after the
    // draw for the meshes that may follow.
    gl.Disable(GL_CULL_FACE);
    gl.Uniform1i(e.HasTex, r.Texture ? 1 : 0);
    if (r.Texture) gl.BindTexture(GL_TEXTURE_2D, r.Texture);
    // Only the factors are set here, so blending must already be enabled. Additive effects leave
    // the framebuffer's alpha alone, while blended ones build up coverage: 0.5 over 0.5 gives
    // 0.75.
    if (r.Additive)
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.BindVertexArray(effectVao);
    gl.DrawArrays(GL_TRIANGLES, r.First, r.Count);
    ++stats.DrawCalls;
    gl.Enable(GL_CULL_FACE);
    return next;
}

void GlRenderer::WriteParticles(const ParticleSystem& system, const View& view) {
    const glm::mat4 toWorld = system.SimulationToWorld();
    const bool local = system.SimulationSpace == SimulationSpaceEnum::Local;
    const size_t first = effectVertices.size();
    for (const Particle& particle : system.Particles()) {
        if (particle.Color.a <= 0.f || particle.Size <= 0.f) continue;
        // Only the position goes through the matrix. Size is used as it is, so the object's scale
        // does not enlarge its particles here.
        glm::vec3 center = local ? glm::vec3(toWorld * glm::vec4(particle.Position, 1.f)) : particle.Position;
        // Half the size is laid out each way along the camera's own axes, so every quad is
        // parallel to the view plane and needs no rotation of its own.
        glm::vec3 right = view.Right * (particle.Size * 0.5f);
        glm::vec3 up = view.Up * (particle.Size * 0.5f);
        uint8_t color[4];
        PackColor(particle.Color, color);
        const glm::vec3 corners[4] = {center - right - up, center + right - up, center + right + up,
                                      center - right + up};
        const glm::vec2 uvs[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
        // Two triangles split the quad along the diagonal from corner 0 to corner 2. Six whole
        // vertices are written because the stream has no index buffer.
        for (int i : {0, 1, 2, 0, 2, 3}) {
            EffectVertex v;
            v.Position[0] = corners[i].x;
            v.Position[1] = corners[i].y;
            v.Position[2] = corners[i].z;
            v.UV[0] = uvs[i].x;
            v.UV[1] = uvs[i].y;
            std::copy_n(color, 4, v.Color);
            effectVertices.push_back(v);
        }
    }
    // Each particle drawn wrote six vertices, so 120 new ones count as 20. Those skipped above are
    // not counted.
    stats.Particles += static_cast<int>((effectVertices.size() - first) / 6);
}

// ---------------------------------------------------------------- ribbons

void GlRenderer::WriteTrail(const TrailRenderer& trail, const View& view) {
    // The ribbon is one scratch list shared by trails and lines. It must be refilled before each
    // WriteRibbon call.
    ribbon.clear();
    for (int i = 0; i < trail.PointCount(); ++i) {
        float age = trail.PointAge(i);
        ribbon.push_back({trail.GetPoint(i).Position, trail.WidthAt(age), trail.ColorAt(age)});
    }
    // The ribbon runs on to the object itself.
    glm::vec3 head = trail.GetTransform().Position();
    // The head is left out when the last point is already there, which avoids a stretch of no
    // length at the end. It is given age zero, like a point just laid.
    if (ribbon.empty() || glm::length(head - ribbon.back().Position) > 1e-4f)
        ribbon.push_back({head, trail.WidthAt(0.f), trail.ColorAt(0.f)});
    WriteRibbon(view);
}

void GlRenderer::WriteLine(const LineRenderer& line, const View& view) {
    ribbon.clear();
    const int n = line.PositionCount();
    // A loop repeats its first point to close the band. With 4 points it makes 5, at t = 0, 0.25,
    // 0.5, 0.75 and 1, and the modulo brings the last one back to position 0.
    const int count = line.Loop ? n + 1 : n;
    for (int i = 0; i < count; ++i) {
        float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.f;
        ribbon.push_back({line.WorldPosition(i % n), line.WidthAt(t), line.ColorAt(t)});
    }
    WriteRibbon(view);
}

// A band through the ribbon's points that turns its face to the camera: the
// triangles a strip through its edges would make, so that ribbons can share a draw.
void GlRenderer::WriteRibbon(const View& view) {
    // A single point has no direction and no area. Nothing is written, so the effect ends up with
    // a count of zero and no run.
    if (ribbon.size() < 2) return;
    const size_t n = ribbon.size();
    float along = 0.f;
    EffectVertex previous[2];
    for (size_t i = 0; i < n; ++i) {
        const RibbonPoint& p = ribbon[i];
        // The direction at an inner point runs from its predecessor to its successor, which
        // smooths the corners. The clamped indices make the two ends use their single neighbour.
        glm::vec3 tangent = ribbon[std::min(i + 1, n - 1)].Position - ribbon[i > 0 ? i - 1 : 0].Position;
        // The cross product is perpendicular both to the ribbon and to the line towards the
        // camera, so widening along it shows the band's full width.
        glm::vec3 side = glm::cross(tangent, view.Position - p.Position);
        float length = glm::length(side);
        // The product vanishes when the ribbon points straight at the camera or its neighbours
        // coincide. The camera's right axis then replaces a division by almost zero.
        side = length > 1e-6f ? side / length : view.Right;
        side *= p.Width * 0.5f;
        // The u coordinate is the distance travelled in world units, not a fraction of the ribbon.
        // Points at 0, 2 and 5 along a straight line get u = 0, 2 and 5, so uneven spacing does
        // not stretch the texture.
        if (i > 0) along += glm::length(p.Position - ribbon[i - 1].Position);
        uint8_t color[4];
        PackColor(p.Color, color);
        EffectVertex edges[2];
        for (int edge = 0; edge < 2; ++edge) {
            glm::vec3 q = edge == 0 ? p.Position - side : p.Position + side;
            EffectVertex& v = edges[edge];
            v.Position[0] = q.x;
            v.Position[1] = q.y;
            v.Position[2] = q.z;
            v.UV[0] = along;
            v.UV[1] = static_cast<float>(edge);
            std::copy_n(color, 4, v.Color);
        }
        // The first point only supplies edges. From then on each point adds six vertices, so 4
        // points make 18.
        if (i > 0) {
            // The strip's two triangles of this stretch, as it orders them.
            for (const EffectVertex* v :
                 {&previous[0], &previous[1], &edges[0], &edges[0], &previous[1], &edges[1]})
                effectVertices.push_back(*v);
        }
        // The next stretch starts from exactly these two vertices, so no gap can open between
        // neighbouring stretches.
        previous[0] = edges[0];
        previous[1] = edges[1];
    }
}

}  // namespace engine

/*
 * Draws each frame of a world with OpenGL. Render walks the enabled cameras; for each one
 * DrawCamera clears, chooses lights, gathers what the view sees, uploads the per-copy data, then
 * draws opaque meshes, sky, decals and the see-through items from far to near. The item lists are
 * members refilled for every camera, and the ranks and slots set by Collect and StreamInstances
 * must be in place before DrawMeshes reads them. Per-program caches, reset by frame or by view,
 * hold back uniforms that a program already has. Init must have succeeded before Render is called.
 */
#include "engine/backends/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/sdl/ShaderSources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VertexMotion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

// Init compiles entry i into programs[i], so the order must follow the Program enum and there must
// be one entry for each value below Count. IsLit has to agree with which entries define LIT.
const char* const VARIANT_DEFINES[] = {
    "#define LIT\n",                                      // Lit
    "",                                                   // Unlit
    "#define LIT\n#define DISSOLVE\n#define TEXTURED\n",  // Dissolve
    "#define SHIELD\n#define TEXTURED\n",                 // Shield
    "#define LIT\n#define DECAL\n",                       // Decal
    "#define LIT\n#define TEXTURED\n",                    // LitTextured
    "#define TEXTURED\n",                                 // UnlitTextured
};

// Puts the variant's defines right after the version line.
std::string WithDefines(const char* source, const char* defines) {
    // GLSL wants the version directive ahead of other code, so the defines cannot simply go in
    // front. A source with no newline gets them at the very start, because npos + 1 wraps to 0.
    std::string s(source);
    size_t eol = s.find('\n');
    s.insert(eol + 1, defines);
    return s;
}

// A null material and a property that was never set both give the fallback, so callers need not
// test the material first.
glm::vec4 ColorOr(const Material* m, const char* name, glm::vec4 fallback) {
    return m && m->HasProperty(name) ? m->GetColor(name) : fallback;
}

float FloatOr(const Material* m, const char* name, float fallback) {
    return m && m->HasProperty(name) ? m->GetFloat(name) : fallback;
}

}  // namespace

// Creates no GL objects in its body; those wait for Init. A null registry means the default one.
GlRenderer::GlRenderer(const SpriteRegistry* registry, RenderSettings settings)
    : settings(settings), sprites(registry ? registry : &SpriteRegistry::Default()) {}

GlRenderer::~GlRenderer() {
    // The entry points are function pointers; while they are not loaded there is nothing to delete
    // and nothing to call. Names that are still zero are skipped below, which covers an Init that
    // stopped halfway.
    if (!gl.DeleteBuffers) return;
    for (GLuint* vao : {&effectVao, &skyVao})
        if (*vao) gl.DeleteVertexArrays(1, vao);
    for (GLuint* vbo : {&effectVbo, &skyVbo, &instanceVbo})
        if (*vbo) gl.DeleteBuffers(1, vbo);
}

bool GlRenderer::Init(bool desktop, const std::string& fontPath, const std::string& boldFontPath,
                      std::string& error) {
    // All mesh programs come from the same two sources and differ only in their defines. The first
    // one that fails ends Init, and its index goes into the message, as in "mesh shader 2: ...".
    for (int i = 0; i < static_cast<int>(Program::Count); ++i) {
        ProgramSlots& p = programs[i];
        std::string vs = shaders::MESH_VS;
        std::string fs = WithDefines(shaders::MESH_FS, VARIANT_DEFINES[i]);
        if (!p.Shader.Build(vs, fs, desktop, error)) {
            error = "mesh shader " + std::to_string(i) + ": " + error;
            return false;
        }
        // The locations needed for nearly every draw are fetched once here, because looking a
        // uniform up by name is slow in a browser.
        p.ViewProjection = p.Shader.Uniform("uViewProjection");
        p.CameraPosition = p.Shader.Uniform("uCameraPosition");
        p.HasNormals = p.Shader.Uniform("uHasNormals");
        p.HasMainTex = p.Shader.Uniform("uHasMainTex");
        p.Time = p.Shader.Uniform("uTime");
        p.Motion = p.Shader.Uniform("uMotion");
        p.Sway = p.Shader.Uniform("uSway");
        p.Wave = p.Shader.Uniform("uWave");
        p.Bob = p.Shader.Uniform("uBob");
        p.Spin = p.Shader.Uniform("uSpin");
        p.Pulse = p.Shader.Uniform("uPulse");
        // glUniform calls act on the program in use, so this has to come before the values below.
        // They stay with the program, which is why the texture units are set only here.
        p.Shader.Use();
        gl.Uniform1i(p.Motion, 0);
        // The main texture sits on unit 0, while the emission map and the decal texture share unit
        // 1. A variant that lacks one of these samplers has no location for it, and GL ignores the
        // call.
        gl.Uniform1i(p.Shader.Uniform("uMainTex"), 0);
        gl.Uniform1i(p.Shader.Uniform("uEmissionMap"), 1);
        gl.Uniform1i(p.Shader.Uniform("uDecalTex"), 1);
    }
    for (int textured = 0; textured < 2; ++textured) {
        // Index 0 is the plain effect program, index 1 the one that samples a texture.
        EffectProgram& e = effectPrograms[textured];
        const std::string fs = WithDefines(shaders::EFFECT_FS, textured ? "#define TEXTURED\n" : "");
        if (!e.Shader.Build(shaders::EFFECT_VS, fs, desktop, error)) {
            error = "effect shader: " + error;
            return false;
        }
        e.ViewProjection = e.Shader.Uniform("uViewProjection");
        e.HasTex = e.Shader.Uniform("uHasMainTex");
        e.Tints = e.Shader.Uniform("uTints");
        e.Shader.Use();
        gl.Uniform1i(e.Shader.Uniform("uMainTex"), 0);
    }
    if (!skyShader.Build(shaders::SKY_VS, shaders::SKY_FS, desktop, error)) {
        error = "sky shader: " + error;
        return false;
    }
    skyInverse = skyShader.Uniform("uInverseViewProjection");
    skyColor = skyShader.Uniform("uSkyColor");
    if (!ui.Init(desktop, error)) {
        error = "interface shader: " + error;
        return false;
    }

    // Only the name is made here; StreamInstances gives the buffer its storage.
    gl.GenBuffers(1, &instanceVbo);
    // Streamed effect geometry.
    gl.GenVertexArrays(1, &effectVao);
    gl.GenBuffers(1, &effectVbo);
    // A vertex array records, for each attribute, the buffer bound at the moment of the pointer
    // call. Both binds must therefore come before the attribute setup, and later uploads into the
    // same buffer need no new pointers.
    gl.BindVertexArray(effectVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, effectVbo);
    const GLsizei stride = sizeof(EffectVertex);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(EffectVertex, Position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(EffectVertex, UV)));
    // The colour bytes are normalised, so 255 reaches the shader as 1.0. The Look bytes below are
    // not: a 3 arrives as 3.0.
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<const void*>(offsetof(EffectVertex, Color)));
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 2, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(EffectVertex, Look)));
    // One triangle that covers the screen, for the sky.
    const float sky[] = {-1.f, -1.f, 3.f, -1.f, -1.f, 3.f};
    // The corners are (-1,-1), (3,-1) and (-1,3). The long edge runs through (1,1), so the whole
    // square from -1 to 1 is covered, with no diagonal seam as two triangles would have.
    gl.GenVertexArrays(1, &skyVao);
    gl.GenBuffers(1, &skyVbo);
    gl.BindVertexArray(skyVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, skyVbo);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof sky, sky, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // With no vertex array bound, later attribute calls cannot change the sky's setup by accident.
    gl.BindVertexArray(0);

    std::string fontError;
    // A missing font is not fatal: the renderer still starts and only a warning is logged.
    if (!fonts.Init(fontPath, boldFontPath, fontError))
        Log::Warning("Window: texts will not show: " + fontError);
    // Empties the queue of errors raised during setup, so that the count taken in Render starts
    // from the frame's own errors.
    while (gl.GetError() != GL_NO_ERROR) {
    }
    return true;
}

void GlRenderer::Render(World& world, int width, int height) {
    // Counted up before anything reads it: the entries of timeSetIn no longer match, so UseProgram
    // sends the new clock to each program it binds this frame.
    ++frame;
    stats = RenderStats{};
    glCounts = {};
    // Both caches are keyed by material address. Emptying them every frame keeps an entry from
    // outliving its material or hiding a change made between frames, while all cameras of one
    // frame share the work.
    motions.clear();
    looks.clear();
    std::fill(std::begin(motionKnown), std::end(motionKnown), false);
    // Wrapped before it is narrowed to float, so that a long session does not wear away the
    // precision of the motion clock.
    motionClock = static_cast<float>(std::fmod(world.GetTime().GameTime(), vertex_motion::CLOCK_PERIOD));
    sprites.BeginFrame();
    // Runs before the frame's first meshes.Get, so the GpuMesh pointers kept in the item lists are
    // all taken after it.
    if (frame % 600 == 0) meshes.Collect();

    gl.Viewport(0, 0, width, height);
    // glClear obeys the write masks. A mask left closed by earlier drawing would make the clears
    // below skip colour or depth.
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    // The frame starts black, unless the first camera clears all of it anyway
    // (a clear of the whole screen costs a software rasteriser and each call a
    // browser's main thread).
    cameras = Camera::AllCameras(world);
    const auto first =
        std::find_if(cameras.begin(), cameras.end(), [](const Camera* c) { return c->IsActiveAndEnabled(); });
    // A DepthOnly camera leaves the colours alone, so as the first camera it would draw over
    // whatever the buffer held before.
    if (first == cameras.end() || (*first)->ClearFlags == CameraClearFlagsEnum::DepthOnly) {
        gl.ClearColor(0.f, 0.f, 0.f, 1.f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    ui.BeginFrame();
    // Fetched once for the frame. The see-through items refer to world canvases by index, so this
    // list must not change while cameras are drawn.
    screenCanvases = world.GetUI().ScreenCanvases();
    worldCanvases = world.GetUI().WorldCanvases();
    for (Camera* camera : cameras) {
        if (!camera->IsActiveAndEnabled()) continue;
        DrawCamera(world, *camera, width, height);
        DrawScreenCanvases(world, camera, width, height);
    }
    // The overlays come after the last camera, so no camera's clear or drawing can cover them.
    DrawScreenCanvases(world, nullptr, width, height);
    stats.UIQuads = ui.QuadCount();
    // Added once at the end, when both the screen and the world canvases have put their calls into
    // UIDrawCalls.
    stats.DrawCalls += stats.UIDrawCalls;

    if (settings.CheckErrors)
        for (GLenum e = gl.GetError(); e != GL_NO_ERROR; e = gl.GetError())
            ++stats.GlErrors;
    // Copied last, so the counts include the error checks just made.
    stats.Gl = glCounts;
}

// ---------------------------------------------------------------- interface

// The screen-space canvases drawn right after `camera` (null: the overlays), as one batch.
void GlRenderer::DrawScreenCanvases(World& world, const Camera* camera, int width, int height) {
    // The list is a reused member, emptied before each batch. A canvas is taken when its drawing
    // camera equals the argument, and a null argument picks the canvases that have none.
    graphics.clear();
    for (Canvas* canvas : screenCanvases)
        if (canvas->DrawingCamera() == camera) UISystem::CollectGraphics(*canvas, graphics);
    if (graphics.empty()) return;
    stats.UIDrawCalls += ui.DrawScreen(world, graphics, sprites, fonts, width, height);
}

void GlRenderer::DrawWorldCanvas(World& world, Canvas& canvas, const View& view) {
    graphics.clear();
    UISystem::CollectGraphics(canvas, graphics);
    int calls = ui.DrawWorld(world, graphics, view.ViewProjection, sprites, fonts, view.Width, view.Height);
    stats.UIDrawCalls += calls;
    // The interface's program and state are its own; the see-through pass goes on after it.
    current = Program::Count;
    // Puts back what DrawCamera had set for its see-through loop. The blend function is not
    // restored, because each mesh drawn there sets its own first.
    gl.Enable(GL_BLEND);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_CULL_FACE);
}

// ---------------------------------------------------------------- cameras

void GlRenderer::DrawCamera(World& world, Camera& camera, int width, int height) {
    View view;
    // The height is held at 1 or more, so a window squeezed to nothing does not divide by zero.
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    view.ViewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    const Transform& t = camera.GetTransform();
    view.Position = t.Position();
    view.Right = t.Right();
    view.Up = t.Up();
    view.CullingMask = camera.CullingMask;
    view.Width = width;
    view.Height = height;
    // Frustum planes (inward normals) straight from the clip transform.
    const glm::mat4 m = glm::transpose(view.ViewProjection);
    // A point is right of the left plane when x + w >= 0 in clip space, which is the dot product
    // of (m[3] + m[0]) with the point. The other five follow the same way. The planes are not
    // normalised, which is enough because Visible only looks at the sign.
    view.Planes[0] = m[3] + m[0];
    view.Planes[1] = m[3] - m[0];
    view.Planes[2] = m[3] + m[1];
    view.Planes[3] = m[3] - m[1];
    view.Planes[4] = m[3] + m[2];
    view.Planes[5] = m[3] - m[2];

    gl.Viewport(0, 0, width, height);
    Clear(camera);
    // The lights are ranked by distance from this camera, so the bit masks that LightsReaching
    // builds from them mean something only until the next camera.
    CollectLights(world, view.Position);
    Collect(world, view);

    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    gl.DepthMask(GL_TRUE);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW);  // see Mesh.h and Camera.h
    gl.Disable(GL_BLEND);
    // Count is no real program, so the first UseProgram of the view is sure to bind one.
    current = Program::Count;
    // The new serial makes every entry of viewSetFor stale, and each program gets this camera's
    // matrix and position when it is next used.
    ++viewSerial;
    std::fill(std::begin(lightsApplied), std::end(lightsApplied), false);
    // -1 stands for "no mask sent yet". Zero would not do, since it is a real mask: a view without
    // lights must still send a count of 0 once.
    std::fill(std::begin(pointLightsSet), std::end(pointLightsSet), -1);
    // Has to follow the sort in Collect. Slots are handed out in list order, so copies of one draw
    // lie side by side in the buffer and a single instanced call can read them from the first slot
    // on.
    StreamInstances(world);
    // Each run of equal ranks becomes one call of DrawMeshes. Ranks 0, 0, 0, 1, 2, 2 give three
    // calls, with 3, 1 and 2 copies.
    for (size_t at = 0; at < opaque.size();) {
        size_t end = at + 1;
        while (end < opaque.size() && SameDraw(opaque[at], opaque[end]))
            ++end;
        DrawMeshes(&opaque[at], static_cast<int>(end - at), view);
        at = end;
    }
    DrawSky(camera, view);

    DrawDecals(world, view);

    // See-through items are still tested against the opaque depth but write none of their own,
    // otherwise a near one could cut holes into those drawn after it.
    gl.Enable(GL_BLEND);
    gl.DepthMask(GL_FALSE);
    StreamEffects(view);
    for (size_t at = 0; at < transparent.size();) {
        const TransparentItem& item = transparent[at];
        // DrawEffects may take several neighbouring items and returns the index to go on from.
        // That index has to be beyond the one passed in, or this loop would not end.
        if (item.Kind == EffectKind::Particles || item.Kind == EffectKind::Trail ||
            item.Kind == EffectKind::Line) {
            at = DrawEffects(at, view);
            continue;
        }
        ++at;
        switch (item.Kind) {
            case EffectKind::Mesh: {
                const MeshItem& mesh = transparentMeshes[static_cast<size_t>(item.Index)];
                // Alpha has its own factors so that an opaque target stays opaque. A source alpha
                // of 0.25 over 1 gives 0.25 + 0.75 = 1; with the colour factors it would give
                // 0.0625 + 0.75 = 0.8125.
                gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // The shield is seen from both sides; other see-through meshes keep their back faces culled.
                if (mesh.Kind == Program::Shield) gl.Disable(GL_CULL_FACE);
                DrawMeshes(&mesh, 1, view);
                gl.Enable(GL_CULL_FACE);
                break;
            }
            // These kinds were handed to DrawEffects above; they are listed so that the switch
            // names them too.
            case EffectKind::Particles:
            case EffectKind::Trail:
            case EffectKind::Line:
                break;
            case EffectKind::Canvas:
                DrawWorldCanvas(world, *worldCanvases[static_cast<size_t>(item.Index)], view);
                break;
        }
    }
    // The next camera clears before it sets the depth mask itself, and glClear leaves the depth
    // alone while depth writes are off.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
}

void GlRenderer::Clear(const Camera& camera) {
    const glm::vec4 bg = camera.BackgroundColor;
    switch (camera.ClearFlags) {
        // Keeps the colours, so this camera's picture is laid over what earlier cameras drew.
        case CameraClearFlagsEnum::DepthOnly:
            gl.Clear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlagsEnum::SolidColor:
            gl.ClearColor(bg.r, bg.g, bg.b, 1.f);
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlagsEnum::Skybox:  // the sky itself comes after the opaque meshes (DrawSky)
            gl.ClearColor(bg.r, bg.g, bg.b, 1.f);
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
    }
}

// The sky lies on the far plane and is drawn after the opaque meshes, only into
// the pixels they left empty: shading it under the ground and the scenery first
// cost a whole screen of fragments (a software rasteriser's frame is bound by them).
void GlRenderer::DrawSky(const Camera& camera, const View& view) {
    if (camera.ClearFlags != CameraClearFlagsEnum::Skybox) return;
    const glm::vec4 bg = camera.BackgroundColor;
    // The cleared depth is 1, and the sky on the far plane has depth 1 as well. GL_LESS would
    // reject it everywhere; GL_LEQUAL lets it through only where no mesh has written.
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    // The sky triangle runs counter-clockwise while this renderer takes clockwise as the front, so
    // culling would drop it.
    gl.Disable(GL_CULL_FACE);
    skyShader.Use();
    // The sky binds its program without UseProgram, so the record of the bound program is dropped;
    // otherwise the next mesh might skip its own bind.
    current = Program::Count;
    gl.UniformMatrix4fv(skyInverse, 1, GL_FALSE, glm::value_ptr(glm::inverse(view.ViewProjection)));
    gl.Uniform3f(skyColor, bg.r, bg.g, bg.b);
    gl.BindVertexArray(skyVao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.DrawCalls;
    // Back to the state the opaque pass had, which the decals and see-through items after it start
    // from.
    gl.DepthFunc(GL_LESS);
    gl.DepthMask(GL_TRUE);
    gl.Enable(GL_CULL_FACE);
}

// ---------------------------------------------------------------- lights

void GlRenderer::CollectLights(World& world, glm::vec3 cameraPosition) {
    // With no directional light the sun is black. The direction still gets a unit vector, so the
    // shaders never receive a zero one.
    sunColor = glm::vec3(0.f);
    sunDirection = {0.f, -1.f, 0.f};
    bool sun = false;
    pointCandidates.clear();
    for (const Light* light : GetRenderRegistry(world).Lights()) {
        glm::vec3 color = glm::vec3(light->Color) * light->Intensity;
        if (light->Type == LightTypeEnum::Directional) {
            // Only the first directional light in the registry counts as the sun; further ones are
            // left out.
            if (sun) continue;
            sun = true;
            sunColor = color;
            sunDirection = glm::normalize(light->Direction());
        } else if (light->Range > 0.f && light->Intensity > 0.f) {
            glm::vec3 p = light->Position();
            // The lights whose reach comes closest to the camera matter most.
            float score = glm::length(p - cameraPosition) - light->Range;
            pointCandidates.push_back({score, glm::vec4(p, light->Range), color});
        }
    }
    // Only the best MAX_POINT_LIGHTS need to be put in order. When all fit, the registry order is
    // kept.
    if (pointCandidates.size() > static_cast<size_t>(MAX_POINT_LIGHTS))
        std::partial_sort(pointCandidates.begin(), pointCandidates.begin() + MAX_POINT_LIGHTS,
                          pointCandidates.end(),
                          [](const PointCandidate& a, const PointCandidate& b) { return a.Score < b.Score; });
    pointCount = std::min(static_cast<int>(pointCandidates.size()), MAX_POINT_LIGHTS);
    for (int i = 0; i < pointCount; ++i) {
        pointPositionRange[i] = pointCandidates[static_cast<size_t>(i)].PositionRange;
        pointColor[i] = pointCandidates[static_cast<size_t>(i)].Color;
    }
}

// Sends the sun and ambient colours once per program and view; DrawCamera resets the flags. The
// program must already be in use, which is why UseProgram calls this after its bind.
void GlRenderer::ApplyLights(Program kind) {
    const int index = static_cast<int>(kind);
    if (lightsApplied[index] || !IsLit(kind)) return;
    lightsApplied[index] = true;
    const GlShader& s = programs[index].Shader;
    gl.Uniform3fv(s.Uniform("uSunDirection"), 1, glm::value_ptr(sunDirection));
    gl.Uniform3fv(s.Uniform("uSunColor"), 1, glm::value_ptr(sunColor));
    gl.Uniform3fv(s.Uniform("uSkyAmbient"), 1, glm::value_ptr(settings.SkyAmbient));
    gl.Uniform3fv(s.Uniform("uGroundAmbient"), 1, glm::value_ptr(settings.GroundAmbient));
}

// Returns a mask in which bit i stands for pointPositionRange[i]. One bit per light limits
// MAX_POINT_LIGHTS to 32.
uint32_t GlRenderer::LightsReaching(glm::vec3 min, glm::vec3 max) const {
    uint32_t lights = 0;
    for (int i = 0; i < pointCount; ++i) {
        const glm::vec3 center(pointPositionRange[i]);
        const float reach = pointPositionRange[i].w * LIGHT_REACH_SCALE + LIGHT_REACH_MARGIN;
        // The distance from the light to the box along each axis, zero where the light lies within
        // its span. For a box from 0 to 10 in x and a light at 13 it is max(-13, 3, 0) = 3.
        // Comparing squares saves the root.
        const glm::vec3 gap = glm::max(glm::max(min - center, center - max), glm::vec3(0.f));
        if (glm::dot(gap, gap) <= reach * reach) lights |= 1u << i;
    }
    return lights;
}

// The chosen lights keep their order, so a fragment sums what it did with them all.
void GlRenderer::SetPointLights(Program kind, uint32_t lights) {
    // Packs the lights in the mask to the front of the arrays: mask 101 in binary sends lights 0
    // and 2 as entries 0 and 1, with a count of 2. The program of this kind must be in use.
    const int index = static_cast<int>(kind);
    if (!IsLit(kind) || pointLightsSet[index] == lights) return;
    pointLightsSet[index] = lights;
    glm::vec4 position[MAX_POINT_LIGHTS];  // w: one over the squared range
    glm::vec3 color[MAX_POINT_LIGHTS];
    int count = 0;
    for (int i = 0; i < pointCount; ++i)
        if (lights & (1u << i)) {
            // The floor keeps the inverse finite; at 1e-4 it is 1e8. A usual range of 10 gives
            // 0.01.
            const float range = std::max(pointPositionRange[i].w, 1e-4f);
            position[count] = glm::vec4(glm::vec3(pointPositionRange[i]), 1.f / (range * range));
            color[count++] = pointColor[i];
        }
    const GlShader& s = programs[index].Shader;
    // Sent even when it is 0. The arrays then keep their old contents, and the count alone says
    // how many entries hold.
    gl.Uniform1i(s.Uniform("uPointCount"), count);
    if (count > 0) {
        gl.Uniform4fv(s.Uniform("uPointPositionInverseRange2"), count, glm::value_ptr(position[0]));
        gl.Uniform3fv(s.Uniform("uPointColor"), count, glm::value_ptr(color[0]));
    }
}

// ---------------------------------------------------------------- meshes

GlRenderer::Program GlRenderer::ProgramFor(const Material* material) {
    // An unknown shader name ends up as Lit or LitTextured rather than as an error. Dissolve and
    // Shield need no textured twin, since their defines include TEXTURED already. Decal is not
    // chosen here.
    if (!material) return Program::Lit;
    const std::string& shader = material->Shader;
    const bool textured = !material->GetTexture("_MainTex").empty();
    if (shader == "Unlit" || shader == "Particle") return textured ? Program::UnlitTextured : Program::Unlit;
    if (shader == "Dissolve") return Program::Dissolve;
    if (shader == "Shield") return Program::Shield;
    return textured ? Program::LitTextured : Program::Lit;
}

bool GlRenderer::IsLit(Program kind) {
    // Must name exactly the variants whose defines lack LIT. ApplyLights and SetPointLights skip
    // those, as they have no lights to set.
    return kind != Program::Unlit && kind != Program::UnlitTextured && kind != Program::Shield;
}

void GlRenderer::WorldBox(const glm::mat4& toWorld, glm::vec3 localMin, glm::vec3 localMax, glm::vec3& min,
                          glm::vec3& max) {
    // The moved box's extent along each world axis, from the matrix's absolute values.
    const glm::vec3 center = glm::vec3(toWorld * glm::vec4((localMin + localMax) * 0.5f, 1.f));
    // Taking absolute values makes each turned half-axis add to the extent. Half sizes (2, 1, 0.5)
    // turned 90 degrees about y become (0.5, 1, 2). A minimum above its maximum would give a
    // negative extent.
    const glm::vec3 half = (localMax - localMin) * 0.5f;
    glm::vec3 extent{0.f};
    for (int axis = 0; axis < 3; ++axis)
        extent += glm::abs(glm::vec3(toWorld[axis])) * half[axis];
    min = center - extent;
    max = center + extent;
}

// Returns false only when the box lies wholly behind one plane. A box near a corner of the view
// can pass although nothing of it shows, which costs a draw but never loses one.
bool GlRenderer::Visible(const View& view, glm::vec3 min, glm::vec3 max) {
    for (const glm::vec4& plane : view.Planes) {
        // The box corner furthest along the plane's normal.
        glm::vec3 p{plane.x >= 0.f ? max.x : min.x, plane.y >= 0.f ? max.y : min.y,
                    plane.z >= 0.f ? max.z : min.z};
        if (plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w < 0.f) return false;
    }
    return true;
}

void GlRenderer::Collect(World& world, const View& view) {
    opaque.clear();
    transparentMeshes.clear();
    transparent.clear();
    terrain.clear();
    RenderRegistry& registry = GetRenderRegistry(world);
    auto sees = [&](const Component& c) {
        return (view.CullingMask & Layers::Bit(c.GetGameObject().Layer())) != 0;
    };
    auto distanceTo = [&](glm::vec3 p) { return glm::length(p - view.Position); };

    for (const MeshRenderer* renderer : registry.MeshRenderers()) {
        if (!renderer->Mesh || !sees(*renderer)) continue;
        const MeshCache::GpuMesh* gpu = meshes.Get(renderer->Mesh, frame);
        if (!gpu) continue;
        glm::vec3 min, max;
        const glm::mat4& toWorld = renderer->GetTransform().LocalToWorld();
        WorldBox(toWorld, gpu->Min, gpu->Max, min, max);
        // Vertex motion can carry a mesh outside its resting box. Without the added reach, a
        // swaying object at the edge of the screen would vanish while part of it still showed.
        if (const Material* first = renderer->SharedMaterial(0).get(); first && !first->Keywords().empty()) {
            const float reach = MotionReach(MotionOf(first), toWorld, min, max);
            min -= glm::vec3(reach);
            max += glm::vec3(reach);
        }
        if (!Visible(view, min, max)) {
            ++stats.MeshesCulled;
            continue;
        }
        const glm::vec3 center = (min + max) * 0.5f;
        // Remembered apart from the draw lists, because StreamInstances gives the visible ground a
        // second set of slots for decals.
        if (renderer->GetGameObject().Layer() == Layers::Terrain) terrain.push_back(renderer);
        // A renderer without materials still yields one item. With several materials, each slot
        // adds an item that draws the whole mesh again.
        const int slots = std::max(1, renderer->MaterialCount());
        for (int slot = 0; slot < slots; ++slot) {
            const Material* material = renderer->SharedMaterial(slot).get();
            const MaterialLook& look = LookOf(material);
            MeshItem item{renderer, gpu, material, look.Kind, distanceTo(center)};
            item.Min = min;
            item.Max = max;
            item.Texture = look.Texture;
            // These two keys are null wherever the material itself makes no difference, so
            // materials that share shader and texture can go into one instanced draw; their tints
            // travel per copy. Moving, dissolving and shield materials have uniforms of their own
            // and must stay apart.
            item.MotionKey = look.Moves ? material : nullptr;
            item.OwnKey = item.Kind == Program::Dissolve || item.Kind == Program::Shield ? material : nullptr;
            if (look.SeeThrough) {
                // Points to the mesh item by index, since the list may move in memory as it grows.
                transparent.push_back(
                    {EffectKind::Mesh, item.Distance, static_cast<int>(transparentMeshes.size()), nullptr});
                transparentMeshes.push_back(item);
            } else {
                opaque.push_back(item);
            }
        }
    }
    // Copies that can be drawn together side by side, front to back within them.
    // The draws go front to back too, by their nearest copy, and the ground after
    // them all: what stands in front hides the ground before it is shaded (the
    // depth test rejects the fragments behind, and a software rasteriser's frame
    // is bound by fragments). Draws are told apart by the order their first copy
    // was met (never by address), so that two runs draw alike where surfaces tie.
    drawRanks.clear();
    drawOrder.clear();
    for (MeshItem& item : opaque) {
        const DrawKey key{item.Kind, item.Texture, item.MotionKey, item.OwnKey, item.Gpu};
        // The size is read before the insert, so the first key gets rank 0, the next new one rank
        // 1, and a known key keeps its rank. That makes the rank an index into drawOrder as well.
        const auto [at, added] = drawRanks.try_emplace(key, static_cast<int>(drawRanks.size()));
        item.Rank = at->second;
        const bool ground = item.Renderer->GetGameObject().Layer() == Layers::Terrain;
        if (added) drawOrder.push_back({ground, item.Distance});
        DrawOrder& order = drawOrder[static_cast<size_t>(item.Rank)];
        order.Ground = order.Ground || ground;
        order.Nearest = std::min(order.Nearest, item.Distance);
    }
    // If rank 0 is nearest at 12, rank 1 at 4 and rank 2 is ground at 1, the draws go 1, 0, 2. The
    // final comparison by rank matters even at equal distance: without it two draws could
    // interleave and break the unbroken runs DrawCamera counts on.
    std::stable_sort(opaque.begin(), opaque.end(), [this](const MeshItem& a, const MeshItem& b) {
        if (a.Rank != b.Rank) {
            const DrawOrder& x = drawOrder[static_cast<size_t>(a.Rank)];
            const DrawOrder& y = drawOrder[static_cast<size_t>(b.Rank)];
            if (x.Ground != y.Ground) return y.Ground;
            if (x.Nearest != y.Nearest) return x.Nearest < y.Nearest;
            return a.Rank < b.Rank;
        }
        return a.Distance < b.Distance;
    });

    for (const ParticleSystem* system : registry.ParticleSystems())
        if (system->ParticleCount() > 0 && sees(*system))
            transparent.push_back(
                {EffectKind::Particles, distanceTo(system->GetTransform().Position()), 0, system});
    for (const TrailRenderer* trail : registry.Trails())
        if (trail->PointCount() > 0 && sees(*trail))
            transparent.push_back(
                {EffectKind::Trail, distanceTo(trail->GetTransform().Position()), 0, trail});
    for (const LineRenderer* line : registry.Lines())
        if (line->PositionCount() > 1 && sees(*line)) {
            // A line is placed by the midpoint between its first and last position, which needs at
            // least two positions.
            glm::vec3 mid = (line->WorldPosition(0) + line->WorldPosition(line->PositionCount() - 1)) * 0.5f;
            transparent.push_back({EffectKind::Line, distanceTo(mid), 0, line});
        }
    for (size_t i = 0; i < worldCanvases.size(); ++i) {
        const Canvas& canvas = *worldCanvases[i];
        if (!sees(canvas)) continue;
        // The canvas's whole rectangle, as a box, against the view.
        const glm::mat4 toWorld = canvas.CanvasToWorld();
        const glm::vec2 size = canvas.ReferenceSize;
        glm::vec3 min, max;
        // The canvas is flat, so the box has no depth in its own space; turned in the world it may
        // span all three axes.
        WorldBox(toWorld, glm::vec3(0.f), glm::vec3(size, 0.f), min, max);
        if (!Visible(view, min, max)) continue;
        const glm::vec3 center = glm::vec3(toWorld * glm::vec4(size * 0.5f, 0.f, 1.f));
        transparent.push_back({EffectKind::Canvas, distanceTo(center), static_cast<int>(i), &canvas});
    }
    // Blending depends on order, so the furthest goes first. At equal distance the stable sort
    // keeps the order of gathering: meshes, particles, trails, lines, canvases.
    std::stable_sort(
        transparent.begin(), transparent.end(),
        [](const TransparentItem& a, const TransparentItem& b) { return a.Distance > b.Distance; });
}

void GlRenderer::UseProgram(Program kind, const View& view) {
    // Trusts the record in `current`, so any code that binds a program in another way has to set
    // it to Count afterwards.
    if (current == kind) return;
    current = kind;
    const int index = static_cast<int>(kind);
    const ProgramSlots& p = programs[index];
    p.Shader.Use();
    // Uniforms stay with their program, so the matrix and camera position go out once per program
    // and view, however often the draws switch between programs.
    if (viewSetFor[index] != viewSerial) {
        viewSetFor[index] = viewSerial;
        gl.UniformMatrix4fv(p.ViewProjection, 1, GL_FALSE, glm::value_ptr(view.ViewProjection));
        gl.Uniform3fv(p.CameraPosition, 1, glm::value_ptr(view.Position));
    }
    ApplyLights(kind);
    // The clock is the same for all cameras, so once per frame is enough.
    if (timeSetIn[index] != frame) {
        timeSetIn[index] = frame;
        gl.Uniform1f(programs[index].Time, motionClock);
    }
}

// ---------------------------------------------------------------- vertex motion

const GlRenderer::Motion& GlRenderer::MotionOf(const Material* material) {
    static const Motion still;
    if (!material || material->Keywords().empty()) return still;
    // The version is compared too, so a material changed during the frame gets a fresh entry. The
    // result refers into this list and should not be held across another call, which may add to
    // it.
    for (const MotionEntry& entry : motions)
        if (entry.Material == material && entry.Version == material->Version()) return entry.Value;
    namespace vm = vertex_motion;
    // Whole cycles per minute, so that the clock's wrap does not show.
    auto rate = [material](const char* name) { return std::round(material->GetFloat(name)); };
    Motion m;
    if (material->IsKeywordEnabled(vm::SWAY)) {
        // Each kind of motion owns one bit: sway 1, wave 2, bob 4, spin 8, pulse 16. Sway with bob
        // gives 5. MotionReach tests the same bits, and SetMotion sends them to the shader.
        m.Bits |= 1;
        glm::vec2 wind(material->GetVector(vm::WIND_DIRECTION).x, material->GetVector(vm::WIND_DIRECTION).z);
        // Normalising a zero vector would give NaN, so wind shorter than 1e-4 (1e-8 squared) blows
        // along x instead. Only the horizontal part of the direction is used.
        wind = glm::dot(wind, wind) > 1e-8f ? glm::normalize(wind) : glm::vec2(1.f, 0.f);
        m.Sway = {wind.x, wind.y, material->GetFloat(vm::SWAY_AMOUNT), rate(vm::SWAY_RATE)};
    }
    if (material->IsKeywordEnabled(vm::WAVE)) {
        m.Bits |= 2;
        m.Wave = {material->GetFloat(vm::WAVE_AMPLITUDE), material->GetFloat(vm::WAVE_LENGTH),
                  rate(vm::WAVE_RATE), material->GetFloat(vm::WAVE_SPAN)};
    }
    if (material->IsKeywordEnabled(vm::BOB)) {
        m.Bits |= 4;
        m.Bob = {material->GetFloat(vm::BOB_HEIGHT), rate(vm::BOB_RATE)};
    }
    if (material->IsKeywordEnabled(vm::SPIN)) {
        m.Bits |= 8;
        m.Spin = rate(vm::SPIN_RATE);
    }
    if (material->IsKeywordEnabled(vm::PULSE)) {
        m.Bits |= 16;
        m.Pulse = {material->GetFloat(vm::PULSE_SCALE), material->GetFloat(vm::PULSE_GLOW),
                   rate(vm::PULSE_RATE)};
    }
    motions.push_back({material, material->Version(), m});
    return motions.back().Value;
}

// Sums a bound for each motion in use, because they can act together. Too large a result only
// draws a little more; too small a one would cull objects still in view.
float GlRenderer::MotionReach(const Motion& motion, const glm::mat4& toWorld, glm::vec3 min, glm::vec3 max) {
    if (motion.Bits == 0) return 0.f;
    // Wave and bob amounts are in the mesh's own units, so they are scaled by the longest of the
    // matrix's axes.
    const float scale = std::max({glm::length(glm::vec3(toWorld[0])), glm::length(glm::vec3(toWorld[1])),
                                  glm::length(glm::vec3(toWorld[2]))});
    const glm::vec3 size = max - min;
    float reach = 0.f;
    // Grows with the square of the height: an amount of 0.02 on a box 5 high gives 0.02 * 25 * 1.5
    // = 0.75.
    if (motion.Bits & 1) reach += std::abs(motion.Sway.z) * size.y * size.y * 1.5f;
    if (motion.Bits & 2) reach += std::abs(motion.Wave.x) * scale;
    if (motion.Bits & 4) reach += std::abs(motion.Bob.x) * scale;
    if (motion.Bits & 8) reach += 0.5f * std::max(size.x, size.z);  // a turned box's corners reach further
    if (motion.Bits & 16) reach += std::abs(motion.Pulse.x) * 0.5f * std::max({size.x, size.y, size.z});
    return reach;
}

void GlRenderer::SetMotion(Program kind, const Material* material) {
    const int index = static_cast<int>(kind);
    const Motion& m = MotionOf(material);
    // All still materials share the null key, so switching between them sends nothing.
    const Material* key = m.Bits ? material : nullptr;
    if (motionKnown[index] && motionSet[index] == key && (!key || motionVersion[index] == key->Version()))
        return;
    motionKnown[index] = true;
    motionSet[index] = key;
    motionVersion[index] = key ? key->Version() : 0;
    const ProgramSlots& p = programs[index];
    gl.Uniform1i(p.Motion, m.Bits);
    // For a still material the zero bits are enough; the other motion uniforms keep what they had.
    if (m.Bits == 0) return;
    gl.Uniform4fv(p.Sway, 1, glm::value_ptr(m.Sway));
    gl.Uniform4fv(p.Wave, 1, glm::value_ptr(m.Wave));
    gl.Uniform2f(p.Bob, m.Bob.x, m.Bob.y);
    gl.Uniform1f(p.Spin, m.Spin);
    gl.Uniform3fv(p.Pulse, 1, glm::value_ptr(m.Pulse));
}

const GlRenderer::MaterialLook& GlRenderer::LookOf(const Material* material) {
    // A null material is a key like any other and gets the plain look. Later calls in the frame
    // return the first answer, so sorting and instancing agree on it.
    const auto [at, added] = looks.try_emplace(material);
    MaterialLook& look = at->second;
    if (added) {
        look.Kind = ProgramFor(material);
        look.Texture = TextureOf(material, "_MainTex");
        look.Moves = MotionOf(material).Bits != 0;
        // A shield goes with the see-through items whether or not its material says so.
        look.SeeThrough = (material && material->IsTransparent()) || look.Kind == Program::Shield;
        look.Tint = ColorOr(material, "_Color", glm::vec4(1.f));
    }
    return look;
}

// Zero stands for "no texture" throughout, both in the draw keys and in the uHas... switches.
GLuint GlRenderer::TextureOf(const Material* material, const char* property) {
    if (!material) return 0;
    const std::string& name = material->GetTexture(property);
    return name.empty() ? 0 : sprites.Texture(name);
}

// Expects the program of this kind to be in use and texture unit 0 to be active.
void GlRenderer::SetMaterial(Program kind, const Material* material) {
    const ProgramSlots& p = programs[static_cast<int>(kind)];
    const GlShader& s = p.Shader;
    GLuint mainTex = TextureOf(material, "_MainTex");
    gl.Uniform1i(p.HasMainTex, mainTex ? 1 : 0);
    // Without a texture the old binding stays, and the switch sent above is what tells the shader.
    if (mainTex) gl.BindTexture(GL_TEXTURE_2D, mainTex);

    if (kind == Program::Dissolve) {
        // "_DissolveMaskOffset" runs from "_DissolveShownAt" (whole) to "_DissolveGoneAt" (gone).
        float shownAt = FloatOr(material, "_DissolveShownAt", 6.f);
        float goneAt = FloatOr(material, "_DissolveGoneAt", -6.f);
        float offset = FloatOr(material, "_DissolveMaskOffset", shownAt);
        // Works in either direction. From 6 down to -6, an offset of 3 gives (3 - 6) / (-6 - 6) =
        // 0.25. Equal ends would divide by zero, so they count as whole.
        float amount =
            goneAt == shownAt ? 0.f : std::clamp((offset - shownAt) / (goneAt - shownAt), 0.f, 1.f);
        gl.Uniform1f(s.Uniform("uDissolve"), amount);
        gl.Uniform1f(s.Uniform("uNoiseScale"), FloatOr(material, "_DissolveNoiseScale", 2.5f));
        glm::vec4 edge = ColorOr(material, "_DissolveEdgeColor", glm::vec4(1.f));
        gl.Uniform4fv(s.Uniform("uEdgeColor"), 1, glm::value_ptr(edge));
        GLuint emission =
            material && material->IsKeywordEnabled("_EMISSION") ? TextureOf(material, "_EmissionMap") : 0;
        gl.Uniform1i(s.Uniform("uHasEmission"), emission ? 1 : 0);
        if (emission) {
            gl.ActiveTexture(GL_TEXTURE1);
            gl.BindTexture(GL_TEXTURE_2D, emission);
            // Back to unit 0, since the other texture binds here do not choose a unit and would
            // land on unit 1.
            gl.ActiveTexture(GL_TEXTURE0);
        }
    } else if (kind == Program::Shield) {
        static const char* const REMAINING[] = {
            "_RemainingTime0", "_RemainingTime1", "_RemainingTime2", "_RemainingTime3", "_RemainingTime4",
            "_RemainingTime5", "_RemainingTime6", "_RemainingTime7", "_RemainingTime8", "_RemainingTime9"};
        static const char* const POSITION[] = {"_Position0", "_Position1", "_Position2", "_Position3",
                                               "_Position4", "_Position5", "_Position6", "_Position7",
                                               "_Position8", "_Position9"};
        // The two name tables above hold ten entries each, so SHIELD_RIPPLES must not go beyond
        // ten unless they grow too.
        float remaining[shaders::SHIELD_RIPPLES];
        glm::vec3 positions[shaders::SHIELD_RIPPLES];
        for (int i = 0; i < shaders::SHIELD_RIPPLES; ++i) {
            remaining[i] = FloatOr(material, REMAINING[i], 0.f);
            positions[i] = material ? glm::vec3(material->GetVector(POSITION[i])) : glm::vec3(0.f);
        }
        glm::vec4 shield = ColorOr(material, "_ShieldColor", glm::vec4(0.4f, 0.7f, 1.f, 0.2f));
        gl.Uniform4fv(s.Uniform("uShieldColor"), 1, glm::value_ptr(shield));
        gl.Uniform1f(s.Uniform("uShieldHP"), FloatOr(material, "_ShieldHP", 1.f));
        gl.Uniform1f(s.Uniform("uEffectTime"), FloatOr(material, "_EffectTime", 1.f));
        gl.Uniform1f(s.Uniform("uRippleRadius"), FloatOr(material, "_RippleRadius", settings.RippleRadius));
        gl.Uniform1fv(s.Uniform("uRemaining"), shaders::SHIELD_RIPPLES, remaining);
        gl.Uniform3fv(s.Uniform("uRipplePosition"), shaders::SHIELD_RIPPLES, glm::value_ptr(positions[0]));
    }
}

// Holds only for opaque items after Collect has ranked them; equal ranks mean equal draw keys.
bool GlRenderer::SameDraw(const MeshItem& a, const MeshItem& b) {
    return a.Rank == b.Rank;
}

void GlRenderer::AddInstance(const glm::mat4& model, glm::vec4 tint) {
    Instance& copy = instances.emplace_back();
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale: a mesh
    // stretched by 2 along x has its normals scaled by 0.5 there.
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
    std::copy_n(glm::value_ptr(model), 16, copy.Model);
    std::copy_n(glm::value_ptr(normal), 9, copy.Normal);
    std::copy_n(glm::value_ptr(tint), 4, copy.Tint);
}

void GlRenderer::StreamInstances(World& world) {
    instances.clear();
    for (std::vector<MeshItem>* list : {&opaque, &transparentMeshes})
        for (MeshItem& item : *list) {
            // The slot is the copy's place in the buffer, so nothing may reorder the lists between
            // this and the draws.
            item.Slot = static_cast<int>(instances.size());
            AddInstance(item.Renderer->GetTransform().LocalToWorld(), LookOf(item.Material).Tint);
        }
    // The ground once more, white, for the decals drawn over it.
    terrainSlots.clear();
    // Slots are added in the order of `terrain`, so entry i of both lists belongs to the same
    // renderer. Without decals the extra copies are not uploaded.
    if (!GetRenderRegistry(world).Decals().empty())
        for (const MeshRenderer* ground : terrain) {
            terrainSlots.push_back(static_cast<int>(instances.size()));
            AddInstance(ground->GetTransform().LocalToWorld(), glm::vec4(1.f));
        }
    if (instances.empty()) return;
    // Replaces the whole contents for each camera, so a slot is good only for the view being
    // drawn.
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                  instances.data(), GL_STREAM_DRAW);
}

// Points the bound mesh's per-copy attributes at `slot` of the instance buffer.
// The buffer is the same one every frame, so a mesh whose copies keep their
// slot from one frame to the next (the still scenery) needs nothing sent.
void GlRenderer::PointInstances(const MeshCache::GpuMesh& gpu, int slot) {
    // The remembered slot describes the mesh's own vertex array, so that array must be bound
    // before this is called.
    if (gpu.PointedSlot == slot) return;
    gpu.PointedSlot = slot;
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = sizeof(Instance);
    // The starting copy is put into the pointers themselves because WebGL 2 has no plain draw call
    // that takes a first instance.
    const size_t base = static_cast<size_t>(slot) * sizeof(Instance);
    auto point = [&](GLuint location, GLint size, size_t offset) {
        gl.VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(base + offset));
    };
    // An attribute holds at most four floats, so the matrices go in by column: four locations for
    // the model, three for the normal matrix and one for the tint, eight in a row.
    GLuint location = MeshCache::INSTANCE_ATTRIBUTES_FROM;
    for (int column = 0; column < 4; ++column)
        point(location++, 4, offsetof(Instance, Model) + sizeof(float) * 4 * static_cast<size_t>(column));
    for (int column = 0; column < 3; ++column)
        point(location++, 3, offsetof(Instance, Normal) + sizeof(float) * 3 * static_cast<size_t>(column));
    point(location, 4, offsetof(Instance, Tint));
}

// Takes at least one item. The first stands for the whole run in program, material and motion, and
// its slot is where the copies begin.
void GlRenderer::DrawMeshes(const MeshItem* items, int count, const View& view) {
    const MeshItem& item = items[0];
    // Comes first because all the uniform calls after it go to the program in use.
    UseProgram(item.Kind, view);
    const ProgramSlots& p = programs[static_cast<int>(item.Kind)];
    gl.Uniform1i(p.HasNormals, item.Gpu->HasNormals ? 1 : 0);
    SetMaterial(item.Kind, item.Material);
    SetMotion(item.Kind, item.Material);
    if (item.Kind == Program::Dissolve) {
        // Counting down from "shown" to "gone" melts the object from the top, counting up from the bottom.
        float direction =
            FloatOr(item.Material, "_DissolveGoneAt", -6.f) > FloatOr(item.Material, "_DissolveShownAt", 6.f)
                ? 1.f
                : -1.f;
        gl.Uniform3f(p.Shader.Uniform("uSweep"), item.Gpu->Min.y, item.Gpu->Max.y, direction);
    }
    // PointInstances writes into the bound vertex array, so this bind must come before it.
    gl.BindVertexArray(item.Gpu->Vao);
    PointInstances(*item.Gpu, item.Slot);
    stats.MeshesDrawn += count;
    // A broad mesh drawn once (the ground) goes part by part; a moving one whole.
    if (count == 1 && item.Gpu->Parts.size() > 1 && !item.MotionKey) {
        DrawParts(item.Kind, *item.Gpu, item.Renderer->GetTransform().LocalToWorld(), view, item.Min,
                  item.Max);
        return;
    }
    // One light mask serves all copies, so it is taken from the box around them all. A light that
    // reaches a single copy is sent for the whole run.
    glm::vec3 min = item.Min, max = item.Max;
    for (int k = 1; k < count; ++k) {
        min = glm::min(min, items[k].Min);
        max = glm::max(max, items[k].Max);
    }
    SetPointLights(item.Kind, LightsReaching(min, max));
    gl.DrawElementsInstanced(GL_TRIANGLES, item.Gpu->IndexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats.DrawCalls;
}

// Draws the visible parts with as few calls as it can: neighbouring parts go together while the
// same lights reach them and their indices follow on without a gap.
void GlRenderer::DrawParts(Program kind, const MeshCache::GpuMesh& gpu, const glm::mat4& toWorld,
                           const View& view, glm::vec3 min, glm::vec3 max) {
    GLint first = 0;
    GLsizei indices = 0;
    uint32_t lights = 0;
    auto flush = [&] {
        // Nothing is gathered before the first visible part, nor at the end if every part was
        // skipped.
        if (indices == 0) return;
        SetPointLights(kind, lights);
        // GL wants a byte offset into the index buffer, so a first index of 300 becomes 1200.
        gl.DrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT,
                                 reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(uint32_t)),
                                 1);
        ++stats.DrawCalls;
        indices = 0;
    };
    for (const MeshCache::Part& part : gpu.Parts) {
        glm::vec3 partMin, partMax;
        WorldBox(toWorld, part.Min, part.Max, partMin, partMax);
        // Leaves out parts that miss the box given by the caller as well as those outside the
        // view.
        if (glm::any(glm::lessThan(partMax, min)) || glm::any(glm::greaterThan(partMin, max)) ||
            !Visible(view, partMin, partMax))
            continue;
        const uint32_t reaching = LightsReaching(partMin, partMax);
        // With equal lights, parts of 300 indices starting at 0, 300 and 900 give two calls: 600
        // indices from 0, then 300 from 900, because the gap ends the first run.
        if (indices > 0 && (reaching != lights || part.First != first + indices)) flush();
        if (indices == 0) {
            first = part.First;
            lights = reaching;
        }
        indices += part.Count;
    }
    // The last run has no later part to set it off, so it is drawn here.
    flush();
}

}  // namespace engine

// The GL calls a frame takes, counted where they enter GL, and the calls held
// back because GL holds that state or value already. Under a private Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backends/sdl/GlApi.h"
#include "engine/backends/sdl/GlShader.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/WindowTestSupport.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;
using namespace windowtest;

namespace {

const char* const VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uToClip;
void main() { gl_Position = uToClip * vec4(aPosition, 1.0); }
)";
const char* const FS = R"(#version 300 es
precision mediump float;
uniform vec4 uTint;
uniform float uLevels[3];
out vec4 fragColor;
void main() { fragColor = uTint * (uLevels[0] + uLevels[1] + uLevels[2]); }
)";

class GlCallCountsTest : public XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        if (HasFatalFailure()) return;
        SdlBackendSettings s;
        s.Multisample = 0;
        s.FixedFrameTime = 1.f / 60.f;
        s.Render.CheckErrors = true;
        backend = std::make_unique<SdlBackend>(s);
        ASSERT_TRUE(backend->Open(world)) << backend->Error();
    }

    // What `calls` asked of GL.
    template <class Calls>
    static GlCallCounts CountsOf(Calls calls) {
        glCounts = {};
        calls();
        return glCounts;
    }

    World world;
    std::unique_ptr<SdlBackend> backend;
};

TEST_F(GlCallCountsTest, AUniformIsSentOnlyWhenItsProgramHoldsAnotherValue) {
    GlShader a, b;
    std::string error;
    ASSERT_TRUE(a.Build(VS, FS, !backend->IsGles(), error)) << error;
    ASSERT_TRUE(b.Build(VS, FS, !backend->IsGles(), error)) << error;
    const GLint tintA = a.Uniform("uTint"), tintB = b.Uniform("uTint"), levels = a.Uniform("uLevels");
    ASSERT_GE(tintA, 0);
    ASSERT_GE(levels, 0);
    const float three[3] = {0.1f, 0.2f, 0.3f}, twoOfThem[2] = {0.1f, 0.2f};

    GlCallCounts first = CountsOf([&] {
        a.Use();
        gl.Uniform4f(tintA, 1.f, 0.5f, 0.f, 1.f);
        gl.Uniform1fv(levels, 3, three);
    });
    EXPECT_EQ(first.Uniforms, 2);
    EXPECT_EQ(first.UniformsRepeated, 0);

    // The same values again, by another entry point too, and across a switch of
    // programs (each keeps its own uniforms): nothing reaches GL.
    const float tint[4] = {1.f, 0.5f, 0.f, 1.f};
    GlCallCounts again = CountsOf([&] {
        gl.Uniform4fv(tintA, 1, tint);
        gl.Uniform1fv(levels, 3, three);
        b.Use();
        gl.Uniform4f(tintB, 0.f, 0.f, 1.f, 1.f);
        a.Use();
        gl.Uniform4f(tintA, 1.f, 0.5f, 0.f, 1.f);
    });
    EXPECT_EQ(again.Uniforms, 1);  // b's tint, its first
    EXPECT_EQ(again.UniformsRepeated, 3);

    // A changed value, a shorter array at the same place, a uniform the program lacks.
    GlCallCounts changed = CountsOf([&] {
        gl.Uniform4f(tintA, 1.f, 0.5f, 0.f, 0.5f);
        gl.Uniform1fv(levels, 2, twoOfThem);
        gl.Uniform1fv(levels, 3, three);
        gl.Uniform1f(a.Uniform("uNothing"), 2.f);
    });
    EXPECT_EQ(changed.Uniforms, 3);
    EXPECT_EQ(changed.UniformsRepeated, 1);

    // Linking again resets a program's uniforms: the old value must be sent again.
    ASSERT_TRUE(a.Build(VS, FS, !backend->IsGles(), error)) << error;
    GlCallCounts relinked = CountsOf([&] {
        a.Use();
        gl.Uniform4f(a.Uniform("uTint"), 1.f, 0.5f, 0.f, 0.5f);
    });
    EXPECT_EQ(relinked.Uniforms, 1);
    EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlCallCountsTest, StateIsSetOnlyWhenItChangesAndADeletedTextureIsNoLongerHeldBound) {
    GlCallCounts state = CountsOf([] {
        gl.Enable(GL_BLEND);
        gl.Enable(GL_BLEND);
        gl.Disable(GL_BLEND);
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        gl.DepthMask(GL_FALSE);
        gl.DepthMask(GL_FALSE);
        gl.Viewport(0, 0, 64, 64);
        gl.Viewport(0, 0, 64, 64);
    });
    EXPECT_GE(state.StateChanges, 1);
    EXPECT_EQ(state.StatesRepeated, 4);

    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    EXPECT_EQ(CountsOf([&] { gl.BindTexture(GL_TEXTURE_2D, texture); }).StatesRepeated, 1);
    // GL unbinds what is deleted; a new texture may come back under the same name.
    gl.DeleteTextures(1, &texture);
    GLuint next = 0;
    gl.GenTextures(1, &next);
    GlCallCounts rebound = CountsOf([&] { gl.BindTexture(GL_TEXTURE_2D, next); });
    EXPECT_EQ(rebound.StateChanges, 1);
    EXPECT_EQ(rebound.StatesRepeated, 0);
    gl.DeleteTextures(1, &next);
    EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlCallCountsTest, AStillFrameSendsNoUniformOrStateItHoldsAlready) {
    AddCamera(world, {0.f, 3.f, -12.f}, {12.f, 0.f, 0.f});
    AddSun(world);
    auto material = std::make_shared<Material>("Standard");
    material->SetColor("_Color", {0.2f, 0.8f, 0.3f, 1.f});
    AddMesh(world, Box(glm::vec3(1.f)), {0.f, 0.f, 0.f}, material);
    RunFrames(world, *backend, 2);
    // The second frame of a scene that stands still draws it again with all it
    // needs already in place: only the clock of the vertex motion moves.
    const GlCallCounts& gl = backend->Stats().Gl;
    EXPECT_GE(gl.Draws, 1);
    EXPECT_LE(gl.Uniforms, 1);
    EXPECT_GT(gl.UniformsRepeated + gl.StatesRepeated, 0);
    EXPECT_EQ(gl.ErrorChecks, 1);
    EXPECT_EQ(backend->Stats().GlErrors, 0);
}

TEST_F(GlCallCountsTest, AFrameAsksGlForNoUniformLocationItAskedForBefore) {
    AddCamera(world, {0.f, 3.f, -12.f}, {12.f, 0.f, 0.f});
    AddSun(world);
    GameObject* glow = world.CreateGameObject("Glow");
    auto* light = glow->AddComponent<Light>();
    light->Type = LightTypeEnum::Point;
    light->Range = 6.f;
    glow->GetTransform().SetPosition({0.f, 2.f, -2.f});
    // Lit, dissolving and shield surfaces: each program has uniforms of its own.
    auto lit = std::make_shared<Material>("Standard");
    auto melting = std::make_shared<Material>("Dissolve");
    melting->SetFloat("_DissolveMaskOffset", 2.f);
    auto shield = std::make_shared<Material>("Shield");
    AddMesh(world, Box(glm::vec3(1.f)), {-2.f, 0.f, 0.f}, lit);
    AddMesh(world, Box(glm::vec3(1.f)), {0.f, 0.f, 0.f}, melting);
    AddMesh(world, Box(glm::vec3(1.f)), {2.f, 0.f, 0.f}, shield);
    RunFrames(world, *backend, 1);
    EXPECT_GT(backend->Stats().Gl.UniformLookups, 0);  // the first time each is met
    RunFrames(world, *backend, 2);
    EXPECT_EQ(backend->Stats().Gl.UniformLookups, 0);
    EXPECT_EQ(backend->Stats().Gl.Draws, 3);
    EXPECT_EQ(backend->Stats().GlErrors, 0);
}

TEST_F(GlCallCountsTest, TheFramesEffectsComeFromOneUploadAndNeighboursThatBlendAlikeShareADraw) {
    Camera* camera = AddCamera(world, {0.f, 3.f, -12.f}, {12.f, 0.f, 0.f});
    auto sparkMaterial = std::make_shared<Material>("Particle");
    // Four bursts of one material side by side, nearer than the two lines.
    for (int i = 0; i < 4; ++i)
        AddStillSparks(world, {-4.5f + 3.f * static_cast<float>(i), 1.f, -2.f}, {1.f, 0.f, 0.f, 1.f}, 3,
                       sparkMaterial);
    const glm::vec4 lineColors[2] = {{0.f, 1.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}};
    for (int i = 0; i < 2; ++i) {
        auto* line = world.CreateGameObject("Beam")->AddComponent<LineRenderer>();
        const float x = i == 0 ? -3.f : 3.f;
        line->Positions = {{x, 3.f, 4.f}, {x, 3.f, 8.f}};
        line->StartWidth = line->EndWidth = 0.6f;
        line->Material = std::make_shared<Material>("Particle");
        line->Material->SetColor("_Color", lineColors[i]);
    }
    RunFrames(world, *backend, 2);
    const GlCallCounts gl = backend->Stats().Gl;
    EXPECT_EQ(backend->Stats().Particles, 12);
    EXPECT_EQ(gl.BufferUploads, 1);
    // Bursts and lines of three materials that blend alike, none with a texture:
    // one draw, each keeping its colour (below).
    EXPECT_EQ(gl.Draws, 1);

    TempPng png;
    ASSERT_TRUE(backend->SaveScreenshot(world, png.Path)) << backend->Error();
    Picture picture = Picture::Load(png.Path);
    for (int i = 0; i < 4; ++i) {
        glm::vec3 s = camera->WorldToScreenPoint({-4.5f + 3.f * static_cast<float>(i), 1.f, -2.f});
        EXPECT_TRUE(Dominant(0)(picture.At(static_cast<int>(s.x), static_cast<int>(s.y)))) << "burst " << i;
    }
    for (int i = 0; i < 2; ++i) {
        glm::vec3 s = camera->WorldToScreenPoint({i == 0 ? -3.f : 3.f, 3.f, 6.f});
        EXPECT_TRUE(Dominant(i + 1)(picture.At(static_cast<int>(s.x), static_cast<int>(s.y))))
            << "line " << i;
    }
}

TEST_F(GlCallCountsTest, EffectsOfMoreColoursThanAPaletteHoldsDrawInAsManyRunsAsThePaletteNeeds) {
    Camera* camera = AddCamera(world, {0.f, 3.f, -12.f}, {12.f, 0.f, 0.f});
    // Twenty lines, each of a colour of its own (a palette holds sixteen), from red to blue.
    auto colorOf = [](int i) {
        return glm::vec4(1.f - static_cast<float>(i) / 19.f, 0.f, static_cast<float>(i) / 19.f, 1.f);
    };
    auto xOf = [](int i) { return -9.5f + static_cast<float>(i); };
    for (int i = 0; i < 20; ++i) {
        auto* line = world.CreateGameObject("Beam")->AddComponent<LineRenderer>();
        line->Positions = {{xOf(i), 3.f, 2.f}, {xOf(i), 3.f, 6.f}};
        line->StartWidth = line->EndWidth = 0.4f;
        line->Material = std::make_shared<Material>("Particle");
        line->Material->SetColor("_Color", colorOf(i));
    }
    RunFrames(world, *backend, 2);
    EXPECT_EQ(backend->Stats().Gl.Draws, 2);
    TempPng png;
    ASSERT_TRUE(backend->SaveScreenshot(world, png.Path)) << backend->Error();
    Picture picture = Picture::Load(png.Path);
    for (int i : {0, 15, 16, 19}) {
        glm::vec3 s = camera->WorldToScreenPoint({xOf(i), 3.f, 4.f});
        EXPECT_TRUE(
            Near(glm::vec3(colorOf(i)), 0.1f)(picture.At(static_cast<int>(s.x), static_cast<int>(s.y))))
            << "line " << i;
    }
}

TEST_F(GlCallCountsTest, CopiesOfAMeshAreOneInstancedDrawEachWithItsPlaceAndColour) {
    Camera* camera = AddCamera(world, {0.f, 6.f, -14.f}, {20.f, 0.f, 0.f});
    AddSun(world);
    auto red = std::make_shared<Material>("Standard"), blue = std::make_shared<Material>("Standard");
    red->SetColor("_Color", {1.f, 0.1f, 0.1f, 1.f});
    blue->SetColor("_Color", {0.1f, 0.1f, 1.f, 1.f});
    std::shared_ptr<const Mesh> box = Box(glm::vec3(0.6f));
    // A checkerboard of sixteen copies of one box in two materials, and one other mesh.
    auto place = [](int i) { return glm::vec3(-4.5f + 3.f * static_cast<float>(i % 4), 0.f, 3.f * (i / 4)); };
    for (int i = 0; i < 16; ++i)
        AddMesh(world, box, place(i), (i + i / 4) % 2 ? blue : red)
            ->GetTransform()
            .SetLocalEulerAngles({0.f, 15.f * static_cast<float>(i), 0.f});
    auto green = std::make_shared<Material>("Standard");
    green->SetColor("_Color", {0.1f, 1.f, 0.1f, 1.f});
    AddMesh(world, Box(glm::vec3(0.6f)), {0.f, 3.f, 0.f}, green);
    RunFrames(world, *backend, 2);

    EXPECT_EQ(backend->Stats().MeshesDrawn, 17);
    EXPECT_EQ(backend->Stats().Gl.Draws, 2);
    EXPECT_EQ(backend->Stats().Gl.InstancedDraws, 2);
    TempPng png;
    ASSERT_TRUE(backend->SaveScreenshot(world, png.Path)) << backend->Error();
    Picture picture = Picture::Load(png.Path);
    for (int i = 0; i < 16; ++i) {
        glm::vec3 s = camera->WorldToScreenPoint(place(i) + glm::vec3(0.f, 0.3f, 0.f));
        EXPECT_TRUE(
            Dominant((i + i / 4) % 2 ? 2 : 0)(picture.At(static_cast<int>(s.x), static_cast<int>(s.y))))
            << "copy " << i;
    }
    glm::vec3 s = camera->WorldToScreenPoint({0.f, 3.f, 0.f});
    EXPECT_TRUE(Dominant(1)(picture.At(static_cast<int>(s.x), static_cast<int>(s.y))));
}

}  // namespace

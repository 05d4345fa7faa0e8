#include "engine/backends/sdl/GlApi.h"

#include <string_view>

namespace engine {

GlApi gl;
GlCallCounts glCounts;

namespace {

// The context's own entry points; `gl` holds the counting ones below.
GlApi driver;

enum class CallKind { Other, Draw, InstancedDraw, Uniform, BufferUpload, TextureUpload, State, ErrorCheck };

constexpr CallKind KindOf(std::string_view name) {
    if (name == "glDrawArraysInstanced" || name == "glDrawElementsInstanced") return CallKind::InstancedDraw;
    if (name.substr(0, 6) == "glDraw") return CallKind::Draw;
    if (name.substr(0, 9) == "glUniform") return CallKind::Uniform;
    if (name == "glBufferData" || name == "glBufferSubData") return CallKind::BufferUpload;
    if (name == "glTexImage2D" || name == "glTexSubImage2D") return CallKind::TextureUpload;
    if (name == "glGetError") return CallKind::ErrorCheck;
    for (std::string_view state :
         {"glEnable", "glDisable", "glBlendFuncSeparate", "glDepthFunc", "glDepthMask", "glCullFace",
          "glFrontFace", "glColorMask", "glViewport", "glUseProgram", "glActiveTexture", "glBindTexture",
          "glBindVertexArray", "glBindBuffer"})
        if (name == state) return CallKind::State;
    return CallKind::Other;
}

void Count(CallKind kind) {
    ++glCounts.Calls;
    switch (kind) {
        case CallKind::InstancedDraw:
            ++glCounts.InstancedDraws;
            ++glCounts.Draws;
            break;
        case CallKind::Draw:
            ++glCounts.Draws;
            break;
        case CallKind::Uniform:
            ++glCounts.Uniforms;
            break;
        case CallKind::BufferUpload:
            ++glCounts.BufferUploads;
            break;
        case CallKind::TextureUpload:
            ++glCounts.TextureUploads;
            break;
        case CallKind::State:
            ++glCounts.StateChanges;
            break;
        case CallKind::ErrorCheck:
            ++glCounts.ErrorChecks;
            break;
        case CallKind::Other:
            break;
    }
}

// Counts a call of the kind its name says, then makes it.
template <auto Member, CallKind Kind, typename F>
struct Counted;
template <auto Member, CallKind Kind, typename R, typename... A>
struct Counted<Member, Kind, R(GL_APIENTRY*)(A...)> {
    static R GL_APIENTRY Call(A... args) {
        Count(Kind);
        return (driver.*Member)(args...);
    }
};

void GL_APIENTRY CountedBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    Count(CallKind::BufferUpload);
    glCounts.BufferBytes += size;
    driver.BufferData(target, size, data, usage);
}

void GL_APIENTRY CountedBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    Count(CallKind::BufferUpload);
    glCounts.BufferBytes += size;
    driver.BufferSubData(target, offset, size, data);
}

}  // namespace

bool GlApi::Load(void* (*getProcAddress)(const char*), const char** missing) {
#define VELMORA_GL_LOAD(type, member, name)                        \
    driver.member = reinterpret_cast<type>(getProcAddress(#name)); \
    if (!driver.member) {                                          \
        if (missing) *missing = #name;                             \
        return false;                                              \
    }                                                              \
    member = &Counted<&GlApi::member, KindOf(#name), type>::Call;
    VELMORA_GL_FUNCTIONS(VELMORA_GL_LOAD)
#undef VELMORA_GL_LOAD
    BufferData = &CountedBufferData;
    BufferSubData = &CountedBufferSubData;
    glCounts = {};
    return true;
}

}  // namespace engine

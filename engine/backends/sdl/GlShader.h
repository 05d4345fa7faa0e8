#pragma once
// Private to the window backend. One linked GLSL program, written for OpenGL ES
// 3.0 ("#version 300 es"); on a desktop 3.3 core context the version line is
// swapped for "#version 330 core" and the rest compiles unchanged.
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/backends/sdl/GlApi.h"

namespace engine {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; false with the compiler's words in `error`. Attribute
    // locations come from the sources' layout qualifiers.
    bool Build(std::string_view vertexSource, std::string_view fragmentSource, bool desktop,
               std::string& error);
    // Rewrites an ES source for the desktop core profile.
    static std::string ForDesktop(std::string_view source);

    void Use() const { gl.UseProgram(program); }
    // The uniform's location, asked of GL once per name and program (in a browser
    // every lookup goes through the page's glue).
    GLint Uniform(const char* name) const;
    bool Valid() const { return program != 0; }
    GLuint Program() const { return program; }

private:
    struct Location {
        std::string Name;
        GLint Value;
    };
    GLuint program = 0;
    mutable std::vector<Location> locations;
};

}  // namespace engine

/*
 * Turns a pair of GLSL sources into one linked program and remembers where its uniforms are. Build
 * compiles both stages through Compile and links them, and only then replaces the program held so
 * far, so a failed rebuild leaves the old program and its cached locations in use. Uniform fills
 * that cache on demand. Everything goes through the shared gl table, so its entry points must be
 * loaded and a context current before Build.
 */
#include "engine/backends/sdl/GlShader.h"

namespace engine {

namespace {

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = gl.CreateShader(stage);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // GL's length counts the closing null and is 0 when there is no log; one zeroed char at
        // the least keeps log.data() a valid, empty string.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        gl.GetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShader::~GlShader() {
    if (program && gl.DeleteProgram) gl.DeleteProgram(program);
}

std::string GlShader::ForDesktop(std::string_view source) {
    constexpr std::string_view ES = "#version 300 es";
    std::string out(source);
    if (size_t at = out.find(ES); at != std::string::npos) out.replace(at, ES.size(), "#version 330 core");
    return out;
}

bool GlShader::Build(std::string_view vertexSource, std::string_view fragmentSource, bool desktop,
                     std::string& error) {
    std::string vs = desktop ? ForDesktop(vertexSource) : std::string(vertexSource);
    std::string fs = desktop ? ForDesktop(fragmentSource) : std::string(fragmentSource);
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        gl.DeleteShader(v);
        return false;
    }
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, v);
    gl.AttachShader(p, f);
    gl.LinkProgram(p);
    // Attached shaders are only marked here; GL drops them together with the program.
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        gl.GetProgramInfoLog(p, length, nullptr, log.data());
        error = std::string("link: ") + log.data();
        gl.DeleteProgram(p);
        return false;
    }
    if (program) gl.DeleteProgram(program);
    program = p;
    // Locations belong to one program, so those of the replaced one must not be served.
    locations.clear();
    return true;
}

GLint GlShader::Uniform(const char* name) const {
    for (const Location& known : locations)
        if (known.Name == name) return known.Value;
    const GLint value = gl.GetUniformLocation(program, name);
    // A name GL does not know gives -1, which is cached like any other answer.
    locations.push_back({name, value});
    return value;
}

}  // namespace engine

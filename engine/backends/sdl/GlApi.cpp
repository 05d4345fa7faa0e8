/*
 * Puts a counting and filtering layer between the program and the OpenGL driver. Load looks each
 * entry point up, keeps the real pointer in `driver`, and stores a wrapper in the GlApi it was
 * called on. Most wrappers only add to `glCounts` and forward. The Held ones first compare their
 * arguments with `held`, a record of what was last sent, and return early when nothing would
 * change. `driver`, `held` and `glCounts` are shared by all the wrappers, so Load has to succeed
 * before any call, and the record stays true only while GL is changed through these wrappers.
 */
#include "engine/backends/sdl/GlApi.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Its pointers are null until Load fills them, so nothing may be called through it earlier.
GlApi gl;
GlCallCounts glCounts;

namespace {

// The context's own entry points; `gl` holds the counting ones below.
GlApi driver;

// The kind picks which counter besides Calls goes up; it has no effect on what is sent to GL.
enum class CallKind {
    Other,
    Draw,
    InstancedDraw,
    Uniform,
    UniformLookup,
    BufferUpload,
    TextureUpload,
    State,
    ErrorCheck
};

// Sorts an entry point by its GL name. It is constexpr because the result is used as a template
// argument in Load. Order matters: the instanced names also start with "glDraw", so they must be
// tested before that prefix. Names that match nothing, such as glClear or glPixelStorei, end up as
// Other.
constexpr CallKind KindOf(std::string_view name) {
    if (name == "glDrawArraysInstanced" || name == "glDrawElementsInstanced") return CallKind::InstancedDraw;
    if (name.substr(0, 6) == "glDraw") return CallKind::Draw;
    // A prefix test, so the matrix uploads such as glUniformMatrix4fv are included;
    // glGetUniformLocation starts with "glGet" and is not caught here.
    if (name.substr(0, 9) == "glUniform") return CallKind::Uniform;
    if (name == "glGetUniformLocation") return CallKind::UniformLookup;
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

// Runs just before a call is forwarded. Held wrappers return before reaching it when they hold a
// call back, so Calls is the number that went to the driver, not the number requested.
void Count(CallKind kind) {
    ++glCounts.Calls;
    switch (kind) {
        // An instanced draw raises two counters, so Draws is the total and InstancedDraws a part
        // of it.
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
        case CallKind::UniformLookup:
            ++glCounts.UniformLookups;
            break;
        case CallKind::Other:
            break;
    }
}

// Counts a call of the kind its name says, then makes it.
template <auto Member, CallKind Kind, typename F>
struct Counted;
// Splits a function pointer type into result and parameters, so one template yields a wrapper with
// the exact signature of each entry point. The member is a template argument rather than stored
// data, which lets Call be a plain static function whose address fits in a GlApi pointer. It reads
// `driver`, not `gl`; going through `gl` would make it call itself.
template <auto Member, CallKind Kind, typename R, typename... A>
struct Counted<Member, Kind, R(GL_APIENTRY*)(A...)> {
    static R GL_APIENTRY Call(A... args) {
        Count(Kind);
        return (driver.*Member)(args...);
    }
};

void GL_APIENTRY CountedBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    Count(CallKind::BufferUpload);
    // Adds the size asked for, whether or not `data` is null, so storage allocated without
    // contents counts too.
    glCounts.BufferBytes += size;
    driver.BufferData(target, size, data, usage);
}

void GL_APIENTRY CountedBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    Count(CallKind::BufferUpload);
    // Only the part being replaced is added, not the size of the whole buffer.
    glCounts.BufferBytes += size;
    driver.BufferSubData(target, offset, size, data);
}

// ---------------------------------------------------------------- what GL holds
//
// The state and uniform values last sent, so that a call that would not change
// them never reaches the driver (in a browser each one crosses into the page and
// on to the GPU process). Everything starts unknown: the first call of a kind
// always goes through. Deleting an object unbinds it as GL itself does, and a
// linked program starts with its uniforms unknown again.

constexpr GLenum CAPS[] = {GL_BLEND,        GL_CULL_FACE,          GL_DEPTH_TEST,
                           GL_SCISSOR_TEST, GL_STENCIL_TEST,       GL_POLYGON_OFFSET_FILL,
                           GL_DITHER,       GL_RASTERIZER_DISCARD, GL_SAMPLE_ALPHA_TO_COVERAGE};
// Follows the list above, so a capability added to CAPS gets its slot in HeldState::Caps without
// further changes.
constexpr int CAP_COUNT = sizeof CAPS / sizeof CAPS[0];
constexpr int TEXTURE_UNITS = 16;
// Stands for "not known" in enums and object names. Zero would not do, because 0 is a real binding
// meaning that nothing is bound.
constexpr GLuint UNKNOWN = ~0u;

// The last value sent to one uniform location, kept as raw 32-bit words so floats, integers and
// matrices share one form.
struct UniformValue {
    uint32_t Type = 0;  // 0: not set since the program was linked
    std::vector<uint32_t> Bits;
};

// One field or group for each piece of state that is filtered. Uniforms are stored per program
// because GL keeps them in the program object: switching programs and back leaves the earlier
// values valid.
struct HeldState {
    signed char Caps[CAP_COUNT];  // -1 unknown, 0 off, 1 on
    GLenum Blend[4];
    bool BlendKnown;
    GLenum DepthFunc, CullFace, FrontFace;
    int DepthMask;  // -1 unknown
    int ColorMask;  // -1 unknown, else four bits
    GLint Viewport[4];
    bool ViewportKnown;
    GLuint Program, ActiveUnit, VertexArray, ArrayBuffer;
    GLuint Textures[TEXTURE_UNITS];  // GL_TEXTURE_2D per unit
    std::unordered_map<GLuint, std::vector<UniformValue>> Uniforms;

    // Marks everything unknown without touching GL. Blend and Viewport keep their old numbers,
    // which are ignored while their Known flags are false.
    void Forget() {
        // Works because the elements are single bytes: filling with -1 makes each signed char -1.
        std::memset(Caps, -1, sizeof Caps);
        BlendKnown = ViewportKnown = false;
        DepthFunc = CullFace = FrontFace = UNKNOWN;
        DepthMask = ColorMask = -1;
        Program = ActiveUnit = VertexArray = ArrayBuffer = UNKNOWN;
        for (GLuint& t : Textures)
            t = UNKNOWN;
        Uniforms.clear();
    }
};
// Static storage starts as zeros, which would read as "everything off, program 0 in use" rather
// than unknown. Load calls Forget before it returns true for this reason.
HeldState held;

// True when the call would change nothing (counted as held back); else records it.
bool Holds(bool same) {
    // Only the counter is touched here. After a false result the caller itself must write the new
    // value into `held`, or the next identical call would be sent again.
    if (same) ++glCounts.StatesRepeated;
    return same;
}

// Gives the slot of a capability in HeldState::Caps, or -1 for one that is not in CAPS.
int CapIndex(GLenum cap) {
    for (int i = 0; i < CAP_COUNT; ++i)
        if (CAPS[i] == cap) return i;
    return -1;
}

void GL_APIENTRY HeldEnable(GLenum cap) {
    int i = CapIndex(cap);
    // A capability outside CAPS skips both tests and is forwarded each time, without counting as
    // repeated.
    if (i >= 0 && Holds(held.Caps[i] == 1)) return;
    if (i >= 0) held.Caps[i] = 1;
    Count(CallKind::State);
    driver.Enable(cap);
}

void GL_APIENTRY HeldDisable(GLenum cap) {
    int i = CapIndex(cap);
    if (i >= 0 && Holds(held.Caps[i] == 0)) return;
    if (i >= 0) held.Caps[i] = 0;
    Count(CallKind::State);
    driver.Disable(cap);
}

void GL_APIENTRY HeldBlendFuncSeparate(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha) {
    const GLenum b[4] = {srcRgb, dstRgb, srcAlpha, dstAlpha};
    // The four factors are compared as a group, so a change to any one of them resends them all.
    if (Holds(held.BlendKnown && std::memcmp(held.Blend, b, sizeof b) == 0)) return;
    std::memcpy(held.Blend, b, sizeof b);
    held.BlendKnown = true;
    Count(CallKind::State);
    driver.BlendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha);
}

void GL_APIENTRY HeldDepthFunc(GLenum func) {
    if (Holds(held.DepthFunc == func)) return;
    held.DepthFunc = func;
    Count(CallKind::State);
    driver.DepthFunc(func);
}

void GL_APIENTRY HeldCullFace(GLenum mode) {
    if (Holds(held.CullFace == mode)) return;
    held.CullFace = mode;
    Count(CallKind::State);
    driver.CullFace(mode);
}

void GL_APIENTRY HeldFrontFace(GLenum mode) {
    if (Holds(held.FrontFace == mode)) return;
    held.FrontFace = mode;
    Count(CallKind::State);
    driver.FrontFace(mode);
}

void GL_APIENTRY HeldDepthMask(GLboolean flag) {
    // Reduced to 0 or 1 so that different nonzero flags compare equal and neither can match -1,
    // the unknown mark.
    const int value = flag ? 1 : 0;
    if (Holds(held.DepthMask == value)) return;
    held.DepthMask = value;
    Count(CallKind::State);
    driver.DepthMask(flag);
}

void GL_APIENTRY HeldColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    // Packs the channels into bits: red, green and blue without alpha give 1 + 2 + 4 = 7, all four
    // give 15. The result is never negative, so it cannot match the unknown mark.
    const int value = (r ? 1 : 0) | (g ? 2 : 0) | (b ? 4 : 0) | (a ? 8 : 0);
    if (Holds(held.ColorMask == value)) return;
    held.ColorMask = value;
    Count(CallKind::State);
    driver.ColorMask(r, g, b, a);
}

void GL_APIENTRY HeldViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    const GLint v[4] = {x, y, width, height};
    // A separate flag marks the unknown state because x and y may legally be negative, leaving no
    // spare number for it.
    if (Holds(held.ViewportKnown && std::memcmp(held.Viewport, v, sizeof v) == 0)) return;
    std::memcpy(held.Viewport, v, sizeof v);
    held.ViewportKnown = true;
    Count(CallKind::State);
    driver.Viewport(x, y, width, height);
}

void GL_APIENTRY HeldUseProgram(GLuint program) {
    if (Holds(held.Program == program)) return;
    held.Program = program;
    Count(CallKind::State);
    driver.UseProgram(program);
}

void GL_APIENTRY HeldActiveTexture(GLenum unit) {
    if (Holds(held.ActiveUnit == unit)) return;
    held.ActiveUnit = unit;
    Count(CallKind::State);
    driver.ActiveTexture(unit);
}

void GL_APIENTRY HeldBindTexture(GLenum target, GLuint texture) {
    // Turns the active unit enum into an index: GL_TEXTURE7 gives 7. With an unknown unit the
    // unsigned result is meaningless, which is why the next line tests for that as well.
    const GLuint unit = held.ActiveUnit - GL_TEXTURE0;
    const bool tracked = target == GL_TEXTURE_2D && held.ActiveUnit != UNKNOWN && unit < TEXTURE_UNITS;
    if (tracked && Holds(held.Textures[unit] == texture)) return;
    if (tracked) held.Textures[unit] = texture;
    // Reached for untracked binds too: other targets, units past the table, or an unknown active
    // unit are forwarded and leave the record alone.
    Count(CallKind::State);
    driver.BindTexture(target, texture);
}

// ArrayBuffer needs no update here, since the GL_ARRAY_BUFFER binding is not part of a vertex
// array object.
void GL_APIENTRY HeldBindVertexArray(GLuint array) {
    if (Holds(held.VertexArray == array)) return;
    held.VertexArray = array;
    Count(CallKind::State);
    driver.BindVertexArray(array);
}

void GL_APIENTRY HeldBindBuffer(GLenum target, GLuint buffer) {
    // The element array binding belongs to the vertex array: only the array buffer is ours to hold.
    const bool tracked = target == GL_ARRAY_BUFFER;
    if (tracked && Holds(held.ArrayBuffer == buffer)) return;
    if (tracked) held.ArrayBuffer = buffer;
    Count(CallKind::State);
    driver.BindBuffer(target, buffer);
}

void GL_APIENTRY HeldDeleteTextures(GLsizei n, const GLuint* textures) {
    // A texture may be bound on several units, so each slot is checked. GL may hand out a deleted
    // name again; a stale record would then make the first bind of the new texture look repeated
    // and drop it.
    for (GLsizei i = 0; i < n; ++i)
        for (GLuint& bound : held.Textures)
            if (bound == textures[i]) bound = 0;
    Count(CallKind::Other);
    driver.DeleteTextures(n, textures);
}

void GL_APIENTRY HeldDeleteBuffers(GLsizei n, const GLuint* buffers) {
    for (GLsizei i = 0; i < n; ++i)
        if (held.ArrayBuffer == buffers[i]) held.ArrayBuffer = 0;
    Count(CallKind::Other);
    driver.DeleteBuffers(n, buffers);
}

void GL_APIENTRY HeldDeleteVertexArrays(GLsizei n, const GLuint* arrays) {
    for (GLsizei i = 0; i < n; ++i)
        if (held.VertexArray == arrays[i]) held.VertexArray = 0;
    Count(CallKind::Other);
    driver.DeleteVertexArrays(n, arrays);
}

// Drops the values so a later program given the same name does not inherit them. held.Program is
// left as it is, because GL keeps a deleted program in use until another one replaces it.
void GL_APIENTRY HeldDeleteProgram(GLuint program) {
    held.Uniforms.erase(program);
    Count(CallKind::Other);
    driver.DeleteProgram(program);
}

void GL_APIENTRY HeldLinkProgram(GLuint program) {
    // Linking resets uniforms and may move their locations, so old entries could describe a
    // different uniform. If the link fails, the cost is only that values are sent again.
    held.Uniforms.erase(program);
    Count(CallKind::Other);
    driver.LinkProgram(program);
}

// True when the current program's uniform at `location` holds these bits
// already (or the location is unused, which GL ignores); else records them.
bool HoldsUniform(GLint location, uint32_t type, const void* data, size_t bytes) {
    if (location < 0) {  // a uniform the program lacks: GL would ignore it
        ++glCounts.UniformsRepeated;
        return true;
    }
    // Without a known current program there is nowhere to file the value, so the call is forwarded
    // and nothing is recorded.
    if (held.Program == UNKNOWN || held.Program == 0) return false;
    std::vector<UniformValue>& values = held.Uniforms[held.Program];
    // Locations index the vector directly. Location 5 in an empty vector makes six entries, and
    // the new ones have Type 0, which no real type uses, so they cannot match.
    if (static_cast<size_t>(location) >= values.size()) values.resize(static_cast<size_t>(location) + 1);
    UniformValue& value = values[static_cast<size_t>(location)];
    const size_t words = bytes / sizeof(uint32_t);
    // Type, length and bits must all agree. Comparing bits rather than floats means 0.0 and -0.0
    // count as different and are sent, while a NaN with the same bits counts as repeated.
    if (value.Type == type && value.Bits.size() == words &&
        std::memcmp(value.Bits.data(), data, bytes) == 0) {
        ++glCounts.UniformsRepeated;
        return true;
    }
    // Recorded before the caller forwards the value, so a false result obliges the caller to make
    // the driver call.
    value.Type = type;
    value.Bits.resize(words);
    std::memcpy(value.Bits.data(), data, bytes);
    return false;
}

// Uniform types, so that a value sent as 3f and as 3fv compares equal.
enum : uint32_t { U_1F = 1, U_2F, U_3F, U_4F, U_1I, U_MAT3, U_MAT3T, U_MAT4, U_MAT4T };

void GL_APIENTRY HeldUniform1f(GLint location, GLfloat x) {
    if (HoldsUniform(location, U_1F, &x, sizeof x)) return;
    Count(CallKind::Uniform);
    driver.Uniform1f(location, x);
}

void GL_APIENTRY HeldUniform1fv(GLint location, GLsizei count, const GLfloat* v) {
    if (HoldsUniform(location, U_1F, v, sizeof(GLfloat) * static_cast<size_t>(count))) return;
    Count(CallKind::Uniform);
    driver.Uniform1fv(location, count, v);
}

void GL_APIENTRY HeldUniform1i(GLint location, GLint x) {
    // Integer and float need separate types: integer 0 and float 0.0 have identical bits and would
    // otherwise pass for each other.
    if (HoldsUniform(location, U_1I, &x, sizeof x)) return;
    Count(CallKind::Uniform);
    driver.Uniform1i(location, x);
}

void GL_APIENTRY HeldUniform2f(GLint location, GLfloat x, GLfloat y) {
    const GLfloat v[2] = {x, y};
    if (HoldsUniform(location, U_2F, v, sizeof v)) return;
    Count(CallKind::Uniform);
    driver.Uniform2f(location, x, y);
}

void GL_APIENTRY HeldUniform3f(GLint location, GLfloat x, GLfloat y, GLfloat z) {
    const GLfloat v[3] = {x, y, z};
    if (HoldsUniform(location, U_3F, v, sizeof v)) return;
    Count(CallKind::Uniform);
    driver.Uniform3f(location, x, y, z);
}

void GL_APIENTRY HeldUniform3fv(GLint location, GLsizei count, const GLfloat* v) {
    // The count enters through the byte size: two vectors are 24 bytes, or 6 words, and so never
    // match a single one of 3 words sent by HeldUniform3f.
    if (HoldsUniform(location, U_3F, v, sizeof(GLfloat) * 3 * static_cast<size_t>(count))) return;
    Count(CallKind::Uniform);
    driver.Uniform3fv(location, count, v);
}

void GL_APIENTRY HeldUniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    const GLfloat v[4] = {x, y, z, w};
    if (HoldsUniform(location, U_4F, v, sizeof v)) return;
    Count(CallKind::Uniform);
    driver.Uniform4f(location, x, y, z, w);
}

void GL_APIENTRY HeldUniform4fv(GLint location, GLsizei count, const GLfloat* v) {
    if (HoldsUniform(location, U_4F, v, sizeof(GLfloat) * 4 * static_cast<size_t>(count))) return;
    Count(CallKind::Uniform);
    driver.Uniform4fv(location, count, v);
}

void GL_APIENTRY HeldUniformMatrix3fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* v) {
    // The transpose flag becomes part of the type, since the same nine floats mean a different
    // matrix when transposed.
    if (HoldsUniform(location, transpose ? U_MAT3T : U_MAT3, v,
                     sizeof(GLfloat) * 9 * static_cast<size_t>(count)))
        return;
    Count(CallKind::Uniform);
    driver.UniformMatrix3fv(location, count, transpose, v);
}

void GL_APIENTRY HeldUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* v) {
    if (HoldsUniform(location, transpose ? U_MAT4T : U_MAT4, v,
                     sizeof(GLfloat) * 16 * static_cast<size_t>(count)))
        return;
    Count(CallKind::Uniform);
    driver.UniformMatrix4fv(location, count, transpose, v);
}

}  // namespace

// Drops the uniform values of all programs as well, not just the current one. Nothing is sent to
// GL here; the state is sent again as later calls come in.
void ForgetGlState() {
    held.Forget();
}

// Stops at the first name that cannot be found. By then the earlier entries are filled but the
// Held wrappers are not installed and the record is not reset, so the table must not be used after
// a false result.
bool GlApi::Load(void* (*getProcAddress)(const char*), const char** missing) {
// Expanded once per entry point: fetches the real pointer into `driver`, then points this object's
// member at the counting wrapper. KindOf runs at compile time on the name as text.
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
    // These replace the plain counting wrappers and must come after the macro list, which writes
    // every member. A new Held function has no effect until it is assigned here.
    Enable = &HeldEnable;
    Disable = &HeldDisable;
    BlendFuncSeparate = &HeldBlendFuncSeparate;
    DepthFunc = &HeldDepthFunc;
    CullFace = &HeldCullFace;
    FrontFace = &HeldFrontFace;
    DepthMask = &HeldDepthMask;
    ColorMask = &HeldColorMask;
    Viewport = &HeldViewport;
    UseProgram = &HeldUseProgram;
    ActiveTexture = &HeldActiveTexture;
    BindTexture = &HeldBindTexture;
    BindVertexArray = &HeldBindVertexArray;
    BindBuffer = &HeldBindBuffer;
    DeleteTextures = &HeldDeleteTextures;
    DeleteBuffers = &HeldDeleteBuffers;
    DeleteVertexArrays = &HeldDeleteVertexArrays;
    DeleteProgram = &HeldDeleteProgram;
    LinkProgram = &HeldLinkProgram;
    Uniform1f = &HeldUniform1f;
    Uniform1fv = &HeldUniform1fv;
    Uniform1i = &HeldUniform1i;
    Uniform2f = &HeldUniform2f;
    Uniform3f = &HeldUniform3f;
    Uniform3fv = &HeldUniform3fv;
    Uniform4f = &HeldUniform4f;
    Uniform4fv = &HeldUniform4fv;
    UniformMatrix3fv = &HeldUniformMatrix3fv;
    UniformMatrix4fv = &HeldUniformMatrix4fv;
    held.Forget();  // a new context knows nothing of the last one
    // Starts the counters from zero along with the record, so they cover only calls made after
    // this load.
    glCounts = {};
    return true;
}

}  // namespace engine

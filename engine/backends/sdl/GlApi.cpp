/*
 * Defines the shared table of OpenGL entry points and fills it from the current context.
 */
#include "engine/backends/sdl/GlApi.h"

namespace engine {

GlApi gl;

bool GlApi::Load(void* (*getProcAddress)(const char*), const char** missing) {
#define VELMORA_GL_LOAD(type, member, name)                 \
    member = reinterpret_cast<type>(getProcAddress(#name)); \
    if (!member) {                                          \
        if (missing) *missing = #name;                      \
        return false;                                       \
    }
    // Loading stops at the first absent name, so the pointers after it stay as they were.
    VELMORA_GL_FUNCTIONS(VELMORA_GL_LOAD)
#undef VELMORA_GL_LOAD
    return true;
}

}  // namespace engine

#pragma once
// What one frame asked of OpenGL, counted at the GL entry points themselves
// (GlApi.h), so every caller is seen: the meshes, effects, interface, atlases.
// A plain struct free of GL: the program, the benchmarks and the page read it
// from SdlBackend::Stats().Gl after a frame.
#include <cstdint>

namespace engine {

struct GlCallCounts {
    int Calls = 0;             // every GL call that reached the driver
    int Draws = 0;             // drawArrays / drawElements, instanced or not
    int InstancedDraws = 0;    // of those, the instanced ones
    int Uniforms = 0;          // uniform uploads sent
    int UniformsRepeated = 0;  // uniform uploads held back: the program had that value (or lacks the uniform)
    int BufferUploads = 0;     // bufferData / bufferSubData
    int64_t BufferBytes = 0;
    int TextureUploads = 0;  // texImage2D / texSubImage2D
    int StateChanges = 0;  // enable/disable, blend, depth, cull, masks, viewport, program/texture/array binds
    int StatesRepeated = 0;  // state changes held back: GL was in that state already
    int ErrorChecks = 0;     // glGetError (each one waits on the GPU in a browser)
    int UniformLookups = 0;  // glGetUniformLocation (a browser looks the name up through its glue)
};

}  // namespace engine

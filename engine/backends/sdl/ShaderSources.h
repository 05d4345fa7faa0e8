#pragma once
// Private to the window backend. The GLSL ES 3.00 sources of every program.
// The mesh fragment shader is built in variants by the defines put after its
// version line (see GlRenderer): LIT, DISSOLVE, SHIELD, DECAL.
namespace engine::shaders {

extern const char* const MESH_VS;
extern const char* const MESH_FS;
extern const char* const EFFECT_VS;  // particles, trails, lines
extern const char* const EFFECT_FS;
extern const char* const SKY_VS;
extern const char* const SKY_FS;
extern const char* const UI_VS;
extern const char* const UI_FS;

// Upper bounds the sources are written for.
constexpr int MAX_POINT_LIGHTS = 8;
constexpr int SHIELD_RIPPLES = 10;

}  // namespace engine::shaders

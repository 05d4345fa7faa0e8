#pragma once
// Movement a material gives its meshes on the GPU, from the world's game time
// (so it slows with the time scale and stops with it), with no work on the CPU
// per object. A material switches each kind on by keyword and tunes it by
// properties; headless draws nothing and pays nothing.
//
// Each object moves out of step with its neighbours: its phase comes from a
// hash of where it stands, never from a random stream. Rates are in whole
// cycles per minute (fractions are rounded), so the motion loops seamlessly
// when the shader's clock wraps every minute.
//
//   _SWAY   bends the mesh with the wind, more the higher above its origin:
//           "_WindDirection" (x, z), "_SwayAmount" (sideways units per unit of
//           height squared), "_SwayRate" (gusts per minute).
//   _WAVE   ripples a cloth hanging from a pole at local x = 0 along +x, its
//           free end waving most: "_WaveAmplitude" (local units across, in z),
//           "_WaveLength" (local units), "_WaveRate" (waves per minute),
//           "_WaveSpan" (local length of the cloth along x).
//   _BOB    floats up and down: "_BobHeight" (local units), "_BobRate".
//   _SPIN   turns about the local y axis: "_SpinRate" (turns per minute).
//   _PULSE  swells and brightens: "_PulseScale" (fraction of its size),
//           "_PulseGlow" (fraction of its brightness), "_PulseRate".
namespace engine::vertex_motion {

inline constexpr const char* SWAY = "_SWAY";
inline constexpr const char* WAVE = "_WAVE";
inline constexpr const char* BOB = "_BOB";
inline constexpr const char* SPIN = "_SPIN";
inline constexpr const char* PULSE = "_PULSE";

inline constexpr const char* WIND_DIRECTION = "_WindDirection";
inline constexpr const char* SWAY_AMOUNT = "_SwayAmount";
inline constexpr const char* SWAY_RATE = "_SwayRate";
inline constexpr const char* WAVE_AMPLITUDE = "_WaveAmplitude";
inline constexpr const char* WAVE_LENGTH = "_WaveLength";
inline constexpr const char* WAVE_RATE = "_WaveRate";
inline constexpr const char* WAVE_SPAN = "_WaveSpan";
inline constexpr const char* BOB_HEIGHT = "_BobHeight";
inline constexpr const char* BOB_RATE = "_BobRate";
inline constexpr const char* SPIN_RATE = "_SpinRate";
inline constexpr const char* PULSE_SCALE = "_PulseScale";
inline constexpr const char* PULSE_GLOW = "_PulseGlow";
inline constexpr const char* PULSE_RATE = "_PulseRate";

// Seconds after which the shader's clock starts again.
inline constexpr double CLOCK_PERIOD = 60.0;

inline constexpr const char* ALL[] = {SWAY, WAVE, BOB, SPIN, PULSE};

}  // namespace engine::vertex_motion

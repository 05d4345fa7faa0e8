/*
 * Holds the GLSL text of four vertex and fragment shader pairs: meshes, effects, sky and UI.
 * Within a pair the out and in variables have to match by name and type, and the attribute
 * locations and uniform names are the contract with the code that feeds them. The version line
 * must stay first in each string, so the defines that choose a variant (LIT, TEXTURED, DISSOLVE,
 * SHIELD, DECAL) go after it. Mesh motion runs in object space as spin, pulse, bob, then wave, and
 * sway bends the result in world space. UI colours are premultiplied before the grey, dissolve and
 * shine steps.
 */
#include "engine/backends/sdl/ShaderSources.h"

namespace engine::shaders {

// Meshes are drawn instanced: each copy brings its own transform, normal matrix
// and tint (the material's colour) as attributes.
// Vertex motion (see VertexMotion.h): uMotion's bits 1 sway, 2 wave, 4 bob,
// 8 spin, 16 pulse; uTime is game time wrapped every minute and every rate is
// in whole cycles per minute, so the clock's wrap never shows.
const char* const MESH_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in mat4 aModel;         // per copy, locations 4-7
layout(location = 8) in mat3 aNormalMatrix;  // per copy, locations 8-10
layout(location = 11) in vec4 aTint;         // per copy
uniform mat4 uViewProjection;
uniform float uTime;
uniform int uMotion;
uniform vec4 uSway;   // wind direction x, z; amount; gusts per minute
uniform vec4 uWave;   // amplitude; wavelength; waves per minute; span
uniform vec2 uBob;    // height; per minute
uniform float uSpin;  // turns per minute
uniform vec3 uPulse;  // scale; glow; per minute
out vec3 vWorld;
out vec3 vLocal;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out float vGlow;
flat out vec4 vTint;

const float TAU = 6.2831853;

float Cycle(float perMinute) {
    return TAU * fract(uTime * perMinute / 60.0);
}

// A phase of the object's own from where it stands, so neighbours move out of step.
float ObjectPhase() {
    vec3 p = fract(aModel[3].xyz * 0.1031 + 0.37);
    p += dot(p, p.yzx + 33.33);
    return TAU * fract((p.x + p.y) * p.z);
}

void main() {
    vec3 local = aPosition;
    vec3 normal = aNormal;
    vGlow = 1.0;
    if (uMotion != 0) {
        float phase = ObjectPhase();
        if ((uMotion & 8) != 0) {
            float a = Cycle(uSpin) + phase;
            mat2 turn = mat2(cos(a), -sin(a), sin(a), cos(a));
            local.xz = turn * local.xz;
            normal.xz = turn * normal.xz;
        }
        if ((uMotion & 16) != 0) {
            float beat = sin(Cycle(uPulse.z) + phase);
            local *= 1.0 + uPulse.x * beat;
            vGlow += uPulse.y * beat;
        }
        if ((uMotion & 4) != 0) local.y += uBob.x * sin(Cycle(uBob.y) + phase);
        if ((uMotion & 2) != 0) {
            // Fixed at the pole, freer toward the end; the normal follows the slope.
            float span = max(uWave.w, 1e-3);
            float k = TAU / max(uWave.y, 1e-3);
            float along = clamp(local.x / span, 0.0, 1.0);
            float arg = Cycle(uWave.z) + phase - k * local.x;
            float across = uWave.x * along * sin(arg);
            float slope = uWave.x * (sin(arg) / span - along * k * cos(arg));
            local.z += across;
            normal = normalize(normal + vec3(-slope * normal.z, 0.0, 0.0));
        }
    }
    vec4 world = aModel * vec4(local, 1.0);
    if ((uMotion & 1) != 0) {
        // A lean downwind that swells with each gust (gusts roll across the field
        // with the wind), and a quicker flutter that keeps coincident corners together.
        float h = max(world.y - aModel[3].y, 0.0);
        vec2 wind = uSway.xy;
        float roll = -dot(aModel[3].xz, wind) * 0.12 + ObjectPhase() * 0.25;
        float gust = 0.55 + 0.45 * sin(Cycle(uSway.w) + roll);
        float flutter = 0.2 * sin(Cycle(uSway.w * 4.0 + 7.0) + dot(world.xyz, vec3(1.7, 2.3, 1.3)));
        vec2 bend = wind * (gust + flutter) + vec2(-wind.y, wind.x) * flutter;
        world.xz += bend * (uSway.z * h * h);
    }
    vWorld = world.xyz;
    vLocal = local;
    vNormal = aNormalMatrix * normal;
    vColor = aColor;
    vTint = aTint;
    vUV = aUV;
    gl_Position = uViewProjection * world;
}
)";

// DECAL is tested before SHIELD, and both before the plain surface; DECAL also needs LIT, whose
// block defines Lighting and KeepHue. A point light at half its range has t2 = 0.25, so Falloff
// gives 0.9375 squared over 5, about 0.18, and at full range exactly 0. Shoulder turns a brightest
// channel of 2.0 into 1.3 + 0.7 * 0.7 / 1.4 = 1.65 and never reaches 2.0. The dissolve threshold
// runs from -0.02 to 1.02, just past the noise's 0..1, so 0 discards nothing and 1 discards
// everything; the step on uDissolve keeps a whole object free of the glowing edge.
const char* const MESH_FS = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vLocal;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in float vGlow;
flat in vec4 vTint;
out vec4 fragColor;

uniform vec3 uCameraPosition;
uniform int uHasNormals;
uniform sampler2D uMainTex;
uniform int uHasMainTex;

// Flat faces for meshes without normals: the triangle's own plane, turned to the viewer.
vec3 SurfaceNormal() {
    if (uHasNormals != 0) return normalize(vNormal);
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    return dot(n, uCameraPosition - vWorld) < 0.0 ? -n : n;
}

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float ValueNoise(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}

#ifdef LIT
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uPointCount;
uniform vec4 uPointPositionInverseRange2[8];  // w: one over the squared range
uniform vec3 uPointColor[8];

// Bright close to a point light and falling smoothly to nothing at its range;
// t2 is the squared distance over the squared range (no root, no division
// but one: every ground fragment pays this for each light that reaches it).
float Falloff(float t2) {
    float window = clamp(1.0 - t2 * t2, 0.0, 1.0);
    return window * window / (1.0 + 16.0 * t2);
}

// Light beyond the knee is eased towards a limit, hue kept, so that strong glows
// tint what they light instead of bleaching it; daylight stays below the knee.
vec3 Shoulder(vec3 light) {
    const float KNEE = 1.3;
    const float ROOM = 0.7;
    float m = max(light.r, max(light.g, light.b));
    if (m <= KNEE) return light;
    float over = m - KNEE;
    return light * ((KNEE + ROOM * over / (over + ROOM)) / m);
}

vec3 Lighting(vec3 n) {
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    light += uSunColor * max(dot(n, -uSunDirection), 0.0);
    // Tested after each light, not before: a software rasteriser runs a loop's
    // body once more than it has turns when the test comes first.
    if (uPointCount > 0) {
        int i = 0;
        do {
            vec3 d = uPointPositionInverseRange2[i].xyz - vWorld;
            float dist2 = dot(d, d);
            // Wrapped so that a glow also lights what faces away from it a little.
            float facing = 0.3 + 0.7 * max(dot(n, d) * inversesqrt(max(dist2, 1e-8)), 0.0);
            light += uPointColor[i] * (Falloff(dist2 * uPointPositionInverseRange2[i].w) * facing);
        } while (++i < min(uPointCount, 8));
    }
    return Shoulder(light);
}

// A lit colour past full brightness is scaled back whole rather than clipped
// per channel, so it keeps its hue instead of turning white.
vec3 KeepHue(vec3 color) {
    return color / max(1.0, max(color.r, max(color.g, color.b)));
}
#endif

#ifdef DISSOLVE
uniform float uDissolve;      // 0 whole .. 1 gone
uniform vec3 uSweep;          // object-space height range (x, y) and direction (z: 1 upward, -1 downward)
uniform float uNoiseScale;
uniform vec4 uEdgeColor;
uniform sampler2D uEmissionMap;
uniform int uHasEmission;
#endif

#ifdef SHIELD
uniform vec4 uShieldColor;
uniform float uShieldHP;
uniform float uEffectTime;
uniform float uRippleRadius;
uniform float uRemaining[10];
uniform vec3 uRipplePosition[10];
#endif

#ifdef DECAL
uniform vec3 uDecalCenter;
uniform vec4 uDecalAxes;     // the decal's right (xy) and forward (zw) on the ground
uniform vec2 uDecalSize;
uniform float uDecalDepth;
uniform vec4 uDecalColor;
uniform sampler2D uDecalTex;
uniform int uHasDecalTex;
#endif

void main() {
    vec4 base = vColor * vTint;
#ifdef TEXTURED
    if (uHasMainTex != 0) base *= texture(uMainTex, vUV);
#endif
    base.rgb *= vGlow;
    vec3 n = SurfaceNormal();

#if defined(DECAL)
    vec2 offset = vWorld.xz - uDecalCenter.xz;
    vec2 uv = vec2(dot(offset, uDecalAxes.xy), dot(offset, uDecalAxes.zw)) / uDecalSize + 0.5;
    float below = uDecalCenter.y - vWorld.y;
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0 || below > uDecalDepth || below < -0.25 * uDecalDepth)
        discard;
    vec4 mark;
    if (uHasDecalTex != 0) {
        mark = texture(uDecalTex, uv);
    } else {
        // A soft blot with a ragged rim.
        float rim = length(uv - 0.5) * 2.0 + (ValueNoise(vec3(uv * 9.0, 0.0)) - 0.5) * 0.35;
        mark = vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.55, 1.0, rim));
    }
    mark *= uDecalColor;
    fragColor = vec4(KeepHue(mark.rgb * Lighting(n)), mark.a);
#elif defined(SHIELD)
    vec3 view = normalize(uCameraPosition - vWorld);
    float fresnel = pow(1.0 - abs(dot(n, view)), 3.0);
    float strength = mix(0.5, 1.0, clamp(uShieldHP, 0.0, 1.0));
    float ripples = 0.0;
    for (int i = 0; i < 10; ++i) {
        if (uRemaining[i] <= 0.0) continue;
        float life = clamp(uRemaining[i] / max(uEffectTime, 1e-4), 0.0, 1.0);
        float radius = (1.0 - life) * uRippleRadius;
        float d = distance(vWorld, uRipplePosition[i]);
        float ring = 1.0 - smoothstep(0.0, 0.25 + 0.1 * uRippleRadius, abs(d - radius));
        float spot = 1.0 - smoothstep(0.0, 0.35 * uRippleRadius, d);
        ripples += (ring + spot * life) * life;
    }
    float alpha = clamp((uShieldColor.a + fresnel * 0.55) * strength + ripples * 0.6, 0.0, 1.0);
    vec3 color = uShieldColor.rgb * (0.7 + fresnel) + uShieldColor.rgb * ripples + vec3(0.35 * ripples);
    fragColor = vec4(color, alpha);
#else
#ifdef DISSOLVE
    // Noise carried through the object along its height, so it melts from one end.
    float height = clamp((vLocal.y - uSweep.x) / max(uSweep.y - uSweep.x, 1e-4), 0.0, 1.0);
    float sweep = uSweep.z > 0.0 ? height : 1.0 - height;
    float noise = ValueNoise(vLocal * uNoiseScale) * 0.65 + ValueNoise(vLocal * uNoiseScale * 2.7 + 7.0) * 0.35;
    noise = mix(noise, sweep, 0.5);
    float threshold = mix(-0.02, 1.02, uDissolve);
    if (noise < threshold) discard;
    float edge = (1.0 - smoothstep(threshold, threshold + 0.08, noise)) * step(0.001, uDissolve);
#endif
#ifdef LIT
    vec3 color = KeepHue(base.rgb * Lighting(n));
#else
    vec3 color = base.rgb;
#endif
#ifdef DISSOLVE
    if (uHasEmission != 0) color += texture(uEmissionMap, vUV).rgb;
    color = mix(color, uEdgeColor.rgb * 2.0, edge);
#endif
    fragColor = vec4(color, base.a);
#endif
}
)";

// Positions are already in world space, so only the view-projection is applied. The palette index
// and shape arrive as floats, and adding 0.5 before the cast rounds them: 2.9999 still picks
// colour 3. The index has to stay within 0 to 15, so one draw can mix at most 16 material colours.
// The tint and shape are flat, taken from one vertex of each triangle and not blended, so the
// vertices of a triangle should carry the same pair.
const char* const EFFECT_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLook;  // the material's colour in uTints; the shape: 0 a particle, 1 a ribbon
uniform mat4 uViewProjection;
uniform vec4 uTints[16];  // the colours of the materials drawn together
out vec2 vUV;
out vec4 vColor;
flat out vec4 vTint;
flat out int vShape;
void main() {
    vUV = aUV;
    vColor = aColor;
    vTint = uTints[int(aLook.x + 0.5)];
    vShape = int(aLook.y + 0.5);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Effects of different materials draw together (each vertex names its
// material's colour in a palette, and its shape); vShape: 0 a soft round particle, 1 a ribbon soft
// across its width; a texture replaces either.
const char* const EFFECT_FS = R"(#version 300 es
precision highp float;
in vec2 vUV;
in vec4 vColor;
flat in vec4 vTint;
flat in int vShape;
out vec4 fragColor;
uniform sampler2D uMainTex;
uniform int uHasMainTex;
void main() {
    vec4 color = vColor * vTint;
#ifdef TEXTURED
    if (uHasMainTex != 0) {
        color *= texture(uMainTex, vUV);
    } else
#endif
    if (vShape == 0) {
        float d = length(vUV * 2.0 - 1.0);
        color.a *= 1.0 - smoothstep(0.2, 1.0, d);
    } else {
        float d = abs(vUV.y * 2.0 - 1.0);
        color.a *= 1.0 - d * d;
    }
    if (color.a <= 0.002) discard;
    fragColor = color;
}
)";

// The view ray's ends are linear in the screen position as homogeneous points,
// so the vertex shader works them out and the fragment shader only divides.
const char* const SKY_VS = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
uniform mat4 uInverseViewProjection;
out vec4 vFar;
out vec4 vNear;
void main() {
    vFar = uInverseViewProjection * vec4(aPosition, 1.0, 1.0);
    vNear = uInverseViewProjection * vec4(aPosition, -1.0, 1.0);
    gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

// The direction is the far point minus the near one, each divided by its own w, so the camera's
// position is not needed. Both branches give the horizon colour at up = 0, which leaves no seam
// there. The square root makes the colour change quickest near the horizon: at up = 0.25 it is
// already halfway to the zenith. Each branch takes the root of a value that is not negative, as
// sqrt is undefined below 0. The horizon is the sky colour moved 45% towards white, while the
// zenith and the ground are darker shades of it.
const char* const SKY_FS = R"(#version 300 es
precision highp float;
in vec4 vFar;
in vec4 vNear;
out vec4 fragColor;
uniform vec3 uSkyColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
    vec3 horizon = mix(uSkyColor, vec3(1.0), 0.45);
    vec3 zenith = uSkyColor * 0.85;
    vec3 ground = uSkyColor * 0.45;
    float up = dir.y;
    vec3 color = up >= 0.0 ? mix(horizon, zenith, sqrt(up)) : mix(horizon, ground, sqrt(-up));
    fragColor = vec4(color, 1.0);
}
)";

// aPosition: screen pixels for screen-space canvases (uToClip maps them to the
// screen), world space for world-space ones (uToClip is the camera's view-projection).
const char* const UI_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
uniform mat4 uToClip;
out vec2 vUV;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vParams;
void main() {
    vUV = aUV;
    vLocal = aLocal;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uToClip * vec4(aPosition, 1.0);
}
)";

// aParams: x = flags (1 glyph, 2 greyscale, 4 shine, 8 clockwise; fill method
// in bits 4-5: 1 horizontal, 2 vertical, 3 radial; fill origin in bits 6-7),
// y = fill amount, z = dissolve (0 whole .. 1 gone), w = the rectangle's aspect.
// Sprites are premultiplied; so is the output.
const char* const UI_FS = R"(#version 300 es
precision highp float;
in vec2 vUV;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vParams;
out vec4 fragColor;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
uniform float uTime;

float Hash(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}

float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}

bool Filled(int method, int origin, bool clockwise, float amount) {
    if (amount >= 1.0) return true;
    if (amount <= 0.0) return false;
    if (method == 1) return origin == 1 ? vLocal.x >= 1.0 - amount : vLocal.x <= amount;
    if (method == 2) return origin == 1 ? vLocal.y >= 1.0 - amount : vLocal.y <= amount;
    // Radial: the angle swept from the origin's side, as a fraction of a turn.
    vec2 d = vLocal - 0.5;
    float angle = atan(d.y, d.x) / 6.2831853;
    float start = origin == 0 ? -0.25 : origin == 1 ? 0.0 : origin == 2 ? 0.25 : 0.5;
    float swept = clockwise ? fract(start - angle) : fract(angle - start);
    return swept <= amount;
}

void main() {
    int flags = int(vParams.x + 0.5);
    vec4 color;
    if ((flags & 1) != 0) {
        color = vColor * texture(uGlyphs, vUV).r;
        color.rgb *= vColor.a;
    } else {
        vec4 texel = texture(uSprites, vUV);
        color = vec4(texel.rgb * vColor.rgb, texel.a) * vColor.a;
    }
    int method = (flags >> 4) & 3;
    if (method != 0 && !Filled(method, (flags >> 6) & 3, (flags & 8) != 0, vParams.y)) discard;
    if ((flags & 2) != 0) {
        float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
        color.rgb = vec3(grey * 0.85);
    }
    float dissolve = vParams.z;
    if (dissolve > 0.0) {
        vec2 p = vLocal * vec2(max(vParams.w, 0.05), 1.0) * 7.0;
        float n = Noise(p) * 0.65 + Noise(p * 2.3 + 5.0) * 0.35;
        float threshold = mix(-0.02, 1.02, dissolve);
        if (n < threshold) discard;
        float edge = 1.0 - smoothstep(threshold, threshold + 0.07, n);
        color.rgb = mix(color.rgb, vec3(1.0, 0.95, 0.75) * color.a, edge);
    }
    if ((flags & 4) != 0) {
        // A bright band sweeping across every two seconds.
        float band = fract(uTime * 0.5) * 2.6 - 0.8;
        float x = vLocal.x + vLocal.y * 0.5 - band;
        float shine = (1.0 - smoothstep(0.0, 0.12, abs(x))) * 0.6;
        color.rgb += vec3(shine) * color.a;
    }
    if (color.a <= 0.001) discard;
    fragColor = color;
}
)";

}  // namespace engine::shaders

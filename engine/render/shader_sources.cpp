// The renderer's shaders. Only features common to GLSL 3.30 and GLSL ES 3.00 are used:
// explicit attribute locations, in/out, texture(), gl_VertexID, one fragment output.
#include "engine/render/shader_sources.h"

namespace engine::shaders {

std::string withVersion(const char* body, bool openGles, std::string_view defines) {
    std::string source = openGles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                  : "#version 330 core\n";
    source += defines;
    source += body;
    return source;
}

std::string meshFeatureDefines(unsigned features) {
    std::string defines;
    if ((features & meshFeature::kTextured) != 0) defines += "#define TEXTURED\n";
    if ((features & meshFeature::kLit) != 0) defines += "#define LIT\n";
    if ((features & meshFeature::kPointLights) != 0) defines += "#define POINT_LIGHTS\n";
    if ((features & meshFeature::kFogged) != 0) defines += "#define FOGGED\n";
    return defines;
}

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Each part a surface may not need is compiled in only where it does (meshFeature bits, put
// in front as defines): a software renderer runs a branch's code for every pixel whatever a
// uniform condition says, so a switch would cost what the code it skips costs.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColour;
uniform vec3 uEmission;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
#ifdef LIT
uniform vec3 uAmbient;
uniform vec3 uSunTravel;   // the direction the sunlight travels
uniform vec3 uSunColour;
#endif
#ifdef POINT_LIGHTS
uniform int uPointCount;
uniform vec4 uPointPlace[8];   // xyz position, w range
uniform vec3 uPointColour[8];
#endif
#if defined(POINT_LIGHTS) || defined(FOGGED)
uniform vec3 uEye;
#endif
#ifdef FOGGED
uniform vec4 uFog;             // rgb colour, a density (above 0)
#endif
out vec4 fragColour;
void main() {
#ifdef TEXTURED
    vec4 base = uColour * texture(uTexture, vUv);
#else
    vec4 base = uColour;
#endif
    vec3 colour = base.rgb;
#ifdef LIT
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient + uSunColour * max(dot(n, -uSunTravel), 0.0);
#ifdef POINT_LIGHTS
    vec3 toEye = normalize(uEye - vWorld);
    for (int i = 0; i < 8; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPlace[i].xyz - vWorld;
        float distance = length(toLight);
        float falloff = 1.0 - distance / uPointPlace[i].w;
        if (falloff <= 0.0) continue;
        vec3 l = toLight / max(distance, 0.0001);
        float diffuse = max(dot(n, l), 0.0);
        // A highlight of power 24 by squaring (cheaper than pow on software renderers).
        float s = max(dot(n, normalize(l + toEye)), 0.0);
        float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
        light += uPointColour[i] * falloff * falloff * (diffuse + s8 * s8 * s8 * 0.5);
    }
#endif
    colour *= light;
#endif
    colour += uEmission;
#ifdef FOGGED
    float thickness = length(vWorld - uEye) * uFog.a;
    colour = mix(colour, uFog.rgb, 1.0 - exp(-thickness * thickness));
#endif
    fragColour = vec4(colour, base.a);
}
)";

// One triangle covering the screen at the far plane, drawn before the meshes without the
// depth test (gl_renderer.cpp says why). The view ray is linear across the screen, so it is
// found at the corners and interpolated.
const char* const kSkyVertex = R"(
uniform vec3 uForward;
uniform vec3 uRight;   // camera right × tan(half the horizontal field of view)
uniform vec3 uUp;      // camera up × tan(half the vertical field of view)
out vec3 vRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    vRay = uForward + uRight * ndc.x + uUp * ndc.y;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec4 uFog;
out vec4 fragColour;
void main() {
    vec3 ray = normalize(vRay);
    vec3 colour = ray.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(ray.y))
                               : mix(uHorizon, uGround, sqrt(min(-ray.y * 4.0, 1.0)));
    if (uFog.a > 0.0) colour = mix(colour, uFog.rgb, 0.6 * (1.0 - min(abs(ray.y) * 3.0, 1.0)));
    fragColour = vec4(colour, 1.0);
}
)";

// Camera-facing squares, one instance each: position and size, colour.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 aPlaceSize;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColour;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vCorner = corner;
    vColour = aColour;
    vec3 world = aPlaceSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * (0.5 * aPlaceSize.w);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColour;
out vec4 fragColour;
void main() {
    float edge = 1.0 - clamp(length(vCorner), 0.0, 1.0);
    fragColour = vec4(vColour.rgb, vColour.a * edge * edge);
}
)";

const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main() {
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

// UI quads in window pixels, y down; uPixels is the drawable size, uScale pixels a unit.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uPixels;
uniform vec2 uScale;
out vec2 vUv;
out vec4 vColour;
void main() {
    vec2 pixel = aPosition * uScale;
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(pixel.x / uPixels.x * 2.0 - 1.0, 1.0 - pixel.y / uPixels.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
out vec4 fragColour;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColour = uAlphaOnly == 1 ? vec4(vColour.rgb, vColour.a * texel.r) : vColour * texel;
}
)";

}  // namespace engine::shaders

/*
 * Holds GLSL ES 3.00 sources for instanced surfaces, a depth-only pass, soft discs and coloured
 * lines, each with a vertex and a fragment stage whose linked variables must agree in name and
 * type. Each text starts right after the opening parenthesis because the version directive must be
 * on a shader's first line. Instance inputs keep their locations across the programs, in the order
 * of the renderer's Instance fields, so one buffer layout can feed them.
 */
#include "engine/render/ShaderSources.h"

namespace engine::shaders {

// The normal correction holds only while the placement's columns are perpendicular: with a scale
// of (2, 1, 1), normal (1, 1, 0) becomes (0.5, 1, 0), and the fragment stage brings it to unit
// length. vShadow is read as texture coordinates and depth from 0 to 1, so uWorldToShadow must
// already include the mapping from clip space. A mesh that uses the edge outline needs its apex at
// index 0.
const char* const kSurfaceVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColorA;
layout(location = 7) in vec4 iColorB;
layout(location = 8) in vec4 iParams;
layout(location = 9) in vec4 iTop;
layout(location = 10) in vec4 iRim;
layout(location = 11) in vec4 iFlash;
layout(location = 12) in vec4 iEdge;
layout(location = 13) in vec4 iGrid;
layout(location = 14) in vec4 iPattern;
uniform mat4 uViewProjection;
uniform mat4 uWorldToShadow;
uniform float uShadowNormalOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vShadow;
out float vFar;
out vec4 vColorA;
out vec4 vColorB;
out vec4 vParams;
out vec4 vTop;
out vec4 vRim;
out vec4 vFlash;
out vec4 vEdge;
out vec4 vGrid;
out vec4 vPattern;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // For a rotation times a scale, dividing by the squared scale gives the inverse transpose.
  mat3 m = mat3(model);
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
  vWorld = world.xyz;
  // Looked up a little off the surface, along its normal, so that it never shadows itself.
  vShadow = uWorldToShadow * vec4(world.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0);
  // A fan's vertex 0 is its apex: 0 there, 1 along the far edge.
  vFar = gl_VertexID == 0 ? 0.0 : 1.0;
  vColorA = iColorA;
  vColorB = iColorB;
  vParams = iParams;
  vTop = iTop;
  vRim = iRim;
  vFlash = iFlash;
  vEdge = iEdge;
  vGrid = iGrid;
  vPattern = iPattern;
  gl_Position = uViewProjection * world;
}
)";

// Colour is layered: bands, pattern, blend towards vColorB, then either flat output or top tint,
// grid, light and rim, with the flash last, so it covers them all but leaves alpha alone.
// vParams.w is both band width and tile size: at 1, coordinate sums from 0 to 1 stay plain and 1
// to 2 are darkened. Points outside the shadow map count as sunlit; with two of four looks lit and
// a strength of 0.6, sunlight falls to 0.7. An edge width of 2 holds full strength to 1.25 points
// and is gone by 2.75.
const char* const kSurfaceFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPosition;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uPointSize;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vShadow;
in float vFar;
in vec4 vColorA;
in vec4 vColorB;
in vec4 vParams;
in vec4 vTop;
in vec4 vRim;
in vec4 vFlash;
in vec4 vEdge;
in vec4 vGrid;
in vec4 vPattern;
out vec4 oColor;
// How much of the sun reaches this point, 0 to 1: four filtered looks a texel apart, each
// itself a blend of four texels, soften the shadow's edge over about four texels.
float SunVisibility() {
  if (uShadowStrength <= 0.0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float t = uShadowTexel;
  float seen = texture(uShadowMap, vec3(p.xy + vec2(-t, -t), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(t, -t), p.z)) +
               texture(uShadowMap, vec3(p.xy + vec2(-t, t), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(t, t), p.z));
  return mix(1.0, seen * 0.25, uShadowStrength);
}
// How far inside a mark of the pattern the point lies: below 0 inside, in repeats.
float MarkDistance(int kind, vec2 p) {
  vec2 f = fract(p) - 0.5;
  vec2 a = abs(f);
  if (kind == 1) return length(f) - 0.22;
  if (kind == 2) {
    float edge = min(min(a.x, 0.5 - a.x), min(a.y, 0.5 - a.y));
    return f.x * f.y > 0.0 ? -edge : edge;
  }
  if (kind == 3) return min(0.5 - a.x, 0.5 - a.y) - 0.09;
  if (kind == 4) return a.y - 0.2;
  if (kind == 5) return abs(fract(p.y + abs(fract(p.x) - 0.5)) - 0.5) - 0.17;
  if (kind == 6) return abs(fract((p.x + p.y) * 0.5) - 0.5) - 0.2;
  if (kind == 7) return min(max(a.x - 0.08, a.y - 0.3), max(a.y - 0.08, a.x - 0.3));
  return 1.0;
}
// The pattern's cover at this point, 0 to 1, softened over about a pixel.
float PatternMark(vec3 n) {
  int kind = int(vPattern.x + 0.5);
  if (kind <= 0) return 0.0;
  vec3 a = abs(n);
  vec2 uv = (a.y >= a.x && a.y >= a.z) ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy);
  vec2 p = uv / max(vPattern.y, 1e-3);
  float pixel = max(length(fwidth(p)), 1e-4);
  return 1.0 - smoothstep(-pixel, pixel, MarkDistance(kind, p));
}
void main() {
  vec3 n = normalize(vNormal);
  vec4 own = vColorA;
  // Light and dark bands of one width each, across the world's diagonal.
  float band = step(0.5, fract((vWorld.x + vWorld.z + vWorld.y) * 0.5 / max(vParams.w, 1e-4)));
  own.rgb *= 1.0 - vParams.y * band;
  float mark = PatternMark(n) * vPattern.z;
  if (vPattern.w > 0.5) {
    own.a *= 1.0 - mark;
  } else {
    vec3 toward = dot(own.rgb, vec3(0.299, 0.587, 0.114)) > 0.45 ? vec3(0.0) : vec3(1.0);
    own.rgb = mix(own.rgb, toward, mark);
  }
  vec4 albedo = mix(own, vColorB, clamp(vParams.x, 0.0, 1.0));
  vec3 shown;
  if (vParams.z > 0.5) {
    shown = albedo.rgb;
    if (vEdge.z > 0.5) {
      // Screen points from the fan's far edge, from how fast vFar changes across the screen.
      float fromEdge = (1.0 - vFar) / max(fwidth(vFar), 1e-6) / uPointSize;
      float edge = 1.0 - smoothstep(vEdge.y - 0.75, vEdge.y + 0.75, fromEdge);
      albedo.a = mix(albedo.a, vEdge.x, edge * step(0.001, vEdge.y));
    }
  } else {
    float up = smoothstep(0.6, 0.9, n.y);
    albedo.rgb = mix(albedo.rgb, vTop.rgb, vTop.a * up);
    if (vGrid.a > 0.0) {
      // Metres to the nearest tile border along X and Z, against a line 3 cm wide that keeps
      // at least a pixel's width far off, fading there so that it never shimmers.
      vec2 along = abs(fract(vWorld.xz / vParams.w + 0.5) - 0.5) * vParams.w;
      vec2 pixel = fwidth(vWorld.xz);
      vec2 half_ = max(vec2(0.015), pixel * 0.5);
      vec2 line = (1.0 - smoothstep(half_, half_ + pixel, along)) * min(vec2(0.015) / half_, vec2(1.0));
      albedo.rgb = mix(albedo.rgb, vGrid.rgb, vGrid.a * up * max(line.x, line.y));
    }
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    float sun = max(dot(n, uToSun), 0.0);
    if (sun > 0.0) sun *= SunVisibility();
    shown = albedo.rgb * (ambient + uSunColor * sun);
    float facing = clamp(dot(n, normalize(uCameraPosition - vWorld)), 0.0, 1.0);
    // Full at the outline and faded out a quarter of a round shape's radius inward, so that a
    // small character keeps a line of light a few pixels wide and its own colour inside it.
    shown += vRim.rgb * (vRim.a * (1.0 - smoothstep(0.0, 0.4, facing * facing)));
  }
  oColor = vec4(mix(shown, vFlash.rgb, vFlash.a), albedo.a);
}
)";

// Places vertices with the same arithmetic as the surface vertex stage, so a shadow matches its
// visible mesh. Location 1 is skipped because depth needs no normal.
const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Depth is written without any output here, but the stage has to exist: OpenGL ES 3.0 will not
// link a program without a fragment shader.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Only the placement's translation and the length of its first column are used, so rotation and
// uneven scaling have no effect. iParams.x picks the plane: 1 turns the quad to the camera, 0 lays
// it flat in XZ. For corners at plus and minus 0.5, the size is the disc's full width.
const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColorA;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vLocal;
out vec4 vColor;
void main() {
  float size = length(iModel0.xyz);
  vec3 centre = iModel3.xyz;
  vec3 facing = uCameraRight * aPosition.x + uCameraUp * aPosition.y;
  vec3 lying = vec3(aPosition.x, 0.0, aPosition.y);
  vec3 world = centre + mix(lying, facing, iParams.x) * size;
  vLocal = aPosition.xy * 2.0;
  vColor = iColorA;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in vec4 vColor;
out vec4 oColor;
void main() {
  float r = length(vLocal);
  float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
  if (a <= 0.002) discard;
  oColor = vec4(vColor.rgb, a);
}
)";

// Points arrive in world space, so there is no placement matrix. Location 1 is a colour here, not
// a normal, so lines need a vertex layout of their own, as in LineVertex.
const char* const kLineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Ends of different colours blend along the line, untouched by lighting.
const char* const kLineFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

}  // namespace engine::shaders

#include "engine/render/ShaderSources.h"

namespace engine::shaders {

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
layout(location = 9) in vec4 iPattern;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColorA;
out vec4 vColorB;
out vec4 vParams;
out vec4 vPattern;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // For a rotation times a scale, dividing by the squared scale gives the inverse transpose.
  mat3 m = mat3(model);
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
  vWorld = world.xyz;
  vColorA = iColorA;
  vColorB = iColorB;
  vParams = iParams;
  vPattern = iPattern;
  gl_Position = uViewProjection * world;
}
)";

const char* const kSurfaceFragment = R"(#version 300 es
precision highp float;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColorA;
in vec4 vColorB;
in vec4 vParams;
in vec4 vPattern;
out vec4 oColor;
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
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  vec3 lit = albedo.rgb * (ambient + uSunColor * max(dot(n, uToSun), 0.0));
  oColor = vec4(mix(lit, albedo.rgb, vParams.z), albedo.a);
}
)";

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

const char* const kLineFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

}  // namespace engine::shaders

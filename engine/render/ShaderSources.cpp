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
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColorA;
out vec4 vColorB;
out vec4 vParams;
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
out vec4 oColor;
void main() {
  vec3 n = normalize(vNormal);
  vec4 own = vColorA;
  // Light and dark bands of one width each, across the world's diagonal.
  float band = step(0.5, fract((vWorld.x + vWorld.z + vWorld.y) * 0.5 / max(vParams.w, 1e-4)));
  own.rgb *= 1.0 - vParams.y * band;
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

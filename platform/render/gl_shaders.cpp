#include "platform/render/gl_shaders.h"

namespace gl_shaders {

std::string Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Meshes and sprites, instanced: each instance brings its model and normal matrices, colour,
// texture transform and flash / emission. Positions are in the left-handed world; the
// camera's projection maps them straight into clip space.
const char* const kSceneVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 iModel0;
in vec4 iModel1;
in vec4 iModel2;
in vec4 iModel3;
in vec3 iNormal0;
in vec3 iNormal1;
in vec3 iNormal2;
in vec4 iColor;
in vec4 iUvTransform;  // xy scale, zw offset of the main texture
in vec4 iParams;       // x flash, y emission
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec2 vMainUv;
out vec3 vWorld;
out vec4 vShadow;
out vec4 vColor;
out vec2 vParams;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUv = aUv;
  vMainUv = aUv * iUvTransform.xy + iUvTransform.zw;
  vWorld = world.xyz;
  vShadow = uShadowMatrix * world;
  vColor = iColor;
  vParams = iParams.xy;
  gl_Position = uViewProj * world;
}
)";

const char* const kBackdrop = R"(
uniform vec3 uHorizon;
uniform vec3 uZenith;
// Horizon colour level and below, toward the zenith colour overhead.
vec3 Backdrop(vec3 dir) {
  return mix(uHorizon, uZenith, sqrt(clamp(dir.y, 0.0, 1.0)));
}
)";

// Lit colour x main texture x "_SecondaryTex" pattern; "_TransTex" blends the pressed look
// (its white) over the creased look (its black); "_Emission" adds the colour as glow; "_Flash"
// moves the result toward white. Light: a hemisphere of ambient (sky above, ground below)
// plus one directional light, softened in the shadow map's shadow; then fog toward the sky.
const char* const kSceneFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec2 vMainUv;
in vec3 vWorld;
in vec4 vShadow;
in vec4 vColor;
in vec2 vParams;
uniform sampler2D uMainTex;
uniform sampler2D uSecondaryTex;
uniform sampler2D uTransTex;
uniform highp sampler2DShadow uShadowMap;
uniform int uLit;
uniform int uHasTrans;
uniform int uShadows;
uniform int uFog;
uniform vec3 uLightDir;    // toward the light
uniform vec3 uLightColor;  // colour x intensity
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uCameraPos;
uniform vec2 uFogRange;    // start, end
out vec4 fragColor;

// A fabric's creases: soft diagonal folds in texture space.
float Creases(vec2 uv) {
  float a = sin(uv.x * 23.0 + uv.y * 9.0 + sin(uv.y * 7.0) * 2.0);
  float b = sin(uv.x * -11.0 + uv.y * 19.0 + sin(uv.x * 5.0) * 1.5);
  return 0.78 + 0.11 * a + 0.11 * b;
}

// Four filtered comparisons, each itself a 2x2 blend: a soft edge about three texels wide.
float Sunlit() {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  vec2 d = uShadowTexel * 0.75;
  float s = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z));
  return s * 0.25;
}

void main() {
  vec4 albedo = vColor * texture(uMainTex, vMainUv);
  vec4 pattern = texture(uSecondaryTex, vUv);
  albedo.rgb = mix(albedo.rgb, albedo.rgb * pattern.rgb, pattern.a);
  if (uHasTrans == 1) {
    float pressed = clamp(texture(uTransTex, vUv).r, 0.0, 1.0);
    albedo.rgb = mix(albedo.rgb * Creases(vUv), albedo.rgb, pressed);
  }
  vec3 rgb = albedo.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uLightDir), 0.0);
    if (uShadows == 1) diffuse *= mix(1.0, Sunlit(), uShadowStrength);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    rgb = albedo.rgb * (ambient + uLightColor * diffuse);
  }
  rgb += albedo.rgb * vParams.y;
  rgb = mix(rgb, vec3(1.0), clamp(vParams.x, 0.0, 1.0));
  if (uFog == 1) {
    vec3 toPoint = vWorld - uCameraPos;
    float f = clamp((length(toPoint) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    rgb = mix(rgb, Backdrop(normalize(toPoint)), f * f * (3.0 - 2.0 * f));
  }
  fragColor = vec4(rgb, albedo.a);
}
)";

// Depth from the light: positions only.
const char* const kShadowVertex = R"(
in vec3 aPosition;
in vec4 iModel0;
in vec4 iModel1;
in vec4 iModel2;
in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

const char* const kShadowFragment = R"(
void main() {}
)";

// One triangle over the whole screen at the far plane; each corner carries its view ray.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 nearP = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 farP = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = farP.xyz / farP.w - nearP.xyz / nearP.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vDir;
out vec4 fragColor;
void main() {
  fragColor = vec4(Backdrop(normalize(vDir)), 1.0);
}
)";

// Overlays: UI quads, text, billboards, lines. One matrix: pixels to clip space, or the
// camera's view-projection.
const char* const kOverlayVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace gl_shaders

#include "platform/render/gl_shaders.h"

namespace gl_shaders {

std::string Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Meshes and sprites, instanced: each instance brings its model and normal matrices, colour,
// texture transform and flash / emission. Positions are in the left-handed world; the
// camera's projection maps them straight into clip space.
// What varies smoothly over a face is worked out here, once per vertex, and interpolated: the
// light (the models are flat-faced, so a face's light is the same at every pixel), the shadow
// map position (the light's view is orthographic, so it interpolates exactly) and the fog's
// terms. A software rasteriser pays for every operation at each of half a million pixels; per
// vertex it is a few thousand.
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
uniform mat4 uShadowMatrix;  // world to shadow map texture coordinates and depth
uniform vec3 uLightDir;      // toward the light
uniform vec3 uLightColor;    // colour x intensity
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec2 uFogRange;      // start, end
#if MAIN_TEX
out vec2 vMainUv;
#endif
#if PATTERN || TRANS
out vec2 vUv;
#endif
#if LIT && SHADOWS
out vec3 vAmbient;
out vec3 vDirect;
out vec3 vShadow;
#elif LIT
out vec3 vLight;
#endif
#if FOG
out vec2 vFog;  // x: 0 at the fog's start, 1 at its end; y: the view ray's height (dir.y)
#endif
flat out vec4 vColor;
flat out vec2 vParams;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
#if MAIN_TEX
  vMainUv = aUv * iUvTransform.xy + iUvTransform.zw;
#endif
#if PATTERN || TRANS
  vUv = aUv;
#endif
#if LIT
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 direct = uLightColor * max(dot(n, uLightDir), 0.0);
#if SHADOWS
  vAmbient = ambient;
  vDirect = direct;
  vShadow = (uShadowMatrix * world).xyz;
#else
  vLight = ambient + direct;
#endif
#endif
#if FOG
  // The fog's distance is along the view, which interpolates exactly over a face however large
  // (the ground is one long quad), where the distance to the eye would not. The ray's height
  // is interpolated before the sky's curve is applied, so a face across the horizon still
  // meets the sky's horizon colour there.
  vec3 toPoint = world.xyz - uCameraPos;
  vFog = vec2((dot(toPoint, uCameraForward) - uFogRange.x) / (uFogRange.y - uFogRange.x),
              toPoint.y / max(length(toPoint), 1e-6));
#endif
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
// Each feature is a compile-time switch (LIT, TRANS, SHADOWS, FOG, and MAIN_TEX and PATTERN
// for the textures a material has): a software rasteriser runs both sides of a branch on a
// uniform, so what a draw does not use must not be in its shader.
const char* const kSceneFragment = R"(
#if MAIN_TEX
in vec2 vMainUv;
#endif
#if PATTERN || TRANS
in vec2 vUv;
#endif
#if LIT && SHADOWS
in vec3 vAmbient;
in vec3 vDirect;
in vec3 vShadow;
#elif LIT
in vec3 vLight;
#endif
#if FOG
in vec2 vFog;
#endif
flat in vec4 vColor;
flat in vec2 vParams;
uniform sampler2D uMainTex;
uniform sampler2D uSecondaryTex;
uniform sampler2D uTransTex;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
out vec4 fragColor;

// A fabric's creases: soft diagonal folds in texture space.
float Creases(vec2 uv) {
  float a = sin(uv.x * 23.0 + uv.y * 9.0 + sin(uv.y * 7.0) * 2.0);
  float b = sin(uv.x * -11.0 + uv.y * 19.0 + sin(uv.x * 5.0) * 1.5);
  return 0.78 + 0.11 * a + 0.11 * b;
}

void main() {
  vec4 albedo = vColor;
#if MAIN_TEX
  albedo *= texture(uMainTex, vMainUv);
#endif
#if PATTERN
  vec4 pattern = texture(uSecondaryTex, vUv);
  albedo.rgb = mix(albedo.rgb, albedo.rgb * pattern.rgb, pattern.a);
#endif
#if TRANS
  float pressed = clamp(texture(uTransTex, vUv).r, 0.0, 1.0);
  albedo.rgb = mix(albedo.rgb * Creases(vUv), albedo.rgb, pressed);
#endif
  vec3 rgb = albedo.rgb;
#if LIT && SHADOWS
  // One filtered comparison (a 2x2 blend): the map's border is never drawn, so a point off
  // the map reads lit without a test.
  float sunlit = 1.0 - uShadowStrength + uShadowStrength * texture(uShadowMap, vShadow);
  rgb *= vAmbient + vDirect * sunlit;
#elif LIT
  rgb *= vLight;
#endif
  rgb += albedo.rgb * vParams.y;
  rgb = mix(rgb, vec3(1.0), clamp(vParams.x, 0.0, 1.0));
#if FOG
  float f = clamp(vFog.x, 0.0, 1.0);
  rgb = mix(rgb, Backdrop(vec3(0.0, vFog.y, 0.0)), f * f * (3.0 - 2.0 * f));
#endif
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
in float aSlot;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
flat out int vSlot;
void main() {
  vUv = aUv;
  vColor = aColor;
  vSlot = int(aSlot + 0.5);
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// SLOTS (1 to 4) is defined in front. Every texture of the batch is looked up at every pixel
// (outside any branch, so the lookups keep their derivatives), and the vertex's slot picks one;
// a batch with one texture pays for one lookup, as a draw of its own would.
const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vSlot;
uniform sampler2D uTexture0, uTexture1, uTexture2, uTexture3;
out vec4 fragColor;
void main() {
  vec4 t0 = texture(uTexture0, vUv);
  vec4 t = vSlot == 0 ? t0 : vec4(1.0);
#if SLOTS > 1
  vec4 t1 = texture(uTexture1, vUv);
  t = vSlot == 1 ? t1 : t;
#endif
#if SLOTS > 2
  vec4 t2 = texture(uTexture2, vUv);
  t = vSlot == 2 ? t2 : t;
#endif
#if SLOTS > 3
  vec4 t3 = texture(uTexture3, vUv);
  t = vSlot == 3 ? t3 : t;
#endif
  fragColor = vColor * t;
}
)";

}  // namespace gl_shaders

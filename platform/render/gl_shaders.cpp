#include "platform/render/gl_shaders.h"

namespace gl_shaders {

std::string Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Meshes and sprites. Positions are in the left-handed world; the camera's projection maps
// them straight into clip space.
const char* const kSceneVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // xy scale, zw offset of the main texture
out vec3 vNormal;
out vec2 vUv;
out vec2 vMainUv;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vMainUv = aUv * uUvTransform.xy + uUvTransform.zw;
  gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// Lit colour x main texture x "_SecondaryTex" pattern; "_TransTex" blends the pressed look
// (its white) over the creased look (its black); "_Emission" adds the colour as glow; "_Flash"
// moves the result toward white.
const char* const kSceneFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec2 vMainUv;
uniform sampler2D uMainTex;
uniform sampler2D uSecondaryTex;
uniform sampler2D uTransTex;
uniform vec4 uColor;
uniform int uLit;
uniform int uHasTrans;
uniform vec3 uLightDir;    // toward the light
uniform vec3 uLightColor;  // colour x intensity
uniform vec3 uAmbient;
uniform float uFlash;
uniform float uEmission;
out vec4 fragColor;

// A fabric's creases: soft diagonal folds in texture space.
float Creases(vec2 uv) {
  float a = sin(uv.x * 23.0 + uv.y * 9.0 + sin(uv.y * 7.0) * 2.0);
  float b = sin(uv.x * -11.0 + uv.y * 19.0 + sin(uv.x * 5.0) * 1.5);
  return 0.78 + 0.11 * a + 0.11 * b;
}

void main() {
  vec4 albedo = uColor * texture(uMainTex, vMainUv);
  vec4 pattern = texture(uSecondaryTex, vUv);
  albedo.rgb = mix(albedo.rgb, albedo.rgb * pattern.rgb, pattern.a);
  if (uHasTrans == 1) {
    float pressed = clamp(texture(uTransTex, vUv).r, 0.0, 1.0);
    albedo.rgb = mix(albedo.rgb * Creases(vUv), albedo.rgb, pressed);
  }
  vec3 rgb = albedo.rgb;
  if (uLit == 1) {
    float diffuse = max(dot(normalize(vNormal), uLightDir), 0.0);
    rgb = albedo.rgb * (uAmbient + uLightColor * diffuse);
  }
  rgb += albedo.rgb * uEmission;
  rgb = mix(rgb, vec3(1.0), clamp(uFlash, 0.0, 1.0));
  fragColor = vec4(rgb, albedo.a);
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

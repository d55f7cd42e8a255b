#include "scene/shadow_mapper.h"

namespace vorn::native {

const char* const depthVertexShader = R"(#version 330
in vec3 vertexPosition;
uniform mat4 lightVP;
uniform mat4 matModel;
out float vDepth;
void main() {
  vec4 world = matModel * vec4(vertexPosition, 1.0);
  vec4 clip = lightVP * world;
  gl_Position = clip;
  vDepth = clip.z / clip.w * 0.5 + 0.5;
}
)";

const char* const depthFragmentShader = R"(#version 330
in float vDepth;
out vec4 finalColor;
void main() {
  finalColor = vec4(vDepth, vDepth, vDepth, 1.0);
}
)";

shadowMapper newShadowMapper() {
  shadowMapper sm;
  sm.rt = LoadRenderTexture(shadowRes, shadowRes);
  SetTextureFilter(sm.rt.texture, TEXTURE_FILTER_BILINEAR);
  sm.depthSh = LoadShaderFromMemory(depthVertexShader, depthFragmentShader);
  sm.locLightVP = GetShaderLocation(sm.depthSh, "lightVP");
  return sm;
}

void shadowMapper::aim(Vector3 target, Vector3 lightDir, float span) {
  // The direction is used as given: the game's light direction is a little shorter than 1,
  // which only moves the eye; the depth range below is measured from the eye.
  const Vector3 eye{target.x + shadowEyeDist * lightDir.x, target.y + shadowEyeDist * lightDir.y,
                    target.z + shadowEyeDist * lightDir.z};
  const Vector3 up{0, 1, 0};
  lightCam = Camera3D{eye, target, up, span, CAMERA_ORTHOGRAPHIC};
  const Matrix view = MatrixLookAt(eye, target, up);
  const double half = static_cast<double>(span) / 2;
  // Near is negative for spans above the eye distance; an orthographic projection allows it.
  const Matrix projection =
      MatrixOrtho(-half, half, -half, half, shadowEyeDist - span, shadowEyeDist + span);
  lightVP = MatrixMultiply(view, projection);
}

void shadowMapper::beginDepthPass() {
  BeginTextureMode(rt);
  ClearBackground(WHITE);
  BeginMode3D(lightCam);
  BeginShaderMode(depthSh);
  SetShaderValueMatrix(depthSh, locLightVP, lightVP);
}

void shadowMapper::endDepthPass() {
  EndShaderMode();
  EndMode3D();
  EndTextureMode();
}

void shadowMapper::unload() {
  UnloadRenderTexture(rt);
  UnloadShader(depthSh);
  rt = {};
  depthSh = {};
  locLightVP = -1;
}

}  // namespace vorn::native

#include <epoxy/gl.h>

#include <string>
#include <utility>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "gl_fixture.h"

namespace {

using gfxtest::windowPixel;

constexpr Color blue{20, 60, 250, 255};
constexpr Color yellow{250, 220, 10, 255};

std::vector<unsigned char> encodePng(int w, int h, const std::vector<Color>& pixels) {
  std::vector<unsigned char> out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<unsigned char>*>(ctx);
        v->insert(v->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
      },
      &out, w, h, 4, pixels.data(), w * 4);
  return out;
}

class Textures : public GlTest {};

TEST_F(Textures, PngFromMemoryKeepsRowZeroAtTheTop) {
  // 3 x 2: top row red, green, blue; bottom row yellow, white, black.
  std::vector<Color> px = {RED, GREEN, blue, yellow, WHITE, BLACK};
  std::vector<unsigned char> png = encodePng(3, 2, px);
  Image image = LoadImageFromMemory(".png", png.data(), int(png.size()));
  ASSERT_NE(image.data, nullptr);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
  const Color* data = static_cast<const Color*>(image.data);
  EXPECT_COLOR_NEAR(data[0], RED);
  EXPECT_COLOR_NEAR(data[5], BLACK);

  Texture2D tex = LoadTextureFromImage(image);
  UnloadImage(image);
  ASSERT_NE(tex.id, 0u);
  EXPECT_COLOR_NEAR(gfxtest::texel(tex, 0, 0), RED);   // row 0 at v = 0
  EXPECT_COLOR_NEAR(gfxtest::texel(tex, 2, 1), BLACK);

  // Drawn whole at 10 px per texel: the top-left texel lands at the top-left corner.
  DrawTextureEx(tex, {20, 10}, 0, 10, WHITE);
  EXPECT_COLOR_NEAR(windowPixel(21, 11), RED);
  EXPECT_COLOR_NEAR(windowPixel(45, 15), blue);
  EXPECT_COLOR_NEAR(windowPixel(25, 25), yellow);
  EXPECT_COLOR_NEAR(windowPixel(48, 28), BLACK);
  EXPECT_COLOR_NEAR(windowPixel(19, 11), BLACK);

  // Source rectangles: a negative height flips vertically, a negative width horizontally;
  // the tint multiplies.
  DrawTexturePro(tex, {0, 0, 3, -2}, {100, 10, 30, 20}, {0, 0}, 0, WHITE);
  EXPECT_COLOR_NEAR(windowPixel(101, 11), yellow);
  EXPECT_COLOR_NEAR(windowPixel(101, 25), RED);
  DrawTexturePro(tex, {0, 0, -3, 2}, {150, 10, 30, 20}, {0, 0}, 0, WHITE);
  EXPECT_COLOR_NEAR(windowPixel(151, 11), blue);
  EXPECT_COLOR_NEAR(windowPixel(178, 11), RED);
  DrawTexturePro(tex, {1, 1, 1, 1}, {200, 10, 10, 10}, {5, 5}, 0, Color{255, 128, 0, 255});
  EXPECT_COLOR_NEAR(windowPixel(196, 6), (Color{255, 128, 0, 255}));  // white texel, tinted
  EXPECT_COLOR_NEAR(windowPixel(206, 11), BLACK);                      // shifted by the origin

  // Garbage is refused; a missing texture draws nothing.
  const unsigned char junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(LoadImageFromMemory(".png", junk, 8).data, nullptr);
  DrawTexturePro(Texture2D{0, 3, 2, 1, 7}, {0, 0, 3, 2}, {250, 10, 30, 20}, {0, 0}, 0, WHITE);
  EXPECT_COLOR_NEAR(windowPixel(260, 15), BLACK);
  UnloadTexture(tex);
}

TEST_F(Textures, RenderTextureOrientation) {
  // Red band along the top of the drawing space, green along the bottom.
  RenderTexture2D rt = LoadRenderTexture(8, 8);
  ASSERT_NE(rt.id, 0u);
  BeginTextureMode(rt);
  ClearBackground(BLACK);
  DrawRectangle(0, 0, 8, 2, RED);
  DrawRectangle(0, 6, 8, 2, GREEN);
  EndTextureMode();
  // The top of the drawing space is in the highest texel rows (v near 1).
  EXPECT_COLOR_NEAR(gfxtest::texel(rt.texture, 3, 7), RED);
  EXPECT_COLOR_NEAR(gfxtest::texel(rt.texture, 3, 0), GREEN);

  BeginDrawing();
  ClearBackground(BLACK);
  // Negative source height: upright. Positive: upside down.
  DrawTexturePro(rt.texture, {0, 0, 8, -8}, {0, 0, 80, 80}, {0, 0}, 0, WHITE);
  DrawTexturePro(rt.texture, {0, 0, 8, 8}, {100, 0, 80, 80}, {0, 0}, 0, WHITE);
  EXPECT_COLOR_NEAR(windowPixel(40, 5), RED);
  EXPECT_COLOR_NEAR(windowPixel(40, 75), GREEN);
  EXPECT_COLOR_NEAR(windowPixel(140, 5), GREEN);
  EXPECT_COLOR_NEAR(windowPixel(140, 75), RED);
  UnloadRenderTexture(rt);
  UnloadRenderTexture(RenderTexture2D{});  // id 0: ignored
  EXPECT_EQ(LoadRenderTexture(0, 10).id, 0u);
}

TEST_F(Textures, SamplingAtClipSpaceUvNeedsNoFlip) {
  // What a camera draws into a target is read back, in the same clip space, at
  // uv = ndc * 0.5 + 0.5: the way the shadow map is sampled.
  const char* vs = R"(#version 330
in vec3 vertexPosition;
uniform mat4 mvp;
out vec2 ndc;
void main() {
  vec4 clip = mvp * vec4(vertexPosition, 1.0);
  ndc = clip.xy / clip.w;
  gl_Position = clip;
}
)";
  const char* fs = R"(#version 330
in vec2 ndc;
uniform sampler2D target;
out vec4 finalColor;
void main() { finalColor = texture(target, ndc * 0.5 + 0.5); }
)";
  Shader shader = LoadShaderFromMemory(vs, fs);
  ASSERT_NE(shader.id, 0u);
  RenderTexture2D rt = LoadRenderTexture(width, height);
  Camera3D cam{{0, 0, 8}, {0, 0, 0}, {0, 1, 0}, 45, CAMERA_PERSPECTIVE};
  BeginTextureMode(rt);
  ClearBackground(BLACK);
  BeginMode3D(cam);
  DrawCubeV({-1.5f, 1, 0}, {1, 1, 1}, RED);  // upper left
  EndMode3D();
  EndTextureMode();

  BeginDrawing();
  ClearBackground(BLACK);
  BeginMode3D(cam);
  BeginShaderMode(shader);
  SetShaderValueTexture(shader, GetShaderLocation(shader, "target"), rt.texture);
  DrawCubeV({0, 0, -1}, {20, 20, 0.1f}, WHITE);  // a wall behind everything
  EndShaderMode();
  EndMode3D();
  Vector2 p = GetWorldToScreen({-1.5f, 1, 0}, cam);
  EXPECT_COLOR_NEAR(windowPixel(int(p.x), int(p.y)), RED);
  Vector2 mirrored = GetWorldToScreen({-1.5f, -1, 0}, cam);
  EXPECT_COLOR_NEAR(windowPixel(int(mirrored.x), int(mirrored.y)), BLACK);
  UnloadRenderTexture(rt);
  UnloadShader(shader);
}

TEST_F(Textures, ScissorClipsInTopLeftCoordinates) {
  BeginScissorMode(10, 20, 30, 40);
  DrawRectangle(0, 0, width, height, RED);
  EndScissorMode();
  EXPECT_COLOR_NEAR(windowPixel(10, 20), RED);
  EXPECT_COLOR_NEAR(windowPixel(39, 59), RED);
  EXPECT_COLOR_NEAR(windowPixel(9, 20), BLACK);
  EXPECT_COLOR_NEAR(windowPixel(10, 60), BLACK);
  BeginScissorMode(100, 100, -5, 10);  // negative width: nothing passes
  DrawRectangle(0, 0, width, height, GREEN);
  EndScissorMode();
  EXPECT_COLOR_NEAR(windowPixel(100, 105), BLACK);
}

TEST_F(Textures, ClearAlsoClearsDepthWithTheMaskOff) {
  Camera3D cam{{0, 0, 8}, {0, 0, 0}, {0, 1, 0}, 45, CAMERA_PERSPECTIVE};
  BeginMode3D(cam);
  DrawCubeV({0, 0, 1}, {2, 2, 2}, RED);  // near: fills the depth buffer in the middle
  EndMode3D();
  rlDisableDepthMask();
  ClearBackground(BLACK);
  rlEnableDepthMask();
  BeginMode3D(cam);
  DrawCubeV({0, 0, -1}, {1, 1, 1}, GREEN);  // farther than the cleared cube was
  EndMode3D();
  EXPECT_COLOR_NEAR(windowPixel(width / 2, height / 2), GREEN);
}

TEST_F(Textures, AlphaBlendAppliesToDestinationAlphaToo) {
  RenderTexture2D rt = LoadRenderTexture(4, 4);
  BeginTextureMode(rt);
  ClearBackground(Color{0, 0, 255, 255});
  DrawRectangle(0, 0, 4, 4, Color{255, 0, 0, 128});
  EndTextureMode();
  // One blend function for colour and alpha: a = 0.5 * 0.5 + 1 * 0.5.
  EXPECT_COLOR_NEAR(gfxtest::texel(rt.texture, 1, 1), (Color{128, 0, 127, 191}));
  UnloadRenderTexture(rt);
}

class Shaders : public GlTest {};

TEST_F(Shaders, FailedShaderGetsIdZeroAndDrawsAsDefault) {
  testing::internal::CaptureStderr();
  Shader bad = LoadShaderFromMemory(nullptr, "#version 330\nthis does not compile");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(bad.id, 0u);
  ASSERT_NE(bad.locs, nullptr);
  for (int i = 0; i < MAX_SHADER_LOCATIONS; i++) EXPECT_EQ(bad.locs[i], -1);
  EXPECT_NE(log.find("compile"), std::string::npos);
  BeginShaderMode(bad);
  DrawRectangle(0, 0, 10, 10, RED);
  EndShaderMode();
  EXPECT_COLOR_NEAR(windowPixel(5, 5), RED);
  EXPECT_EQ(GetShaderLocation(bad, "anything"), -1);
  SetShaderValue(bad, 0, "x", SHADER_UNIFORM_INT);  // harmless
  UnloadShader(bad);
}

TEST_F(Shaders, LocationsUniformsAndSharedTable) {
  const char* fs = R"(#version 330
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
uniform vec3 tints[2];
uniform float gain;
uniform int pick;
out vec4 finalColor;
void main() { finalColor = vec4(tints[pick] * gain, 1.0) * fragColor; }
)";
  Shader s = LoadShaderFromMemory(nullptr, fs);
  ASSERT_NE(s.id, 0u);
  EXPECT_GE(s.locs[SHADER_LOC_MATRIX_MVP], 0);
  EXPECT_GE(s.locs[SHADER_LOC_VERTEX_POSITION], 0);
  EXPECT_EQ(s.locs[SHADER_LOC_MATRIX_MODEL], -1);
  int tints = GetShaderLocation(s, "tints");
  EXPECT_GE(tints, 0);
  EXPECT_EQ(GetShaderLocation(s, "tints[0]"), tints);
  EXPECT_EQ(GetShaderLocation(s, "missing"), -1);

  Shader copy = s;
  copy.locs[16] = 1234;
  EXPECT_EQ(s.locs[16], 1234) << "every copy shares the table";
  copy.locs[16] = -1;

  const float values[6] = {1, 0, 0, 0, 0.5f, 1};
  const float gain = 0.8f;
  const int pick = 1;
  SetShaderValueV(s, tints, values, SHADER_UNIFORM_VEC3, 2);
  SetShaderValue(s, GetShaderLocation(s, "gain"), &gain, SHADER_UNIFORM_FLOAT);
  SetShaderValue(s, GetShaderLocation(s, "pick"), &pick, SHADER_UNIFORM_INT);
  BeginShaderMode(s);
  DrawRectangle(0, 0, 10, 10, WHITE);
  EndShaderMode();
  EXPECT_COLOR_NEAR(windowPixel(5, 5), (Color{0, 102, 204, 255}));

  // Setting a value on the batch's shader draws what was submitted before with the old value.
  BeginShaderMode(s);
  DrawRectangle(20, 0, 10, 10, WHITE);
  const int first = 0;
  SetShaderValue(s, GetShaderLocation(s, "pick"), &first, SHADER_UNIFORM_INT);
  DrawRectangle(40, 0, 10, 10, WHITE);
  EndShaderMode();
  EXPECT_COLOR_NEAR(windowPixel(25, 5), (Color{0, 102, 204, 255}));
  EXPECT_COLOR_NEAR(windowPixel(45, 5), (Color{204, 0, 0, 255}));
  UnloadShader(s);
}

// A matrix reaches GLSL column by column: element (row 1, column 0) is m1.
TEST_F(Shaders, MatrixUniformsGoUpUntransposed) {
  const char* fs = R"(#version 330
uniform mat4 lightVP;
out vec4 finalColor;
void main() { finalColor = vec4((lightVP * vec4(1.0, 0.0, 0.0, 0.0)).rgb, 1.0); }
)";
  Shader s = LoadShaderFromMemory(nullptr, fs);
  ASSERT_NE(s.id, 0u);
  Matrix m{};
  m.m1 = 1;     // row 1, column 0: green from the first column
  m.m4 = 0.5f;  // row 0, column 1: would be read instead if the upload were transposed
  m.m15 = 1;
  BeginShaderMode(s);
  SetShaderValueMatrix(s, GetShaderLocation(s, "lightVP"), m);
  DrawRectangle(0, 0, 10, 10, WHITE);
  EndShaderMode();
  EXPECT_COLOR_NEAR(windowPixel(5, 5), (Color{0, 255, 0, 255}));
  UnloadShader(s);
}

// A variant built without some of its source's code follows the values set on the source:
// those set before the mirror began and every later one, arrays and matrices included.
TEST_F(Shaders, AMirrorFollowsTheValuesSetOnItsSource) {
  const std::string body = R"(
uniform vec3 tints[2];
uniform float gain;
uniform mat4 lightVP;
uniform float extra;
out vec4 finalColor;
void main() {
  vec3 c = (lightVP * vec4(tints[1] * gain, 0.0)).rgb;
#ifndef VARIANT
  c += vec3(extra);
#endif
  finalColor = vec4(c, 1.0);
}
)";
  Shader from = LoadShaderFromMemory(nullptr, ("#version 330\n" + body).c_str());
  Shader to = LoadShaderFromMemory(nullptr, ("#version 330\n#define VARIANT\n" + body).c_str());
  ASSERT_NE(from.id, 0u);
  ASSERT_NE(to.id, 0u);
  const float gain = 0.8f;
  SetShaderValue(from, GetShaderLocation(from, "gain"), &gain, SHADER_UNIFORM_FLOAT);
  MirrorShaderUniforms(from, to);

  const float tints[6] = {1, 0, 0, 0, 0.5f, 1};
  SetShaderValueV(from, GetShaderLocation(from, "tints"), tints, SHADER_UNIFORM_VEC3, 2);
  Matrix halfBlue{};
  halfBlue.m0 = halfBlue.m5 = halfBlue.m15 = 1;
  halfBlue.m10 = 0.5f;
  SetShaderValueMatrix(from, GetShaderLocation(from, "lightVP"), halfBlue);
  const float extra = 1;  // the variant has no such uniform
  SetShaderValue(from, GetShaderLocation(from, "extra"), &extra, SHADER_UNIFORM_FLOAT);
  BeginShaderMode(to);
  DrawRectangle(0, 0, 10, 10, WHITE);
  EndShaderMode();
  EXPECT_COLOR_NEAR(windowPixel(5, 5), (Color{0, 102, 102, 255}));

  UnloadShader(to);
  UnloadShader(from);
}

}  // namespace

namespace {

// The RGBA floats of a texture, row 0 first.
std::vector<float> texelFloats(unsigned int id, int w, int h) {
  std::vector<float> out(size_t(w) * size_t(h) * 4);
  glBindTexture(GL_TEXTURE_2D, id);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, out.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return out;
}

}  // namespace

TEST_F(Textures, AFramebufferOfTwoFloatLayersAndADepthTextureKeepsWhatIsDrawn) {
  // Two outputs into two layers, values out of 0..1 included, with blending off; then a
  // second pass reads the depth texture back.
  const char* vs = R"(#version 330
in vec3 vertexPosition;
uniform mat4 mvp;
void main() { gl_Position = mvp * vec4(vertexPosition, 1.0); }
)";
  const char* fs = R"(#version 330
layout(location = 0) out vec4 first;
layout(location = 1) out vec4 second;
void main() {
  first = vec4(0.25, 1.5, -2.0, 0.5);
  second = vec4(123.456, -7.0, 0.001, 9.5);
}
)";
  Shader shader = LoadShaderFromMemory(vs, fs);
  ASSERT_NE(shader.id, 0u);
  constexpr int w = 16, h = 8;
  const unsigned int fbo = rlLoadFramebuffer();
  const unsigned int half = rlLoadTexture(nullptr, w, h, PIXELFORMAT_UNCOMPRESSED_R16G16B16A16, 1);
  const unsigned int full = rlLoadTexture(nullptr, w, h, PIXELFORMAT_UNCOMPRESSED_R32G32B32A32, 1);
  const unsigned int depth = rlLoadTextureDepth(w, h, false);
  ASSERT_NE(fbo, 0u);
  ASSERT_NE(half, 0u);
  ASSERT_NE(full, 0u);
  ASSERT_NE(depth, 0u);
  EXPECT_FALSE(rlFramebufferComplete(fbo)) << "nothing attached yet";
  rlFramebufferAttach(fbo, half, RL_ATTACHMENT_COLOR_CHANNEL0, RL_ATTACHMENT_TEXTURE2D, 0);
  rlFramebufferAttach(fbo, full, RL_ATTACHMENT_COLOR_CHANNEL1, RL_ATTACHMENT_TEXTURE2D, 0);
  rlFramebufferAttach(fbo, depth, RL_ATTACHMENT_DEPTH, RL_ATTACHMENT_TEXTURE2D, 0);
  ASSERT_TRUE(rlFramebufferComplete(fbo));
  EXPECT_EQ(rlLoadTexture(nullptr, w, h, PIXELFORMAT_UNCOMPRESSED_R8G8B8, 1), 0u);

  RenderTexture2D rt{fbo, {half, w, h, 1, PIXELFORMAT_UNCOMPRESSED_R16G16B16A16},
                     {depth, w, h, 1, 0}};
  Camera3D cam{{0, 0, 4}, {0, 0, 0}, {0, 1, 0}, 2, CAMERA_ORTHOGRAPHIC};
  BeginTextureMode(rt);
  rlActiveDrawBuffers(2);
  ClearBackground(BLANK);
  BeginMode3D(cam);
  rlDisableColorBlend();
  BeginShaderMode(shader);
  DrawCubeV({-1, 0, 0}, {2, 4, 1}, WHITE);  // the left half, its front at z = 0.5
  EndShaderMode();
  rlEnableColorBlend();
  EndMode3D();
  EndTextureMode();

  const std::vector<float> a = texelFloats(half, w, h), b = texelFloats(full, w, h);
  const size_t left = (size_t(h / 2) * w + 2) * 4, right = (size_t(h / 2) * w + w - 3) * 4;
  const float wantA[4] = {0.25f, 1.5f, -2.0f, 0.5f}, wantB[4] = {123.456f, -7.0f, 0.001f, 9.5f};
  for (size_t k = 0; k < 4; k++) {
    EXPECT_NEAR(a[left + k], wantA[k], 1e-3) << k;
    EXPECT_FLOAT_EQ(b[left + k], wantB[k]) << k;
    EXPECT_EQ(a[right + k], 0.0f) << "cleared " << k;
    EXPECT_EQ(b[right + k], 0.0f) << "cleared " << k;
  }

  // The depth texture holds the cube's front where it was drawn and the far plane elsewhere.
  std::vector<float> d(size_t(w) * h);
  glBindTexture(GL_TEXTURE_2D, depth);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, d.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_LT(d[size_t(h / 2) * w + 2], 1.0f);
  EXPECT_GT(d[size_t(h / 2) * w + 2], 0.0f);
  EXPECT_EQ(d[size_t(h / 2) * w + w - 3], 1.0f);

  rlUnloadFramebuffer(fbo);
  for (unsigned int id : {half, full, depth}) rlUnloadTexture(id);
  UnloadShader(shader);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Textures, ABlitCopiesTheWindowIntoAFramebufferAndBackPixelForPixel) {
  // A picture with a soft edge, kept in a colour-only framebuffer of the window's size.
  DrawRectangle(0, 0, width / 2, height / 4, RED);
  DrawRectangleGradientH(0, height / 2, width, height / 2, Color{0, 0, 255, 255},
                         Color{255, 255, 255, 90});
  const gfxtest::Picture drawn = gfxtest::windowPicture();
  const unsigned int fbo = rlLoadFramebuffer();
  const unsigned int tex =
      rlLoadTexture(nullptr, width, height, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 1);
  rlFramebufferAttach(fbo, tex, RL_ATTACHMENT_COLOR_CHANNEL0, RL_ATTACHMENT_TEXTURE2D, 0);
  ASSERT_TRUE(rlFramebufferComplete(fbo));
  rlBindFramebuffer(RL_READ_FRAMEBUFFER, 0);
  rlBindFramebuffer(RL_DRAW_FRAMEBUFFER, fbo);
  rlBlitFramebuffer(0, 0, width, height, 0, 0, width, height, RL_COLOR_BUFFER_BIT);
  rlBindFramebuffer(RL_DRAW_FRAMEBUFFER, 0);

  // Something else in the window; then the kept picture back over it, with no blending.
  ClearBackground(GREEN);
  DrawRectangle(10, 10, 50, 50, Color{0, 0, 0, 128});
  rlBindFramebuffer(RL_READ_FRAMEBUFFER, fbo);
  rlBlitFramebuffer(0, 0, width, height, 0, 0, width, height, RL_COLOR_BUFFER_BIT);
  rlBindFramebuffer(RL_READ_FRAMEBUFFER, 0);
  const gfxtest::Picture back = gfxtest::windowPicture();
  ASSERT_EQ(back.pixels.size(), drawn.pixels.size());
  size_t differing = 0;
  for (size_t i = 0; i < drawn.pixels.size(); i++) {
    const Color a = drawn.pixels[i], b = back.pixels[i];
    if (a.r != b.r || a.g != b.g || a.b != b.b) differing++;
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_COLOR_NEAR(windowPixel(5, 5), RED);  // upright: the red is still at the top

  // Drawing goes on into the window.
  DrawRectangle(200, 10, 20, 20, WHITE);
  EXPECT_COLOR_NEAR(windowPixel(210, 20), WHITE);
  rlUnloadFramebuffer(fbo);
  rlUnloadTexture(tex);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Textures, AOneChannelTargetKeepsRedAndSamplesAsGrey) {
  // Drawn into with a colour whose channels differ, the target keeps the red; a textured quad
  // drawn from it shows that red as grey, opaque, over the window.
  constexpr int side = 8;
  const unsigned int fbo = rlLoadFramebuffer();
  const unsigned int grey = rlLoadTexture(nullptr, side, side, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, 1);
  ASSERT_NE(grey, 0u);
  rlFramebufferAttach(fbo, grey, RL_ATTACHMENT_COLOR_CHANNEL0, RL_ATTACHMENT_TEXTURE2D, 0);
  ASSERT_TRUE(rlFramebufferComplete(fbo));
  const RenderTexture2D rt{fbo, {grey, side, side, 1, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE}, {}};
  BeginTextureMode(rt);
  ClearBackground({200, 10, 20, 255});
  DrawRectangle(0, 0, side / 2, side, {60, 250, 130, 255});
  EndTextureMode();

  const std::vector<Color> texels = gfxtest::textureTexels(rt.texture);
  EXPECT_TRUE(gfxtest::near(texels[size_t(side / 2) * side + 1], {60, 60, 60, 255}, 1));
  EXPECT_TRUE(gfxtest::near(texels[size_t(side / 2) * side + side - 2], {200, 200, 200, 255}, 1));

  BeginDrawing();
  ClearBackground(BLACK);
  DrawTextureEx(rt.texture, {0, 0}, 0, 1, WHITE);
  EndDrawing();
  // A texture's row 0 is its v = 0, drawn at the top: the left half is the rectangle's.
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(1, 1), {60, 60, 60, 255}, 1));
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(side - 2, 1), {200, 200, 200, 255}, 1));

  rlUnloadFramebuffer(fbo);
  rlUnloadTexture(grey);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A size of nothing gives no texture or depth buffer at all (id 0, which callers take as the
// platform's refusal), never an empty one.
TEST_F(Textures, EmptySizesGiveNoTextureOrDepthBuffer) {
  for (auto [w, h] : {std::pair{0, 16}, {16, 0}, {-1, 16}, {16, -1}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    EXPECT_EQ(rlLoadTexture(nullptr, w, h, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 1), 0u);
    EXPECT_EQ(rlLoadTextureDepth(w, h, false), 0u);
    EXPECT_EQ(rlLoadTextureDepth(w, h, true), 0u);
    EXPECT_EQ(rlLoadDepthRenderbuffer16(w, h), 0u);
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Textures, AFramebufferCopiedIntoTheWindowBringsItsColourAndDepthEverywhere) {
  // A target of the window's size holds a red square in front (z = 0.5) on the left half and
  // its clear colour and far depth on the right. Copied into the window under a scissor that
  // leaves most of it out, then a green wall at z = 0 drawn over everything: the wall shows
  // only where the copied depth is far.
  const unsigned int fbo = rlLoadFramebuffer();
  const unsigned int colour = rlLoadTexture(nullptr, width, height, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 1);
  const unsigned int depth = rlLoadTextureDepth(width, height, false);
  rlFramebufferAttach(fbo, colour, RL_ATTACHMENT_COLOR_CHANNEL0, RL_ATTACHMENT_TEXTURE2D, 0);
  rlFramebufferAttach(fbo, depth, RL_ATTACHMENT_DEPTH, RL_ATTACHMENT_TEXTURE2D, 0);
  ASSERT_TRUE(rlFramebufferComplete(fbo));
  const RenderTexture2D rt{fbo, {colour, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8},
                           {depth, width, height, 1, 0}};
  const Camera3D cam{{0, 0, 4}, {0, 0, 0}, {0, 1, 0}, 2, CAMERA_ORTHOGRAPHIC};
  BeginTextureMode(rt);
  ClearBackground({0, 0, 255, 255});
  BeginMode3D(cam);
  DrawCubeV({-2, 0, 0}, {4, 4, 1}, RED);
  EndMode3D();
  EndTextureMode();

  BeginDrawing();
  ClearBackground(BLACK);
  BeginMode3D(cam);
  rlEnableScissorTest();
  rlScissor(0, 0, 4, 4);
  EXPECT_TRUE(rlCopyFramebuffer(fbo, width, height, true, true));
  rlDisableScissorTest();
  DrawCubeV({0, 0, -0.5f}, {8, 8, 1}, GREEN);
  EndMode3D();
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(20, height / 2), RED, 1)) << "copied in front";
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(width - 20, height / 2), GREEN, 1))
      << "the wall over the far depth";
  EndDrawing();

  EXPECT_FALSE(rlCopyFramebuffer(0, width, height, true, false)) << "no framebuffer to copy";
  rlUnloadFramebuffer(fbo);
  rlUnloadTexture(colour);
  rlUnloadTexture(depth);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Textures, TheScissorTestKeepsDrawsInsideItsRectangleFromTheBottomLeft) {
  BeginDrawing();
  ClearBackground(BLACK);
  rlEnableScissorTest();
  rlScissor(10, 20, 30, 40);  // x 10..39, y 20..59 from the bottom
  DrawRectangle(0, 0, width, height, WHITE);
  rlDisableScissorTest();
  DrawRectangle(0, 0, 1, 1, WHITE);
  const int top = height - 60;  // the rectangle's top row, counted from the top
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(10, top), WHITE, 0));
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(39, height - 21), WHITE, 0));
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(9, top + 5), BLACK, 0));
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(40, top + 5), BLACK, 0));
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(15, top - 1), BLACK, 0));
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(15, height - 20), BLACK, 0));
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(0, 0), WHITE, 0)) << "off again";
  EndDrawing();
}

// What waits in the batch when the rectangle moves keeps the rectangle it was drawn under.
TEST_F(Textures, AMovedScissorRectangleClipsOnlyWhatIsDrawnAfterIt) {
  BeginDrawing();
  ClearBackground(BLACK);
  rlEnableScissorTest();
  rlScissor(10, 20, 30, 40);
  DrawRectangle(0, 0, width, height, WHITE);
  rlScissor(100, 20, 30, 40);
  DrawRectangle(0, 0, width, height, RED);
  rlDisableScissorTest();
  const int row = height - 30;  // inside both rectangles' rows
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(15, row), WHITE, 0));
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(105, row), RED, 0));
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(60, row), BLACK, 0));
  EndDrawing();
}

// The wall-texture parameter file, the depth bands, and the environment shader on screen:
// its uniforms, the depth colours of built walls and floors, lava's own light, torch slots,
// the shadow map and translucent faded walls.
#include "scene/env_shader.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "file_faults.h"
#include "gfx_testing.h"
#include "models/catalogue.h"
#include "temp_home.h"

namespace vorn::native {
namespace {

using testing::readFile;

constexpr TexParams shipped{6, 22, 2.1499994f, 3, 0.76f, 1.54f, 0.2f, 0.09f, 0.020000003f, 0.4f};

TEST(TexParamsTest, ShippedFileReadsOverTheDefaults) {
  EXPECT_EQ(loadTexParams(), shipped);
  // Written back, the shipped parameters give the embedded file byte for byte.
  auto bytes = models::TextureJSON();
  ASSERT_TRUE(bytes.Ok()) << bytes.Message();
  EXPECT_EQ(encodeTexParams(loadTexParams()), std::string(*bytes));
}

TEST(TexParamsTest, ReadingKeepsDefaultsForWhatIsMissingOrWrong) {
  TexParams onlyPosterize = DefaultTexParams();
  onlyPosterize.Posterize = 5;
  TexParams mixed = DefaultTexParams();
  mixed.Mortar = 0.5f;
  mixed.NoiseFreq2 = 9;
  struct Case {
    const char* name;
    const char* text;
    TexParams want;
  } cases[] = {
      {"only posterize", R"({"posterize": 5})", onlyPosterize},
      {"not JSON", R"({"posterize": 5,)", DefaultTexParams()},
      {"not an object", "[1, 2, 3]", DefaultTexParams()},
      {"empty", "", DefaultTexParams()},
      // A value of the wrong type is skipped; the other keys still apply, unknown keys are
      // ignored, names match in any case and the last repeat wins.
      {"mixed",
       R"({"noiseFreq": "6", "MORTAR": 0.5, "extra": 1, "noiseFreq2": 1, "noisefreq2": 9})", mixed},
  };
  for (const Case& c : cases) EXPECT_EQ(texParamsFromJSON(c.text), c.want) << c.name;
}

TEST(TexParamsTest, EncodingIsTheFileLayout) {
  EXPECT_EQ(encodeTexParams(DefaultTexParams()),
            "{\n"
            "  \"noiseFreq\": 6,\n"
            "  \"noiseFreq2\": 22,\n"
            "  \"grainContrast\": 1.5,\n"
            "  \"posterize\": 3,\n"
            "  \"wallDark\": 0.72,\n"
            "  \"wallLite\": 1.5,\n"
            "  \"blockVary\": 0.2,\n"
            "  \"hueJitter\": 0.12,\n"
            "  \"mortar\": 0.035,\n"
            "  \"mortarDark\": 0.4\n"
            "}\n");
  // Every value survives a round trip exactly, the odd floats of tuning included.
  TexParams odd = shipped;
  odd.WallLite = 1.0f / 3.0f;
  odd.HueJitter = 1e-7f;
  EXPECT_EQ(texParamsFromJSON(encodeTexParams(odd)), odd);
}

TEST(TexParamsTest, UniformsAreNamedAfterTheFields) {
  std::map<std::string, float> want = {
      {"tpNoiseFreq", 6},     {"tpNoiseFreq2", 22},   {"tpGrainContrast", 2.1499994f},
      {"tpPosterize", 3},     {"tpWallDark", 0.76f},  {"tpWallLite", 1.54f},
      {"tpBlockVary", 0.2f},  {"tpHueJitter", 0.09f}, {"tpMortar", 0.020000003f},
      {"tpMortarDark", 0.4f},
  };
  EXPECT_EQ(shipped.uniforms(), want);
}

// Runs the body in a fresh working directory and goes back afterwards.
class InTempDir {
 public:
  InTempDir() : old_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-tex-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    dir_ = ::mkdtemp(buf.data());
    std::filesystem::current_path(dir_);
  }
  ~InTempDir() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path old_, dir_;
};

TEST(TexParamsTest, SaveWritesTheSourceFile) {
  InTempDir tmp;
  TexParams p = shipped;
  // Without the source tree's folder the write fails, silently.
  p.Save();
  EXPECT_FALSE(std::filesystem::exists(texParamsPath));

  std::filesystem::create_directories("internal/models/data");
  {
    std::ofstream old(texParamsPath);
    old << "{\"posterize\": 99, \"much\": \"longer than the new file will be\"}\n";
  }
  p.Posterize = 4;
  p.Save();
  EXPECT_EQ(readFile(texParamsPath), encodeTexParams(p));
  EXPECT_EQ(texParamsFromJSON(readFile(texParamsPath)), p);
  struct stat st {};
  ASSERT_EQ(::stat(texParamsPath, &st), 0);
  EXPECT_EQ(st.st_mode & 0777 & ~0644u, 0u);

  // A write that fails part-way leaves the last tuned file whole (written in place, it was
  // left cut short).
  const std::string tuned = readFile(texParamsPath);
  p.Posterize = 5;
  {
    codec::testing::ArmedFault armed(codec::testing::FaultShortThenFail);
    p.Save();
  }
  EXPECT_EQ(readFile(texParamsPath), tuned);

  // A FIFO in place of the file is not replaced.
  std::filesystem::remove(texParamsPath);
  ASSERT_EQ(::mkfifo(texParamsPath, 0600), 0);
  p.Save();
  EXPECT_EQ(std::filesystem::symlink_status(texParamsPath).type(),
            std::filesystem::file_type::fifo);
}

TEST(DepthBandTest, BandsAndCracksByDepth) {
  struct Case {
    int64_t depth;
    int r, g, b;
    float crack;
  } cases[] = {
      {1, 90, 97, 114, 0.18f}, {3, 90, 97, 114, 0.30f}, {4, 110, 90, 68, 0.36f},
      {6, 110, 90, 68, 0.48f}, {7, 92, 70, 54, 0.54f},  {10, 92, 70, 54, 0.72f},
      {11, 74, 48, 38, 0.78f}, {13, 74, 48, 38, 0.90f}, {15, 74, 48, 38, 1.0f},
      {40, 74, 48, 38, 1.0f},
  };
  for (const Case& c : cases) {
    bandColors b = depthBand(c.depth);
    EXPECT_FLOAT_EQ(b.wall.x, c.r / 255.0f) << c.depth;
    EXPECT_FLOAT_EQ(b.wall.y, c.g / 255.0f) << c.depth;
    EXPECT_FLOAT_EQ(b.wall.z, c.b / 255.0f) << c.depth;
    EXPECT_FLOAT_EQ(b.floor.x, c.r / 255.0f * 0.28f) << c.depth;
    EXPECT_FLOAT_EQ(b.floor.y, c.g / 255.0f * 0.28f) << c.depth;
    EXPECT_FLOAT_EQ(b.floor.z, c.b / 255.0f * 0.26f) << c.depth;
    EXPECT_NEAR(crackDensityOf(c.depth), c.crack, 1e-6) << c.depth;
  }
}

// A window with the environment shader, an overhead orthographic camera (60 pixels per
// world unit) and light straight down, so the top face of a cube is lit fully.
class EnvGlTest : public ::testing::Test {
 protected:
  static constexpr int width = 320;
  static constexpr int height = 240;
  static constexpr Color backdrop{0, 0, 90, 255};

  envShader env;
  Camera3D cam{{0, 10, 0}, {0, 0, 0}, {0, 0, -1}, 4, CAMERA_ORTHOGRAPHIC};
  bool drawing = false;

  void SetUp() override {
    gfxtest::useVirtualClock();
    gfxtest::useScriptedInput();
    InitWindow(width, height, "env test");
    ASSERT_EQ(GetScreenWidth(), width) << "no window: these tests need a display";
    env = loadEnvShader();
    ASSERT_NE(env.sh.id, 0u) << "the environment shader did not build";
    setVec3("lightDir", {0, 1, 0});
  }
  void TearDown() override {
    if (drawing) EndDrawing();
    env.unload();
    CloseWindow();
    gfxtest::restoreDefaults();
  }

  void setFloat(const char* name, float v) {
    SetShaderValue(env.sh, GetShaderLocation(env.sh, name), &v, SHADER_UNIFORM_FLOAT);
  }
  void setVec3(const char* name, Vector3 v) {
    float a[3] = {v.x, v.y, v.z};
    SetShaderValue(env.sh, GetShaderLocation(env.sh, name), a, SHADER_UNIFORM_VEC3);
  }

  void begin(Color bg = backdrop) {
    BeginDrawing();
    ClearBackground(bg);
    BeginMode3D(cam);
    drawing = true;
  }
  void end() { EndMode3D(); }
  void finish() {
    EndDrawing();
    drawing = false;
  }
  // One cube of material m.
  void drawCube(int m, Vector3 pos, Vector3 size, Color tint) {
    env.begin();
    env.setMat(m);
    env.cube(pos, size, tint);
    env.end();
  }
  Color at(Vector3 w) {
    Vector2 s = GetWorldToScreen(w, cam);
    return gfxtest::windowPixel(int(std::floor(s.x)), int(std::floor(s.y)));
  }
};

::testing::AssertionResult colorNear(Color a, Color e, int tol = 3) {
  if (std::abs(a.r - e.r) <= tol && std::abs(a.g - e.g) <= tol && std::abs(a.b - e.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << int(a.r) << "," << int(a.g) << "," << int(a.b) << "), expected (" << int(e.r)
         << "," << int(e.g) << "," << int(e.b) << ")";
}

// The stone's final colour for a base colour c: the saturation push and the warm tint.
Vector3 warmed(Vector3 c, float saturation) {
  float lum = 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
  auto s = [&](float v) { return std::max(0.0f, lum + (v - lum) * saturation); };
  return {s(c.x) * 1.03f, s(c.y), s(c.z) * 0.9f};
}
Vector3 scaled(Vector3 c, float k) { return {c.x * k, c.y * k, c.z * k}; }
Color bytes(Vector3 c) {
  auto b = [](float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return {b(c.x), b(c.y), b(c.z), 255};
}

TEST_F(EnvGlTest, EveryUniformIsFound) {
  for (int32_t loc : {env.locLight, env.locAmb, env.locType, env.locTime, env.locWall, env.locFloor,
                      env.locCrack, env.locCave, env.locLightVP, env.locShadowMap, env.locShadowsOn,
                      env.locRetro, env.locToon, env.locKeyLight, env.locTorchCount,
                      env.locTorchPos, env.locTorchFlick, env.locTorchRadius}) {
    EXPECT_GE(loc, 0);
  }
  ASSERT_EQ(env.locTex.size(), 10u);
  for (const auto& [name, loc] : env.locTex) EXPECT_GE(loc, 0) << name;
  EXPECT_EQ(env.shadowTex.id, 0u);
}

// With the grain flattened (dark and lite factors 1, no block variation or jitter, no
// cracks), the middle of a built wall's top face is its depth's band colour, pushed in
// saturation and warmed.
TEST_F(EnvGlTest, BuiltWallTopShowsTheDepthBand) {
  TexParams p = DefaultTexParams();
  p.WallDark = 1;
  p.WallLite = 1;
  p.BlockVary = 0;
  p.HueJitter = 0;
  env.setTexParams(p);
  // Zoomed in on the middle of cell (0, 0), so the faint relief of the block face stays
  // below a level.
  cam = {{0.5f, 10, 0.5f}, {0.5f, 0, 0.5f}, {0, 0, -1}, 1, CAMERA_ORTHOGRAPHIC};
  for (int64_t depth : {1, 5, 8, 12}) {
    env.setDepth(depth);
    setFloat("crackDensity", 0);
    begin();
    drawCube(envWall, {0.5f, 0.55f, 0.5f}, {1, 1.1f, 1}, {255, 128, 255, 255});
    end();
    Color want = bytes(warmed(depthBand(depth).wall, 1.5f));
    EXPECT_TRUE(colorNear(at({0.5f, 1.1f, 0.5f}), want)) << depth;
    // The block's corner lies in the mortar, at the groove's darkness.
    Color groove = bytes(scaled(warmed(depthBand(depth).wall, 1.5f), p.MortarDark));
    EXPECT_TRUE(colorNear(at({0.001f, 1.1f, 0.001f}), groove)) << depth;
    finish();
  }
}

// A floor with flat grain (no contrast) is its band colour times the flagstone's brightness:
// every pixel of the slab lies on one line through black, whose direction the depth gives.
TEST_F(EnvGlTest, FloorTakesTheDepthFloorColour) {
  TexParams p = DefaultTexParams();
  p.GrainContrast = 0;
  env.setTexParams(p);
  for (int64_t depth : {2, 12}) {
    env.setDepth(depth);
    begin();
    drawCube(envFloor, {0.5f, 0.06f, 0.5f}, {1, 0.12f, 1}, {255, 77, 0, 255});
    end();
    Vector3 dir = warmed(depthBand(depth).floor, 1.5f);
    float len2 = dir.x * dir.x + dir.y * dir.y + dir.z * dir.z;
    int lit = 0;
    for (float z : {0.2f, 0.4f, 0.6f, 0.8f}) {
      for (float x : {0.2f, 0.4f, 0.6f, 0.8f}) {
        Color c = at({x, 0.12f, z});
        float k = (c.r * dir.x + c.g * dir.y + c.b * dir.z) / 255.0f / len2;
        EXPECT_TRUE(colorNear(c, bytes({dir.x * k, dir.y * k, dir.z * k}), 2))
            << depth << " at " << x << "," << z;
        // 0.36 to 1.7 of the band, times the stone's 0.8 to 1.2 and the joints' 0.42.
        EXPECT_GE(k, 1.03f * 0.8f * 0.42f - 0.05f);
        EXPECT_LE(k, 1.03f * 1.2f + 0.05f);
        if (k > 0.5f) lit++;
      }
    }
    EXPECT_GT(lit, 8) << "most of the slab is stone, not joint";
    // Beside the slab the backdrop shows.
    EXPECT_TRUE(colorNear(at({-0.2f, 0, 0.5f}), backdrop));
    EXPECT_TRUE(colorNear(at({1.2f, 0, 0.5f}), backdrop));
    finish();
  }
}

TEST_F(EnvGlTest, FogDarkensStoneButNotLava) {
  env.setDepth(1);
  setFloat("crackDensity", 0);
  auto wallAt = [&](unsigned char fog) {
    begin();
    drawCube(envWall, {0, 0.5f, 0}, {1, 1, 1}, {fog, 40, fog, 255});
    end();
    Color c = at({0.1f, 1, 0.2f});
    finish();
    return c;
  };
  Color bright = wallAt(255), dim = wallAt(102);
  EXPECT_TRUE(colorNear(dim,
                        {static_cast<unsigned char>(std::lround(bright.r * 0.4)),
                         static_cast<unsigned char>(std::lround(bright.g * 0.4)),
                         static_cast<unsigned char>(std::lround(bright.b * 0.4)), 255},
                        2));

  // Lava glows the same in the dark first-person light, under fog R = 255, and in full light.
  auto lavaAt = [&](bool dark) {
    env.setLighting(dark);
    env.setTime(3.25);
    begin();
    drawCube(envLava, {0, 0.06f, 0}, {1, 0.12f, 1}, {255, 255, 0, 90});
    end();
    Color c = at({0.1f, 0.12f, 0.3f});
    finish();
    return c;
  };
  Color inLight = lavaAt(false), inDark = lavaAt(true);
  EXPECT_TRUE(colorNear(inLight, inDark, 1));
  EXPECT_GT(inLight.r, 40);
  EXPECT_GE(inLight.r, inLight.g);
  EXPECT_GE(inLight.g, inLight.b);
}

TEST_F(EnvGlTest, OnlyTheCountedTorchSlotsLight) {
  env.setDepth(1);
  env.setLighting(true);  // ambient only: torchlight stands out
  auto sample = [&](std::array<float, 24> flat, int64_t count) {
    std::array<float, 8> flick;
    flick.fill(1.0f);
    env.setTorches(flat, flick, count);
    begin();
    drawCube(envWall, {0, 0.5f, 0}, {1, 1, 1}, {255, 40, 255, 255});
    end();
    Color c = at({0.05f, 1, 0.05f});
    finish();
    return c;
  };
  std::array<float, 24> none{};
  // Slot 1 right over the block, every other slot out of range.
  std::array<float, 24> far{};
  for (size_t i = 0; i < 8; i++) far[3 * i] = 30;
  far[3] = 0;
  far[4] = 1.5f;
  // Slot 0 over the block, slot 1 too.
  std::array<float, 24> near = far;
  near[0] = 0;
  near[1] = 1.5f;
  Color unlit = sample(none, 0);
  EXPECT_TRUE(colorNear(sample(far, 1), unlit, 1)) << "slot 1 is past the count";
  EXPECT_TRUE(colorNear(sample(near, 0), unlit, 1)) << "no slot is counted";
  Color lit = sample(near, 1);
  EXPECT_GT(lit.r, unlit.r + 20);
  // Torchlight is warm: red gains most, blue least.
  EXPECT_GT(lit.r - unlit.r, lit.b - unlit.b);
  // A count above eight is held to eight rather than reading past the arrays.
  EXPECT_TRUE(colorNear(sample(far, 99), lit, 1));
}

TEST_F(EnvGlTest, ShadowMapDarkensWhatItCovers) {
  env.setDepth(1);
  setFloat("crackDensity", 0);
  auto sample = [&]() {
    begin();
    drawCube(envWall, {0, 0.25f, 0}, {1, 0.5f, 1}, {255, 40, 255, 255});
    end();
    Color c = at({0.1f, 0.5f, 0.1f});
    finish();
    return c;
  };
  Color open = sample();
  // A light camera that maps world to its own clip space one to one, over a map that is
  // black (depth 0: something nearer the light everywhere).
  std::vector<unsigned char> black(16 * 16, 0);
  Image img{black.data(), 16, 16, 1, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE};
  Texture2D map = LoadTextureFromImage(img);
  Matrix identity{};
  identity.m0 = identity.m5 = identity.m10 = identity.m15 = 1;
  env.setShadow(identity, map);
  EXPECT_EQ(env.shadowTex.id, map.id);
  Color shaded = sample();
  // Ambient 0.5 is all that is left of full light.
  EXPECT_NEAR(float(shaded.r), 0.5f * float(open.r), 2.0f);
  EXPECT_NEAR(float(shaded.g), 0.5f * float(open.g), 2.0f);
  UnloadTexture(map);
}

// Each material's own build draws exactly what the whole stage, every material in one, draws
// with "matType" set, whatever the other uniforms hold: set through the setters or straight on
// the shared shader, which hands them to both.
TEST_F(EnvGlTest, MaterialBuildsDrawWhatTheWholeStageDraws) {
  for (const Shader& v : env.matSh) EXPECT_EQ(v.id, 0u) << "a build is made when first drawn";
  Shader whole = LoadShaderFromMemory(envVertexShader, envFragmentShader.c_str());
  ASSERT_NE(whole.id, 0u);
  MirrorShaderUniforms(env.sh, whole);
  cam = {{3, 6, 5}, {0, 0, 0}, {0, 1, 0}, 4, CAMERA_ORTHOGRAPHIC};
  auto frame = [&](bool own, int m, Color tint) {
    begin();
    env.begin();
    env.setMat(m);  // sets "matType" on the shared shader
    if (!own) {
      BeginShaderMode(whole);
      if (env.shadowTex.id != 0)
        SetShaderValueTexture(whole, GetShaderLocation(whole, "shadowMap"), env.shadowTex);
    }
    env.cube({-0.6f, 0.4f, 0.2f}, {1, 0.8f, 1}, tint);
    env.cube({0.7f, 0.05f, -0.3f}, {1.2f, 0.1f, 1.1f}, tint);
    env.end();
    end();
    std::vector<unsigned char> px(size_t(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    finish();
    return px;
  };
  std::vector<unsigned char> black(16 * 16, 0);
  Image img{black.data(), 16, 16, 1, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE};
  Texture2D map = LoadTextureFromImage(img);
  Matrix half{};
  half.m0 = half.m5 = half.m10 = half.m15 = 1;
  half.m12 = 0.8f;
  const float torches[6] = {0.5f, 0.6f, 0.4f, -1, 0.7f, 0};
  const float flick[2] = {0.9f, 0.6f};
  struct Setting {
    const char* name;
    std::function<void()> apply;
  };
  const std::vector<Setting> settings = {
      {"defaults", [] {}},
      {"depth 9, time, toon",
       [&] {
         env.setDepth(9);
         env.setTime(12.5);
         env.setToon(true);
       }},
      {"retro, cave, first person",
       [&] {
         env.setToon(false);
         env.setRetro(true);
         env.setCave(true);
         env.setLighting(true);
       }},
      {"torches, shadow",
       [&] {
         env.setTorches(torches, flick, 2);
         env.setShadow(half, map);
       }},
      {"set on the shared shader",
       [&] {
         setVec3("lightDir", {-0.3f, 0.8f, 0.5f});
         setFloat("tpMortar", 0.2f);
         setFloat("crackDensity", 1);
       }},
  };
  for (const Setting& s : settings) {
    s.apply();
    for (int m : {envWall, envFloor, envRubble, envMoss, envLava}) {
      for (Color tint : {Color{255, 40, 255, 255}, Color{150, 200, 15, 255}}) {
        std::vector<unsigned char> own = frame(true, m, tint), all = frame(false, m, tint);
        EXPECT_TRUE(own == all) << s.name << ", material " << m << ", mask " << int(tint.b);
      }
    }
  }
  for (const Shader& v : env.matSh) EXPECT_NE(v.id, 0u) << "a material build failed";
  UnloadShader(whole);
  UnloadTexture(map);
}

// The shared shader only holds the values: every uniform a build reads is one it has, whole
// arrays included, and a value set on it reaches the build. Drawn with itself, where a material
// has no build, the cubes take their own colour.
TEST_F(EnvGlTest, TheSharedShaderHoldsEveryUniformTheBuildsRead) {
  auto names = [](const Shader& v) {
    std::vector<std::string> out;
    GLint count = 0;
    glGetProgramiv(v.id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; i++) {
      char name[128];
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(v.id, GLuint(i), sizeof name, nullptr, &size, &type, name);
      out.push_back(std::string(name) + " x" + std::to_string(size));
    }
    return out;
  };
  const std::vector<std::string> shared = names(env.sh);
  // The stage with every material reads every uniform but "mvp", which the vertex stage has.
  Shader whole = LoadShaderFromMemory(envVertexShader, envFragmentShader.c_str());
  ASSERT_NE(whole.id, 0u);
  for (const std::string& n : names(whole)) {
    if (n.starts_with("mvp ")) continue;
    EXPECT_NE(std::find(shared.begin(), shared.end(), n), shared.end()) << n;
  }
  UnloadShader(whole);

  cam = {{0, 6, 0.01f}, {0, 0, 0}, {0, 1, 0}, 4, CAMERA_ORTHOGRAPHIC};
  begin();
  env.begin();
  env.cube({0, 0, 0}, {3, 1, 3}, Color{200, 90, 30, 255});
  env.end();
  end();
  unsigned char px[4];
  glReadPixels(width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  finish();
  EXPECT_EQ(px[0], 200);
  EXPECT_EQ(px[1], 90);
  EXPECT_EQ(px[2], 30);
}

// Overhead each material draws with its own build; in first person, where the key light is
// off, with a build of its own that never reads the shadow map.
TEST_F(EnvGlTest, FirstPersonDrawsWithBuildsThatNeverReadTheShadowMap) {
  cam = {{0, 6, 0.01f}, {0, 0, 0}, {0, 1, 0}, 4, CAMERA_ORTHOGRAPHIC};
  for (bool first : {false, true}) {
    env.setLighting(first);
    for (int m : {envWall, envFloor}) {
      begin();
      env.begin();
      env.setMat(m);
      env.cube({0, 0, 0}, {1, 1, 1}, Color{255, 40, 255, 255});
      rlDrawRenderBatchActive();
      GLint drawnWith = 0;
      glGetIntegerv(GL_CURRENT_PROGRAM, &drawnWith);
      env.end();
      end();
      finish();
      const size_t b = static_cast<size_t>(m);
      ASSERT_NE(env.matSh[b].id, 0u);
      EXPECT_EQ(GLuint(drawnWith), first ? env.darkSh[b].id : env.matSh[b].id) << m;
      EXPECT_EQ(env.darkSh[b].id != 0, first) << "made the first time it is needed";
    }
  }
  for (int m : {envWall, envFloor}) {
    EXPECT_GE(GetShaderLocation(env.matSh[size_t(m)], "shadowMap"), 0);
    EXPECT_EQ(GetShaderLocation(env.darkSh[size_t(m)], "shadowMap"), -1);
  }
}

// Floors and moss darken toward the walls their edge mask names: by up to 0.4 x occ^2, occ
// rising over the last 0.18 of the tile toward a solid side and over 0.3 around a solid outer
// corner. The same slab drawn with and without a bit gives the darkening pixel by pixel.
TEST_F(EnvGlTest, FloorsAndMossTakeAContactShadowAlongTheirWalls) {
  // 100 pixels per unit over the tile at the origin: pixel centres lie on (k + 0.5) / 100.
  cam = {{0.5f, 10, 0.5f}, {0.5f, 0, 0.5f}, {0, 0, -1}, 2.4f, CAMERA_ORTHOGRAPHIC};
  setVec3("bandFloor", {0.45f, 0.45f, 0.45f});  // a bright floor: small steps show
  auto smooth = [](float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
  };
  const float edgeOcc = smooth(0.82f, 1, 0.965f);                           // 0.035 from a side
  const float cornerOcc = smooth(0.30f, 0, std::hypot(0.055f, 0.055f));  // near a corner
  struct Case {
    const char* side;
    unsigned char bit;
    Vector2 near, far;  // tile coordinates (x, z)
    float occ;
  } cases[] = {
      {"south", 1, {0.505f, 0.965f}, {0.505f, 0.035f}, edgeOcc},
      {"east", 2, {0.965f, 0.505f}, {0.035f, 0.505f}, edgeOcc},
      {"north", 4, {0.505f, 0.035f}, {0.505f, 0.965f}, edgeOcc},
      {"west", 8, {0.035f, 0.505f}, {0.965f, 0.505f}, edgeOcc},
      {"south-east", 16, {0.945f, 0.945f}, {0.055f, 0.945f}, cornerOcc},
      {"south-west", 32, {0.055f, 0.945f}, {0.945f, 0.945f}, cornerOcc},
      {"north-east", 64, {0.945f, 0.055f}, {0.945f, 0.945f}, cornerOcc},
      {"north-west", 128, {0.055f, 0.055f}, {0.055f, 0.945f}, cornerOcc},
  };
  auto slab = [&](int m, unsigned char mask, Vector2 uv) {
    begin();
    drawCube(m, {0.5f, 0.06f, 0.5f}, {1, 0.12f, 1}, {255, 77, mask, 255});
    end();
    Color c = at({uv.x, 0.12f, uv.y});
    finish();
    return c;
  };
  for (int m : {envFloor, envMoss}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m == envFloor ? "floor, " : "moss, ") + c.side);
      Color bare = slab(m, 0, c.near);
      ASSERT_GT(bare.g, 40);
      float k = 1 - 0.4f * c.occ * c.occ;
      Color want{static_cast<unsigned char>(std::lround(bare.r * k)),
                 static_cast<unsigned char>(std::lround(bare.g * k)),
                 static_cast<unsigned char>(std::lround(bare.b * k)), 255};
      EXPECT_TRUE(colorNear(slab(m, c.bit, c.near), want, 2)) << "beside the wall";
      EXPECT_TRUE(colorNear(slab(m, c.bit, c.far), slab(m, 0, c.far), 1)) << "across the tile";
      EXPECT_TRUE(colorNear(slab(m, c.bit, {0.505f, 0.505f}), slab(m, 0, {0.505f, 0.505f}), 1))
          << "in the middle";
    }
  }

  // Walls take no contact shadow, whatever their blue byte holds.
  env.setDepth(1);
  setFloat("crackDensity", 0);
  for (const Case& c : cases) {
    auto wallTop = [&](unsigned char mask) {
      begin();
      drawCube(envWall, {0.5f, 0.55f, 0.5f}, {1, 1.1f, 1}, {255, 77, mask, 255});
      end();
      Color px = at({c.near.x, 1.1f, c.near.y});
      finish();
      return px;
    };
    EXPECT_TRUE(colorNear(wallTop(255), wallTop(0), 1)) << c.side;
  }
}

TEST_F(EnvGlTest, FadedWallShowsWhatStandsBehind) {
  env.setDepth(1);
  auto sample = [&](unsigned char alpha) {
    begin({0, 0, 0, 255});
    DrawCubeV({0, 0.1f, 0}, {1, 0.2f, 1}, {255, 0, 0, 255});
    drawCube(envWall, {0, 0.55f, 0}, {1, 1.1f, 1}, {255, 40, 255, alpha});
    end();
    Color c = at({0.1f, 1.1f, 0.1f});
    finish();
    return c;
  };
  Color solid = sample(255), faded = sample(90);
  // Alpha 90/255: about 65 % of the red block behind.
  EXPECT_NEAR(float(faded.r), 0.647f * 255 + 0.353f * float(solid.r), 4.0f);
  EXPECT_NEAR(float(faded.g), 0.353f * float(solid.g), 3.0f);
}

}  // namespace
}  // namespace vorn::native

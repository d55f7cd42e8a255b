// The state of the window, input, batch and GL pipeline, shared by the layer's core
// sources. One window per process, so one instance.
#pragma once

#include <epoxy/gl.h>
// epoxy first: GLFW must not pull in a GL header of its own.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <glm/glm.hpp>

#include <array>
#include <unordered_map>
#include <vector>

#include "gfx_internal.h"

namespace gfxi {

constexpr int keyCount = 512;
constexpr int mouseButtonCount = 8;
constexpr int queueCapacity = 16;
constexpr int matrixStackDepth = 32;
constexpr int batchTextureUnits = 8;  // units 1..8 for SetShaderValueTexture
constexpr float nearPlane = 0.05f;
constexpr float farPlane = 4000.0f;

struct DrawCall {
  GLenum mode;
  unsigned int texture;
  int first;
  int count;
};

struct Input {
  std::array<bool, keyCount> keyDown{};
  std::array<bool, keyCount> keyPrev{};
  std::array<bool, keyCount> keyPressEvent{};    // a press arrived in the last poll
  std::array<bool, keyCount> keyReleaseEvent{};  // a release arrived in the last poll
  std::array<bool, keyCount> keyRepeat{};
  std::array<bool, mouseButtonCount> buttonDown{};
  std::array<bool, mouseButtonCount> buttonPrev{};
  std::array<bool, mouseButtonCount> buttonPressEvent{};
  std::array<bool, mouseButtonCount> buttonReleaseEvent{};
  int keyQueue[queueCapacity]{};
  int keyQueueCount = 0;
  int charQueue[queueCapacity]{};
  int charQueueCount = 0;
  Vector2 mouse{};
  Vector2 mousePrev{};
  // Set by DisableCursor: the next poll takes the position it ends with as the start of the
  // motion, so that cursor events still queued from before the capture turn nothing.
  bool settleMouse = false;
  float wheel = 0;
  unsigned int gestureFlags = 0xFFFFFFFFu;
  bool tap = false;
  bool closeRequested = false;
};

struct Core {
  GLFWwindow* window = nullptr;
  unsigned int generation = 0;
  unsigned int configFlags = 0;
  int screenW = 0, screenH = 0;
  int fbW = 0, fbH = 0;
  int exitKey = KEY_ESCAPE;
  // A shader was compiled since the last frame was shown: the GL's compiler holds its
  // built-in functions (several MB) until told it may let them go, where it can be told.
  bool compilerUsed = false;
  bool compilerReleasable = false;

  // Timing.
  double startTime = 0;
  double previousEnd = 0;
  double targetFrame = 0;  // seconds; 0 = uncapped
  float frameTime = 0;
  std::vector<float> recentFrames;  // newest last, about half a second of them

  // Cursor and borderless toggle.
  std::array<GLFWcursor*, 11> cursors{};
  int cursorShape = 0;
  bool borderless = false;
  int savedX = 0, savedY = 0, savedW = 0, savedH = 0;

  Input input;

  // GL objects owned by the layer.
  GLuint whiteTexture = 0;
  Shader defaultShader{0, nullptr};
  // A small ring of vertex buffers, each refilled in place in turn: re-specifying one store
  // per flush (orphaning) makes software GL allocate and fault in fresh pages every time.
  static constexpr int batchBuffers = 4;
  std::array<GLuint, batchBuffers> batchVao{};
  std::array<GLuint, batchBuffers> batchVbo{};
  std::array<size_t, batchBuffers> batchVboBytes{};
  int batchNext = 0;

  // The batch.
  std::vector<Vertex> vertices;
  std::vector<DrawCall> calls;
  Shader batchShader{0, nullptr};
  std::array<unsigned int, batchTextureUnits + 1> unitTexture{};  // [1..8] used

  // Matrices: projection and view as GL sees them; `transform` is the push-stack matrix
  // applied to vertices on the CPU.
  glm::mat4 projection{1.0f};
  glm::mat4 modelview{1.0f};
  glm::mat4 projection2D{1.0f};
  glm::mat4 transform{1.0f};
  bool transformIsIdentity = true;
  std::array<glm::mat4, matrixStackDepth> stack{};
  int stackDepth = 0;

  // Current target.
  bool textureMode = false;
  int targetW = 0, targetH = 0;
  bool mode3D = false;
  int blendMode = BLEND_ALPHA;

  // The constant inputs of the vertex attributes a drawn mesh lacks are context state: the
  // values last given, so that a draw sets only those that change.
  std::array<glm::vec4, 4> constantInput{};
  std::array<bool, 4> constantInputSet{};

  // Programs whose uniform values follow another's (MirrorShaderUniforms): for each source
  // program, its followers with the follower's location of each of the source's locations.
  struct UniformMirror {
    GLuint to;
    std::unordered_map<int, int> location;
  };
  std::unordered_map<GLuint, std::vector<UniformMirror>> uniformMirrors;
};

Core& core();

// Freed heap memory up to this many bytes stays with the process instead of going back to
// the system (keepDrawMemory, called when the window opens).
constexpr int drawMemoryKept = 512 << 20;
void keepDrawMemory();

// Batch and pipeline internals (batch.cpp).
void createBatch();
void destroyBatch();
void setProjection2D(int width, int height);
void resetTransform();
void applyDefaultGlState();
GLuint defaultProgram();
// The program a shader draws with: its own, or the default one for a failed (id 0) shader.
GLuint programOf(const Shader& shader);

// Shader internals (shader.cpp).
Shader createDefaultShader();
void destroyDefaultShader();
// Drops every uniform mirror from or to a program being deleted.
void forgetMirrors(GLuint program);

// Input internals (input.cpp).
void resetInput();
void installCallbacks(GLFWwindow* window);

// Matrix conversions (math.cpp). Matrix element (r, c) = m[4c + r] = glm[c][r].
glm::mat4 toGlm(const Matrix& m);
Matrix fromGlm(const glm::mat4& m);
void toFloat16(const Matrix& m, float out[16]);
glm::mat4 projectionFor(const Camera3D& camera, float aspect);
glm::mat4 viewFor(const Camera3D& camera);

}  // namespace gfxi

// Frame cost of the immediate batch against a static vertex buffer drawn with raw GL, and
// of model draws, at 1100 x 760. Run under a display (xvfb-run for the CI figures):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/gfx/gfx
// Prints the median milliseconds per frame of each case and the ratio batch / raw; for the
// model draws (a 496-triangle sphere, and a 12-triangle cube for the cost of a draw apart
// from its triangles) also the cost of one draw and the CPU time of the drawing thread,
// which a busy machine inflates less than the wall clock. An optional argument sets the
// number of measured frames (120), for profilers that run the program slowly.
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "gfx/gfx.h"

namespace {

constexpr int windowWidth = 1100;
constexpr int windowHeight = 760;
constexpr int cubeCount = 2000;
constexpr int modelCount = 300;
constexpr int warmupFrames = 10;
int measuredFrames = 120;

struct Cube {
  Vector3 centre;
  Color color;
};

std::vector<Cube> makeCubes() {
  std::vector<Cube> cubes;
  for (int i = 0; i < cubeCount; i++) {
    int x = i % 50, z = i / 50;
    cubes.push_back({{float(x) - 24.5f, float((x * 7 + z * 3) % 5) * 0.2f, float(z) - 19.5f},
                     Color{static_cast<unsigned char>(80 + x * 3), static_cast<unsigned char>(60 + z * 4),
                           static_cast<unsigned char>(200 - x), 255}});
  }
  return cubes;
}

const Camera3D camera{{0, 30, 32}, {0, 0, 0}, {0, 1, 0}, 50, CAMERA_PERSPECTIVE};

// CPU time of the calling thread in milliseconds.
double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Timing {
  double wallMs, cpuMs;  // medians per frame
};

// The medians of the measured frames, each ending when the GPU has finished it.
Timing frameTiming(const std::function<void()>& drawScene) {
  std::vector<double> ms, cpu;
  for (int f = 0; f < warmupFrames + measuredFrames; f++) {
    auto start = std::chrono::steady_clock::now();
    double cpuStart = threadCpuMs();
    BeginDrawing();
    ClearBackground(BLACK);
    BeginMode3D(camera);
    drawScene();
    EndMode3D();
    EndDrawing();
    glFinish();
    auto end = std::chrono::steady_clock::now();
    if (f >= warmupFrames) {
      ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      cpu.push_back(threadCpuMs() - cpuStart);
    }
  }
  return {median(ms), median(cpu)};
}

double medianFrameMs(const std::function<void()>& drawScene) { return frameTiming(drawScene).wallMs; }

// The same 36 vertices per cube as the batch makes, in one static buffer.
struct RawCubes {
  GLuint vao = 0, vbo = 0, program = 0;
  GLint mvp = -1;
  int vertexCount = 0;
};

GLuint compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

RawCubes makeRawCubes(const std::vector<Cube>& cubes) {
  struct V {
    float x, y, z, u, v, nx, ny, nz;
    unsigned char c[4];
  };
  std::vector<V> verts;
  verts.reserve(cubes.size() * 36);
  for (const Cube& cube : cubes) {
    const float h = 0.4f;
    float x0 = cube.centre.x - h, x1 = cube.centre.x + h, y0 = cube.centre.y - h,
          y1 = cube.centre.y + h, z0 = cube.centre.z - h, z1 = cube.centre.z + h;
    const float faces[6][7][3] = {
        {{0, 0, 1}, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},
        {{0, 0, -1}, {x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}},
        {{0, 1, 0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}},
        {{0, -1, 0}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
        {{1, 0, 0}, {x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}},
        {{-1, 0, 0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}},
    };
    for (const auto& f : faces) {
      for (int i : {1, 2, 3, 1, 3, 4}) {
        verts.push_back({f[i][0], f[i][1], f[i][2], 0, 0, f[0][0], f[0][1], f[0][2],
                         {cube.color.r, cube.color.g, cube.color.b, cube.color.a}});
      }
    }
  }
  RawCubes raw;
  raw.vertexCount = int(verts.size());
  glGenVertexArrays(1, &raw.vao);
  glBindVertexArray(raw.vao);
  glGenBuffers(1, &raw.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, raw.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(V)), verts.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), (void*)offsetof(V, x));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), (void*)offsetof(V, u));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(V), (void*)offsetof(V, nx));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), (void*)offsetof(V, c));
  glBindVertexArray(0);

  const char* vs = "#version 330\nin vec3 vertexPosition; in vec4 vertexColor; uniform mat4 mvp;\n"
                   "out vec4 fragColor;\nvoid main() { fragColor = vertexColor;\n"
                   "  gl_Position = mvp * vec4(vertexPosition, 1.0); }\n";
  const char* fs = "#version 330\nin vec4 fragColor; out vec4 finalColor;\n"
                   "void main() { finalColor = fragColor; }\n";
  raw.program = glCreateProgram();
  glAttachShader(raw.program, compile(GL_VERTEX_SHADER, vs));
  glAttachShader(raw.program, compile(GL_FRAGMENT_SHADER, fs));
  glBindAttribLocation(raw.program, 0, "vertexPosition");
  glBindAttribLocation(raw.program, 3, "vertexColor");
  glLinkProgram(raw.program);
  raw.mvp = glGetUniformLocation(raw.program, "mvp");
  return raw;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) measuredFrames = std::max(1, std::atoi(argv[1]));
  InitWindow(windowWidth, windowHeight, "gfx bench");
  if (GetScreenWidth() == 0) {
    std::fprintf(stderr, "no window: run under a display (xvfb-run)\n");
    return 1;
  }
  SetTargetFPS(0);
  std::vector<Cube> cubes = makeCubes();

  double batchMs = medianFrameMs([&] {
    for (const Cube& c : cubes) DrawCubeV(c.centre, {0.8f, 0.8f, 0.8f}, c.color);
  });

  RawCubes raw = makeRawCubes(cubes);
  float aspect = float(windowWidth) / float(windowHeight);
  // The same projection and view as BeginMode3D builds, as column-major floats.
  Matrix view = MatrixLookAt(camera.position, camera.target, camera.up);
  float top = 0.05f * std::tan(camera.fovy * 0.5f * 3.14159265f / 180.0f), right = top * aspect;
  const float n = 0.05f, f = 4000.0f;
  Matrix proj{};
  proj.m0 = 2 * n / (2 * right);
  proj.m5 = 2 * n / (2 * top);
  proj.m10 = -(f + n) / (f - n);
  proj.m14 = -2 * f * n / (f - n);
  proj.m11 = -1;
  Matrix mvp = MatrixMultiply(view, proj);
  const float mvpFloats[16] = {mvp.m0, mvp.m1, mvp.m2,  mvp.m3,  mvp.m4,  mvp.m5,  mvp.m6,  mvp.m7,
                               mvp.m8, mvp.m9, mvp.m10, mvp.m11, mvp.m12, mvp.m13, mvp.m14, mvp.m15};
  double rawMs = medianFrameMs([&] {
    glUseProgram(raw.program);
    glUniformMatrix4fv(raw.mvp, 1, GL_FALSE, mvpFloats);
    glBindVertexArray(raw.vao);
    glDrawArrays(GL_TRIANGLES, 0, raw.vertexCount);
    glBindVertexArray(0);
  });

  Model sphere = LoadModelFromMesh(GenMeshSphere(0.5f, 16, 16));
  Timing model = frameTiming([&] {
    for (int i = 0; i < modelCount; i++) {
      const Cube& c = cubes[size_t(i * 6)];
      DrawModelEx(sphere, c.centre, {0, 1, 0}, float(i), {1, 1, 1}, c.color);
    }
  });
  UnloadModel(sphere);
  // The same draws of a 12-triangle cube: what a draw costs apart from its triangles.
  Model cube = LoadModelFromMesh(GenMeshCube(0.8f, 0.8f, 0.8f));
  Timing small = frameTiming([&] {
    for (int i = 0; i < modelCount; i++) {
      const Cube& c = cubes[size_t(i * 6)];
      DrawModelEx(cube, c.centre, {0, 1, 0}, float(i), {1, 1, 1}, c.color);
    }
  });
  UnloadModel(cube);

  std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("window %dx%d, median of %d frames\n", windowWidth, windowHeight, measuredFrames);
  std::printf("%d DrawCubeV through the batch: %.3f ms/frame\n", cubeCount, batchMs);
  std::printf("same cubes, one static VBO, raw GL: %.3f ms/frame\n", rawMs);
  std::printf("ratio batch / raw: %.2f (goal <= 1.50)\n", batchMs / rawMs);
  std::printf("%d DrawModelEx of a cached sphere mesh: %.3f ms/frame, %.1f us a draw (goal <= 15)\n",
              modelCount, model.wallMs, model.wallMs * 1000 / modelCount);
  std::printf("  drawing thread CPU: %.3f ms/frame, %.1f us a draw\n", model.cpuMs,
              model.cpuMs * 1000 / modelCount);
  std::printf("%d DrawModelEx of a cached cube mesh: %.3f ms/frame, %.1f us a draw\n", modelCount,
              small.wallMs, small.wallMs * 1000 / modelCount);
  std::printf("  drawing thread CPU: %.3f ms/frame, %.1f us a draw\n", small.cpuMs,
              small.cpuMs * 1000 / modelCount);
  glDeleteBuffers(1, &raw.vbo);
  glDeleteVertexArrays(1, &raw.vao);
  glDeleteProgram(raw.program);
  CloseWindow();
  return 0;
}

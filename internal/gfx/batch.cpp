/*
 * Keeps one shared Core record for the whole layer and exposes it to the other files through
 * core() and small accessors. createBatch must run before the first flush, because it builds the
 * ring of Core::batchBuffers vertex array and buffer pairs; flushBatch then uploads into the next
 * pair in turn. Drawing functions append through batchVertices, and the push-stack functions
 * change only the CPU transform. Every GL state switch here returns at once when no window is
 * open.
 */
#include <algorithm>
// The immediate batch, the push-matrix stack and the GL state switches that go with it.
//
// Vertices are transformed by the push-stack matrix on the CPU when submitted, so the batch
// holds world-space (3D) or target-pixel (2D) positions and one flush draws them all with
// the current projection and view. Texture and primitive changes split draw calls inside
// a flush; state changes (shader, blend, depth mask, culling, targets, modes) flush first.
#include <malloc.h>

#include <cmath>
#include <cstddef>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core_state.h"

namespace gfxi {

namespace {

// The single instance all functions in this file read and write. core() hands it to other files,
// so they see the same batch, matrices and GL object names.
Core coreState;

void setUniformMatrix(GLint loc, const glm::mat4& m) {
  if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace

Core& core() { return coreState; }

unsigned int whiteTextureId() { return coreState.whiteTexture; }
int targetWidth() { return coreState.targetW; }
int targetHeight() { return coreState.targetH; }
bool windowReady() { return coreState.window != nullptr; }
unsigned int contextGeneration() { return coreState.generation; }

GLuint defaultProgram() { return coreState.defaultShader.id; }

// A shader id of 0 stands for "no shader of its own" and falls back to the default program.
GLuint programOf(const Shader& shader) {
  return shader.id != 0 ? shader.id : coreState.defaultShader.id;
}

void keepDrawMemory() {
  // The software GL builds each frame's binned scene (tens of megabytes for a crowded
  // frame) in heap blocks it frees when the frame is drawn. By default the C library
  // hands the freed top of the heap back to the system and the next frame faults every
  // page in again, zeroed, which cost as much as the drawing itself.
  mallopt(M_TRIM_THRESHOLD, drawMemoryKept);
}

// Gives each ring slot a vertex array whose attributes match Vertex: 0 is position (3 floats), 1
// is texture coordinates (2), 2 is the normal (3), and 3 is color as 4 bytes normalised to 0..1.
// The recorded size starts at 0, so the first flush into a slot allocates its storage.
void createBatch() {
  Core& c = coreState;
  keepDrawMemory();
  glGenVertexArrays(Core::batchBuffers, c.batchVao.data());
  glGenBuffers(Core::batchBuffers, c.batchVbo.data());
  const GLsizei stride = sizeof(Vertex);
  for (int i = 0; i < Core::batchBuffers; i++) {
    glBindVertexArray(c.batchVao[size_t(i)]);
    glBindBuffer(GL_ARRAY_BUFFER, c.batchVbo[size_t(i)]);
    c.batchVboBytes[size_t(i)] = 0;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, u));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, nx));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (void*)offsetof(Vertex, color));
  }
  glBindVertexArray(0);
  c.batchNext = 0;
  c.vertices.clear();
  // Room for 65536 vertices up front, so early frames do not reallocate while they fill the batch.
  c.vertices.reserve(1 << 16);
  c.calls.clear();
  c.batchShader = c.defaultShader;
  c.unitTexture.fill(0);
}

void destroyBatch() {
  Core& c = coreState;
  glDeleteBuffers(Core::batchBuffers, c.batchVbo.data());
  glDeleteVertexArrays(Core::batchBuffers, c.batchVao.data());
  // GL ignores the name 0 on delete, so zeroing the names makes a second destroyBatch delete
  // nothing.
  c.batchVbo.fill(0);
  c.batchVao.fill(0);
  c.vertices.clear();
  c.calls.clear();
}

void applyDefaultGlState() {
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glClearDepth(1.0);
  // Recorded so that BeginBlendMode's early return matches the blend function actually set above.
  coreState.blendMode = BLEND_ALPHA;
  coreState.constantInputSet.fill(false);
}

void setProjection2D(int width, int height) {
  // Top is 0 and bottom is height, so y runs downward: y=0 is the top edge of the target and
  // y=height its bottom edge.
  coreState.projection = glm::ortho(0.0f, float(width), float(height), 0.0f, 0.0f, 1.0f);
}

void resetTransform() {
  coreState.transform = glm::mat4(1.0f);
  coreState.transformIsIdentity = true;
  coreState.stackDepth = 0;
}

// Merges with the previous draw call when mode and texture match, by extending its count. For
// example, two quads with the same texture become one call of 12 vertices starting at the first
// quad's index. Texture 0 is replaced by the white texture, so untextured shapes can share calls.
// Without a window nothing is queued.
void batchVertices(BatchMode mode, unsigned int textureId, const Vertex* vertices, int count) {
  Core& c = coreState;
  if (count <= 0 || c.window == nullptr) return;
  if (textureId == 0) textureId = c.whiteTexture;
  GLenum glMode = mode == BatchLines ? GL_LINES : GL_TRIANGLES;
  int first = int(c.vertices.size());
  if (c.calls.empty() || c.calls.back().mode != glMode || c.calls.back().texture != textureId) {
    c.calls.push_back({glMode, textureId, first, 0});
  }
  c.calls.back().count += count;
  // The identity transform needs no per-vertex math, so vertices are copied as given.
  if (c.transformIsIdentity) {
    c.vertices.insert(c.vertices.end(), vertices, vertices + count);
    return;
  }
  const glm::mat4& m = c.transform;
  const glm::mat3 n(m);
  // Grows once, then writes the transformed vertices in place from index first. Normals are
  // multiplied by the upper 3x3 of the transform.
  c.vertices.resize(c.vertices.size() + size_t(count));
  Vertex* out = c.vertices.data() + first;
  for (int i = 0; i < count; i++) {
    Vertex v = vertices[i];
    glm::vec4 p = m * glm::vec4(v.x, v.y, v.z, 1.0f);
    glm::vec3 nn = n * glm::vec3(v.nx, v.ny, v.nz);
    v.x = p.x, v.y = p.y, v.z = p.z;
    v.nx = nn.x, v.ny = nn.y, v.nz = nn.z;
    out[i] = v;
  }
}

void batchQuad2D(unsigned int textureId, Rectangle dst, float u0, float v0, float u1, float v1,
                 Color tint) {
  float x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.width, y1 = dst.y + dst.height;
  Vertex tl{x0, y0, 0, u0, v0, 0, 0, 1, tint};
  Vertex bl{x0, y1, 0, u0, v1, 0, 0, 1, tint};
  Vertex br{x1, y1, 0, u1, v1, 0, 0, 1, tint};
  Vertex tr{x1, y0, 0, u1, v0, 0, 0, 1, tint};
  // Counter-clockwise on screen whatever the signs of width and height.
  bool flipped = (dst.width < 0) != (dst.height < 0);
  Vertex q[6] = {tl, bl, br, tl, br, tr};
  if (flipped) {
    Vertex r[6] = {tl, br, bl, tl, tr, br};
    std::copy(r, r + 6, q);
  }
  batchVertices(BatchTriangles, textureId, q, 6);
}

// With no window, or nothing queued, it only discards the batch. Otherwise it uploads every queued
// vertex once and issues one glDrawArrays per DrawCall over its range.
void flushBatch() {
  Core& c = coreState;
  if (c.window == nullptr || c.calls.empty()) {
    c.vertices.clear();
    c.calls.clear();
    return;
  }
  size_t bytes = c.vertices.size() * sizeof(Vertex);
  size_t slot = size_t(c.batchNext);
  // Successive flushes use successive slots and wrap back to the first.
  c.batchNext = (c.batchNext + 1) % Core::batchBuffers;
  glBindVertexArray(c.batchVao[slot]);
  glBindBuffer(GL_ARRAY_BUFFER, c.batchVbo[slot]);
  if (bytes > c.batchVboBytes[slot]) {
    // A slot's buffer never shrinks. It starts at 1 MiB and doubles until the data fits, so 3 MB
    // of vertices gives 1, then 2, then 4 MiB.
    size_t grow = c.batchVboBytes[slot] ? c.batchVboBytes[slot] : (size_t(1) << 20);
    while (grow < bytes) grow *= 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(grow), nullptr, GL_STREAM_DRAW);
    c.batchVboBytes[slot] = grow;
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), c.vertices.data());

  const Shader& s = c.batchShader.id != 0 ? c.batchShader : c.defaultShader;
  const int* locs = s.locs;
  glUseProgram(programOf(s));
  setUniformMatrix(locs[SHADER_LOC_MATRIX_MVP], c.projection * c.modelview);
  setUniformMatrix(locs[SHADER_LOC_MATRIX_VIEW], c.modelview);
  setUniformMatrix(locs[SHADER_LOC_MATRIX_PROJECTION], c.projection);
  // Vertices are already in world space: the model matrix of a batch draw is identity.
  setUniformMatrix(locs[SHADER_LOC_MATRIX_MODEL], glm::mat4(1.0f));
  setUniformMatrix(locs[SHADER_LOC_MATRIX_NORMAL], glm::mat4(1.0f));
  if (locs[SHADER_LOC_COLOR_DIFFUSE] >= 0) {
    glUniform4f(locs[SHADER_LOC_COLOR_DIFFUSE], 1, 1, 1, 1);
  }
  if (locs[SHADER_LOC_MAP_DIFFUSE] >= 0) glUniform1i(locs[SHADER_LOC_MAP_DIFFUSE], 0);
  // Textures registered for the current shader go on units 1 upward. Unit 0 is left for each
  // call's own texture.
  for (int unit = 1; unit <= batchTextureUnits; unit++) {
    if (c.unitTexture[unit] == 0) continue;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, c.unitTexture[unit]);
  }
  glActiveTexture(GL_TEXTURE0);
  // Each call rebinds unit 0 to its own texture before drawing its slice of the shared buffer.
  for (const DrawCall& call : c.calls) {
    glBindTexture(GL_TEXTURE_2D, call.texture);
    glDrawArrays(call.mode, call.first, call.count);
  }
  glBindVertexArray(0);
  c.vertices.clear();
  c.calls.clear();
}

}  // namespace gfxi

using namespace gfxi;

void rlDrawRenderBatchActive() { flushBatch(); }

// Past matrixStackDepth the push is dropped with a message, and the current transform is left as
// it is.
void rlPushMatrix() {
  Core& c = core();
  if (c.stackDepth >= matrixStackDepth) {
    std::fprintf(stderr, "gfx: matrix stack overflow (depth %d)\n", matrixStackDepth);
    return;
  }
  c.stack[size_t(c.stackDepth++)] = c.transform;
}

// Popping an empty stack does nothing. The exact comparison with identity lets batchVertices take
// its copy path again.
void rlPopMatrix() {
  Core& c = core();
  if (c.stackDepth == 0) return;
  c.transform = c.stack[size_t(--c.stackDepth)];
  c.transformIsIdentity = c.transform == glm::mat4(1.0f);
}

// glm::translate post-multiplies, so the call made last acts first on vertices. Translating by
// (100,50) and then scaling by 2 takes vertex (10,10) to (20,20) and then to (120,70).
void rlTranslatef(float x, float y, float z) {
  Core& c = core();
  c.transform = glm::translate(c.transform, glm::vec3(x, y, z));
  c.transformIsIdentity = c.transform == glm::mat4(1.0f);
}

// A zero-length axis is ignored. Otherwise the axis is normalised and the angle is taken in
// degrees.
void rlRotatef(float angle, float x, float y, float z) {
  Core& c = core();
  glm::vec3 axis(x, y, z);
  float len = glm::length(axis);
  if (len == 0) return;
  c.transform = glm::rotate(c.transform, glm::radians(angle), axis / len);
  c.transformIsIdentity = c.transform == glm::mat4(1.0f);
}

void rlScalef(float x, float y, float z) {
  Core& c = core();
  c.transform = glm::scale(c.transform, glm::vec3(x, y, z));
  c.transformIsIdentity = c.transform == glm::mat4(1.0f);
}

// This and the switches below flush first, so vertices already queued draw under the state they
// were submitted with.
void rlEnableDepthTest() {
  if (!windowReady()) return;
  flushBatch();
  glEnable(GL_DEPTH_TEST);
}

void rlDisableDepthTest() {
  if (!windowReady()) return;
  flushBatch();
  glDisable(GL_DEPTH_TEST);
}

void rlEnableDepthMask() {
  if (!windowReady()) return;
  flushBatch();
  glDepthMask(GL_TRUE);
}

void rlDisableDepthMask() {
  if (!windowReady()) return;
  flushBatch();
  glDepthMask(GL_FALSE);
}

// Turns culling on in every case; any mode other than rlCullFront culls back faces.
void rlSetCullFace(int mode) {
  if (!windowReady()) return;
  flushBatch();
  glEnable(GL_CULL_FACE);
  glCullFace(mode == rlCullFront ? GL_FRONT : GL_BACK);
}

void rlEnableColorBlend() {
  if (!windowReady()) return;
  flushBatch();
  glEnable(GL_BLEND);
}

void rlDisableColorBlend() {
  if (!windowReady()) return;
  flushBatch();
  glDisable(GL_BLEND);
}

void rlEnableScissorTest() {
  if (!windowReady()) return;
  flushBatch();
  glEnable(GL_SCISSOR_TEST);
}

void rlDisableScissorTest() {
  if (!windowReady()) return;
  flushBatch();
  glDisable(GL_SCISSOR_TEST);
}

void rlScissor(int x, int y, int width, int height) {
  if (!windowReady()) return;
  flushBatch();
  // Takes framebuffer pixels as given; only negative sizes are clamped to 0.
  glScissor(x, y, std::max(0, width), std::max(0, height));
}

// When the mode is unchanged it returns without a flush. BLEND_ADDITIVE gets the additive
// function, and every other mode gets the alpha function while still being stored as given.
void BeginBlendMode(int mode) {
  Core& c = core();
  if (mode == c.blendMode || !windowReady()) return;
  flushBatch();
  c.blendMode = mode;
  glBlendEquation(GL_FUNC_ADD);
  if (mode == BLEND_ADDITIVE) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void EndBlendMode() { BeginBlendMode(BLEND_ALPHA); }

// Takes a rectangle measured from the top-left and converts it to GL's bottom-left framebuffer
// origin. Example: a 800x600 screen on a 1600x1200 framebuffer, with rect (10,20,100,50), gives a
// scale of 2 and glScissor(20, 1060, 200, 100). In texture mode the scale stays 1 and the target
// height is used.
void BeginScissorMode(int x, int y, int width, int height) {
  Core& c = core();
  if (!windowReady()) return;
  flushBatch();
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  // Target units to framebuffer pixels (the same on X11; differs on scaled displays).
  float sx = 1, sy = 1;
  if (!c.textureMode && c.screenW > 0 && c.screenH > 0) {
    sx = float(c.fbW) / float(c.screenW);
    sy = float(c.fbH) / float(c.screenH);
  }
  int pixelH = c.textureMode ? c.targetH : c.fbH;
  glEnable(GL_SCISSOR_TEST);
  glScissor(int(std::lround(x * sx)), pixelH - int(std::lround((y + height) * sy)),
            int(std::lround(width * sx)), int(std::lround(height * sy)));
}

void EndScissorMode() {
  if (!windowReady()) return;
  flushBatch();
  glDisable(GL_SCISSOR_TEST);
}

// Saves the 2D projection for EndMode3D. The aspect ratio comes from the current target, or is 1
// when its height is 0. The push transform is cleared so 2D translations do not carry into world
// space.
void BeginMode3D(Camera3D camera) {
  Core& c = core();
  if (!windowReady()) return;
  flushBatch();
  c.projection2D = c.projection;
  float aspect = c.targetH > 0 ? float(c.targetW) / float(c.targetH) : 1.0f;
  c.projection = projectionFor(camera, aspect);
  c.modelview = viewFor(camera);
  resetTransform();
  c.mode3D = true;
  glEnable(GL_DEPTH_TEST);
}

// Restores the saved 2D projection and an identity view, and clears the push stack again.
void EndMode3D() {
  Core& c = core();
  if (!windowReady()) return;
  flushBatch();
  c.projection = c.projection2D;
  c.modelview = glm::mat4(1.0f);
  resetTransform();
  c.mode3D = false;
  glDisable(GL_DEPTH_TEST);
}

// The same id and locs means no flush. An id of 0 selects the default shader.
void BeginShaderMode(Shader shader) {
  Core& c = core();
  if (shader.id == c.batchShader.id && shader.locs == c.batchShader.locs) return;
  flushBatch();
  c.batchShader = shader.id != 0 ? shader : c.defaultShader;
  // Textures registered with SetShaderValueTexture belong to the shader they were set for.
  c.unitTexture.fill(0);
}

void EndShaderMode() { BeginShaderMode(core().defaultShader); }

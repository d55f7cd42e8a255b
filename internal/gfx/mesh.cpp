// Generated meshes, their GPU buffers, and the meshes' draw path.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core_state.h"

using namespace gfxi;

namespace {

constexpr float pi = 3.14159265358979f;
constexpr int bufferSlots = 5;  // position, texcoord, normal, colour, indices
// Past the public slots the layer keeps, for an unindexed mesh, the element buffer of its
// shared vertices and that buffer's index count.
constexpr int sharedIndexSlot = 5;
constexpr int sharedCountSlot = 6;
constexpr int vboSlots = 7;

// Unindexed triangle soup being built by a generator.
struct Builder {
  std::vector<float> pos, uv, nrm;

  void vertex(glm::vec3 p, glm::vec2 t, glm::vec3 n) {
    pos.insert(pos.end(), {p.x, p.y, p.z});
    uv.insert(uv.end(), {t.x, t.y});
    nrm.insert(nrm.end(), {n.x, n.y, n.z});
  }

  // A triangle counter-clockwise seen from the side `outward` points to.
  void tri(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec2 t0, glm::vec2 t1, glm::vec2 t2,
           glm::vec3 n0, glm::vec3 n1, glm::vec3 n2, glm::vec3 outward) {
    glm::vec3 face = glm::cross(p1 - p0, p2 - p0);
    if (glm::dot(face, face) == 0) return;  // degenerate: nothing to draw
    if (glm::dot(face, outward) < 0) {
      std::swap(p1, p2), std::swap(t1, t2), std::swap(n1, n2);
    }
    vertex(p0, t0, n0);
    vertex(p1, t1, n1);
    vertex(p2, t2, n2);
  }

  Mesh finish() {
    Mesh m{};
    m.vertexCount = int(pos.size() / 3);
    m.triangleCount = m.vertexCount / 3;
    auto copy = [](const std::vector<float>& v) {
      float* out = static_cast<float*>(std::malloc(v.size() * sizeof(float)));
      std::memcpy(out, v.data(), v.size() * sizeof(float));
      return out;
    };
    m.vertices = copy(pos);
    m.texcoords = copy(uv);
    m.normals = copy(nrm);
    UploadMesh(&m, false);
    return m;
  }
};

void uploadBuffer(GLuint& vbo, GLuint attr, GLint size, GLenum type, GLboolean norm,
                  const void* data, size_t bytes, GLenum usage) {
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, usage);
  glEnableVertexAttribArray(attr);
  glVertexAttribPointer(attr, size, type, norm, 0, nullptr);
}

// An unindexed mesh repeats every vertex its triangles share. Drawn as it is, the vertex
// stage runs once per triangle corner; with its distinct vertices and an index list it runs
// about once per vertex, and the triangles, their order and every vertex's inputs stay the
// same, so the picture does too. Vertices are equal when all of their attributes are equal
// bit for bit.
struct SharedVertices {
  std::vector<float> pos, uv, nrm;
  std::vector<unsigned char> col;
  std::vector<unsigned int> indices;
};

SharedVertices shareVertices(const Mesh& m) {
  SharedVertices out;
  size_t n = size_t(m.vertexCount);
  std::unordered_map<std::string_view, unsigned int> seen;
  seen.reserve(n);
  // Each vertex's attributes side by side, so one key compares them all.
  const size_t stride = 3 + (m.texcoords ? 2 : 0) + (m.normals ? 3 : 0) + (m.colors ? 1 : 0);
  std::vector<float> packed(n * stride);
  out.indices.reserve(n);
  for (size_t i = 0; i < n; i++) {
    float* v = &packed[i * stride];
    size_t k = 0;
    for (size_t c = 0; c < 3; c++) v[k++] = m.vertices[3 * i + c];
    for (size_t c = 0; m.texcoords && c < 2; c++) v[k++] = m.texcoords[2 * i + c];
    for (size_t c = 0; m.normals && c < 3; c++) v[k++] = m.normals[3 * i + c];
    if (m.colors) std::memcpy(&v[k], &m.colors[4 * i], 4);  // four bytes in one slot
    std::string_view key(reinterpret_cast<const char*>(v), stride * sizeof(float));
    auto [it, fresh] = seen.emplace(key, unsigned(out.pos.size() / 3));
    if (fresh) {
      out.pos.insert(out.pos.end(), &m.vertices[3 * i], &m.vertices[3 * i + 3]);
      if (m.texcoords) out.uv.insert(out.uv.end(), &m.texcoords[2 * i], &m.texcoords[2 * i + 2]);
      if (m.normals) out.nrm.insert(out.nrm.end(), &m.normals[3 * i], &m.normals[3 * i + 3]);
      if (m.colors) out.col.insert(out.col.end(), &m.colors[4 * i], &m.colors[4 * i + 4]);
    }
    out.indices.push_back(it->second);
  }
  return out;
}

// The constant input of attribute `attr`, for a mesh without that array.
void setConstantInput(GLuint attr, glm::vec4 v) {
  Core& c = core();
  if (c.constantInputSet[attr] && c.constantInput[attr] == v) return;
  glVertexAttrib4f(attr, v.x, v.y, v.z, v.w);
  c.constantInput[attr] = v;
  c.constantInputSet[attr] = true;
}

void setMatrix(GLint loc, const glm::mat4& m) {
  if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace

namespace gfxi {

long& unflushedTriangles() {
  static long count = 0;
  return count;
}

void countDrawn(long triangles) {
  long& count = unflushedTriangles();
  count += triangles;
  if (count < flushTriangles) return;
  glFlush();
  count = 0;
}

}  // namespace gfxi

Mesh GenMeshCube(float width, float height, float length) {
  Builder b;
  glm::vec3 h(width / 2, height / 2, length / 2);
  // Per face: normal and two axes spanning it.
  const glm::vec3 normals[6] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
  for (const glm::vec3& n : normals) {
    glm::vec3 u = n.x != 0 ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    glm::vec3 w = glm::cross(n, u);
    glm::vec3 c = n * h;
    glm::vec3 du = u * h, dw = w * h;
    glm::vec3 p00 = c - du - dw, p10 = c + du - dw, p11 = c + du + dw, p01 = c - du + dw;
    b.tri(p00, p10, p11, {0, 1}, {1, 1}, {1, 0}, n, n, n, n);
    b.tri(p00, p11, p01, {0, 1}, {1, 0}, {0, 0}, n, n, n, n);
  }
  return b.finish();
}

Mesh GenMeshSphere(float radius, int rings, int slices) {
  if (rings < 3 || slices < 3) return Mesh{};
  Builder b;
  // Poles on +Z and -Z; `rings` latitude bands, `slices` longitude steps.
  auto at = [&](int i, int j, glm::vec3& p, glm::vec2& t, glm::vec3& n) {
    float theta = pi * float(i) / float(rings);       // 0 at +Z
    float phi = 2 * pi * float(j) / float(slices);
    n = glm::vec3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                  std::cos(theta));
    p = n * radius;
    t = glm::vec2(float(j) / float(slices), float(i) / float(rings));
  };
  for (int i = 0; i < rings; i++) {
    for (int j = 0; j < slices; j++) {
      glm::vec3 p[4], n[4];
      glm::vec2 t[4];
      at(i, j, p[0], t[0], n[0]);
      at(i + 1, j, p[1], t[1], n[1]);
      at(i + 1, j + 1, p[2], t[2], n[2]);
      at(i, j + 1, p[3], t[3], n[3]);
      glm::vec3 out = n[0] + n[1] + n[2] + n[3];
      b.tri(p[0], p[1], p[2], t[0], t[1], t[2], n[0], n[1], n[2], out);
      b.tri(p[0], p[2], p[3], t[0], t[2], t[3], n[0], n[2], n[3], out);
    }
  }
  return b.finish();
}

namespace {

// Side and caps of a solid of revolution around +Y from y = 0 to y = h, base radius r and
// top radius rt (0 for a cone).
Mesh revolve(float r, float rt, float h, int slices) {
  Builder b;
  glm::vec3 up(0, 1, 0), down(0, -1, 0);
  for (int j = 0; j < slices; j++) {
    float a0 = 2 * pi * float(j) / float(slices), a1 = 2 * pi * float(j + 1) / float(slices);
    glm::vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
    // Smooth side normals, tilted by the slope of the side.
    float slope = h != 0 ? (r - rt) / h : 0;
    glm::vec3 n0 = glm::normalize(d0 + up * slope), n1 = glm::normalize(d1 + up * slope);
    glm::vec3 b0 = d0 * r, b1 = d1 * r;
    glm::vec3 t0 = d0 * rt + up * h, t1 = d1 * rt + up * h;
    float u0 = float(j) / float(slices), u1 = float(j + 1) / float(slices);
    glm::vec3 out = d0 + d1;
    b.tri(b0, b1, t1, {u0, 1}, {u1, 1}, {u1, 0}, n0, n1, n1, out);
    b.tri(b0, t1, t0, {u0, 1}, {u1, 0}, {u0, 0}, n0, n1, n0, out);
    glm::vec3 cb(0, 0, 0), ct = up * h;
    b.tri(cb, b0, b1, {0.5f, 0.5f}, {0.5f + d0.x / 2, 0.5f + d0.z / 2},
          {0.5f + d1.x / 2, 0.5f + d1.z / 2}, down, down, down, down);
    if (rt > 0) {
      b.tri(ct, t0, t1, {0.5f, 0.5f}, {0.5f + d0.x / 2, 0.5f + d0.z / 2},
            {0.5f + d1.x / 2, 0.5f + d1.z / 2}, up, up, up, up);
    }
  }
  return b.finish();
}

}  // namespace

Mesh GenMeshCylinder(float radius, float height, int slices) {
  if (slices < 3) return Mesh{};
  return revolve(radius, radius, height, slices);
}

Mesh GenMeshCone(float radius, float height, int slices) {
  if (slices < 3) return Mesh{};
  return revolve(radius, 0, height, slices);
}

void UploadMesh(Mesh* mesh, bool dynamic) {
  if (mesh == nullptr || mesh->vaoId > 0 || mesh->vertexCount <= 0 || mesh->vertices == nullptr ||
      !windowReady()) {
    return;
  }
  GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  if (mesh->vboId == nullptr) {
    mesh->vboId = static_cast<unsigned int*>(std::calloc(vboSlots, sizeof(unsigned int)));
  }
  size_t n = size_t(mesh->vertexCount);
  const float* pos = mesh->vertices;
  const float* uv = mesh->texcoords;
  const float* nrm = mesh->normals;
  const unsigned char* col = mesh->colors;
  SharedVertices shared;
  if (mesh->indices == nullptr) {
    shared = shareVertices(*mesh);
    n = shared.pos.size() / 3;
    pos = shared.pos.data();
    if (uv) uv = shared.uv.data();
    if (nrm) nrm = shared.nrm.data();
    if (col) col = shared.col.data();
  }
  glGenVertexArrays(1, &mesh->vaoId);
  glBindVertexArray(mesh->vaoId);
  uploadBuffer(mesh->vboId[0], 0, 3, GL_FLOAT, GL_FALSE, pos, n * 3 * sizeof(float), usage);
  if (uv) {
    uploadBuffer(mesh->vboId[1], 1, 2, GL_FLOAT, GL_FALSE, uv, n * 2 * sizeof(float), usage);
  } else {
    glDisableVertexAttribArray(1);
  }
  if (nrm) {
    uploadBuffer(mesh->vboId[2], 2, 3, GL_FLOAT, GL_FALSE, nrm, n * 3 * sizeof(float), usage);
  } else {
    glDisableVertexAttribArray(2);
  }
  if (col) {
    uploadBuffer(mesh->vboId[3], 3, 4, GL_UNSIGNED_BYTE, GL_TRUE, col, n * 4, usage);
  } else {
    glDisableVertexAttribArray(3);
  }
  if (mesh->indices) {
    glGenBuffers(1, &mesh->vboId[4]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->vboId[4]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 GLsizeiptr(size_t(mesh->triangleCount) * 3 * sizeof(unsigned short)),
                 mesh->indices, usage);
  } else {
    glGenBuffers(1, &mesh->vboId[sharedIndexSlot]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->vboId[sharedIndexSlot]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 GLsizeiptr(shared.indices.size() * sizeof(unsigned int)), shared.indices.data(),
                 usage);
    mesh->vboId[sharedCountSlot] = unsigned(shared.indices.size());
  }
  glBindVertexArray(0);
}

void UnloadMesh(Mesh mesh) {
  if (windowReady()) {
    if (mesh.vboId) {
      for (int i = 0; i < bufferSlots; i++) {
        if (mesh.vboId[i]) glDeleteBuffers(1, &mesh.vboId[i]);
      }
      if (mesh.vboId[sharedIndexSlot]) glDeleteBuffers(1, &mesh.vboId[sharedIndexSlot]);
    }
    if (mesh.vaoId) glDeleteVertexArrays(1, &mesh.vaoId);
  }
  std::free(mesh.vboId);
  std::free(mesh.vertices);
  std::free(mesh.texcoords);
  std::free(mesh.normals);
  std::free(mesh.colors);
  std::free(mesh.indices);
}

Model LoadModelFromMesh(Mesh mesh) {
  Model model{};
  model.transform = fromGlm(glm::mat4(1.0f));
  model.meshCount = 1;
  model.meshes = static_cast<Mesh*>(std::malloc(sizeof(Mesh)));
  model.meshes[0] = mesh;
  model.materialCount = 1;
  model.materials = static_cast<Material*>(std::calloc(1, sizeof(Material)));
  Material& mat = model.materials[0];
  mat.shader = core().defaultShader;
  mat.maps = static_cast<MaterialMap*>(std::calloc(MAX_MATERIAL_MAPS, sizeof(MaterialMap)));
  mat.maps[MATERIAL_MAP_DIFFUSE].texture = {whiteTextureId(), 1, 1, 1,
                                            PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
  mat.maps[MATERIAL_MAP_DIFFUSE].color = WHITE;
  mat.maps[MATERIAL_MAP_METALNESS].color = WHITE;
  model.meshMaterial = static_cast<int*>(std::calloc(1, sizeof(int)));
  return model;
}

void UnloadModel(Model model) {
  for (int i = 0; i < model.meshCount && model.meshes; i++) UnloadMesh(model.meshes[i]);
  for (int i = 0; i < model.materialCount && model.materials; i++) {
    std::free(model.materials[i].maps);  // shaders and textures are shared: kept
  }
  std::free(model.meshes);
  std::free(model.materials);
  std::free(model.meshMaterial);
}

namespace {

void drawMeshWith(const Mesh& mesh, const Material& material, Color diffuse, const glm::mat4& m) {
  Core& c = core();
  flushBatch();  // keep the order of batched shapes and meshes as submitted
  if (!windowReady() || mesh.vaoId == 0 || mesh.vertexCount <= 0) return;
  const Shader& s = material.shader.id != 0 ? material.shader : c.defaultShader;
  const int* locs = s.locs ? s.locs : c.defaultShader.locs;
  glUseProgram(programOf(s));

  glm::mat4 model = c.transform * m;  // M first, then the push-stack transform
  if (locs[SHADER_LOC_COLOR_DIFFUSE] >= 0) {
    glUniform4f(locs[SHADER_LOC_COLOR_DIFFUSE], diffuse.r / 255.0f, diffuse.g / 255.0f,
                diffuse.b / 255.0f, diffuse.a / 255.0f);
  }
  setMatrix(locs[SHADER_LOC_MATRIX_VIEW], c.modelview);
  setMatrix(locs[SHADER_LOC_MATRIX_PROJECTION], c.projection);
  setMatrix(locs[SHADER_LOC_MATRIX_MODEL], model);
  setMatrix(locs[SHADER_LOC_MATRIX_NORMAL], glm::transpose(glm::inverse(model)));
  setMatrix(locs[SHADER_LOC_MATRIX_MVP], c.projection * c.modelview * model);

  // Map i on unit i, its sampler slot told so. A map whose slot the shader lacks is not
  // bound at all: it may be the render target being drawn into.
  bool unit0Bound = false;
  if (material.maps) {
    for (int i = 0; i < MAX_MATERIAL_MAPS; i++) {
      const MaterialMap& map = material.maps[i];
      int slot = SHADER_LOC_MAP_DIFFUSE + i;
      if (map.texture.id == 0 || slot >= MAX_SHADER_LOCATIONS || locs[slot] < 0) continue;
      glActiveTexture(GL_TEXTURE0 + GLenum(i));
      glBindTexture(GL_TEXTURE_2D, map.texture.id);
      glUniform1i(locs[slot], i);
      if (i == 0) unit0Bound = true;
    }
  }
  if (!unit0Bound) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, c.whiteTexture);
  }
  glActiveTexture(GL_TEXTURE0);

  // Constant inputs for absent arrays are context state, not VAO state.
  if (!mesh.texcoords) setConstantInput(1, {0, 0, 0, 1});
  if (!mesh.normals) setConstantInput(2, {0, 0, 1, 1});
  if (!mesh.colors) setConstantInput(3, {1, 1, 1, 1});

  glBindVertexArray(mesh.vaoId);
  if (mesh.indices && mesh.vboId && mesh.vboId[4]) {
    glDrawElements(GL_TRIANGLES, mesh.triangleCount * 3, GL_UNSIGNED_SHORT, nullptr);
  } else if (mesh.vboId && mesh.vboId[sharedIndexSlot]) {
    glDrawElements(GL_TRIANGLES, GLsizei(mesh.vboId[sharedCountSlot]), GL_UNSIGNED_INT, nullptr);
  } else {
    glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
  }
  countDrawn(mesh.triangleCount);
  // The array stays bound: unbinding would make the next draw set up its inputs afresh,
  // even for the same mesh. Whatever binds a buffer to an array binds its own array first.
}

}  // namespace

void DrawMesh(Mesh mesh, Material material, Matrix transform) {
  Color diffuse = material.maps ? material.maps[MATERIAL_MAP_DIFFUSE].color : WHITE;
  drawMeshWith(mesh, material, diffuse, toGlm(transform));
}

void DrawModelEx(Model model, Vector3 position, Vector3 rotationAxis, float rotationAngle,
                 Vector3 scale, Color tint) {
  glm::mat4 m(1.0f);
  m = glm::translate(m, glm::vec3(position.x, position.y, position.z));
  glm::vec3 axis(rotationAxis.x, rotationAxis.y, rotationAxis.z);
  if (glm::length(axis) > 0 && rotationAngle != 0) {
    m = glm::rotate(m, glm::radians(rotationAngle), glm::normalize(axis));
  }
  m = glm::scale(m, glm::vec3(scale.x, scale.y, scale.z));
  m = m * toGlm(model.transform);  // the model's own transform acts first
  for (int i = 0; i < model.meshCount; i++) {
    if (model.meshes == nullptr || model.materials == nullptr) return;
    int mi = model.meshMaterial ? model.meshMaterial[i] : 0;
    if (mi < 0 || mi >= model.materialCount) mi = 0;
    const Material& mat = model.materials[mi];
    Color base = mat.maps ? mat.maps[MATERIAL_MAP_DIFFUSE].color : WHITE;
    Color diffuse{static_cast<unsigned char>(base.r * tint.r / 255),
                  static_cast<unsigned char>(base.g * tint.g / 255),
                  static_cast<unsigned char>(base.b * tint.b / 255),
                  static_cast<unsigned char>(base.a * tint.a / 255)};
    drawMeshWith(model.meshes[i], mat, diffuse, m);
  }
}

Matrix rlGetMatrixProjection() { return fromGlm(core().projection); }
Matrix rlGetMatrixModelview() { return fromGlm(core().modelview); }
Matrix rlGetMatrixTransform() { return fromGlm(core().transform); }

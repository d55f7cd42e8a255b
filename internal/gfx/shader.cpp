// GLSL 330 programs, their shared location tables and uniform setters.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core_state.h"

using namespace gfxi;

namespace {

// Fallback vertex stage for a program that supplies only a fragment stage. It passes the texture
// coordinate and vertex colour through unchanged and leaves the diffuse tint to the fragment
// stage.
const char* defaultVertexSource = R"(#version 330
in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec4 vertexColor;
uniform mat4 mvp;
out vec2 fragTexCoord;
out vec4 fragColor;
void main() {
  fragTexCoord = vertexTexCoord;
  fragColor = vertexColor;
  gl_Position = mvp * vec4(vertexPosition, 1.0);
}
)";

// Fallback fragment stage for a program that supplies only a vertex stage. It multiplies the
// sampled texel by colDiffuse and the interpolated vertex colour, so the tint is applied per
// fragment here.
const char* defaultFragmentSource = R"(#version 330
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
uniform vec4 colDiffuse;
out vec4 finalColor;
void main() {
  finalColor = texture(texture0, fragTexCoord) * colDiffuse * fragColor;
}
)";

// The default program's own pair: the same picture, with the diffuse colour applied per
// vertex. A model draw's colour then changes only a vertex-stage value, which a software GL
// takes far more cheaply than a new fragment-stage value on every draw. The stages above
// stay as they are for a program that supplies only one of its own.
const char* tintingVertexSource = R"(#version 330
in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec4 vertexColor;
uniform mat4 mvp;
uniform vec4 colDiffuse;
out vec2 fragTexCoord;
out vec4 fragColor;
void main() {
  fragTexCoord = vertexTexCoord;
  fragColor = colDiffuse * vertexColor;
  gl_Position = mvp * vec4(vertexPosition, 1.0);
}
)";

// Used only with tintingVertexSource. It declares no colDiffuse, so in a program built from this
// pair the colDiffuse location belongs to the vertex stage.
const char* tintedFragmentSource = R"(#version 330
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
out vec4 finalColor;
void main() {
  finalColor = texture(texture0, fragTexCoord) * fragColor;
}
)";

// Returns the compiled shader name, or 0 after printing the info log and deleting the shader.
// Callers treat 0 as failure. It sets compilerUsed on every call, including failing ones.
GLuint compileStage(GLenum type, const char* source) {
  core().compilerUsed = true;
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported log length includes the terminating NUL. A length of zero or one still gives a
    // one-byte buffer, so data() always points at writable storage.
    std::string log(size_t(len > 1 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    std::fprintf(stderr, "gfx: %s shader failed to compile:\n%s\n",
                 type == GL_VERTEX_SHADER ? "vertex" : "fragment", log.c_str());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Returns 0 if either stage fails to compile, deleting whichever stage did compile, or if the link
// fails.
GLuint linkProgram(const char* vs, const char* fs) {
  GLuint v = compileStage(GL_VERTEX_SHADER, vs);
  GLuint f = compileStage(GL_FRAGMENT_SHADER, fs);
  if (v == 0 || f == 0) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  // Fixed attribute slots are bound before the link, which is when bindings take effect. Every
  // program built here then puts vertexPosition at 0, vertexTexCoord at 1 and so on, so one vertex
  // layout feeds them all.
  glBindAttribLocation(p, 0, "vertexPosition");
  glBindAttribLocation(p, 1, "vertexTexCoord");
  glBindAttribLocation(p, 2, "vertexNormal");
  glBindAttribLocation(p, 3, "vertexColor");
  glBindAttribLocation(p, 4, "vertexTangent");
  glBindAttribLocation(p, 5, "vertexTexCoord2");
  glLinkProgram(p);
  // The stage objects are detached and deleted whether or not the link succeeded. A failed program
  // is deleted just below.
  glDetachShader(p, v);
  glDetachShader(p, f);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::string log(size_t(len > 1 ? len : 1), '\0');
    glGetProgramInfoLog(p, len, nullptr, log.data());
    std::fprintf(stderr, "gfx: shader program failed to link:\n%s\n", log.c_str());
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Every entry starts at -1, meaning "absent". The caller owns the malloc'd table and must free it
// with std::free, as UnloadShader and destroyDefaultShader do.
int* newLocationTable() {
  int* locs = static_cast<int*>(std::malloc(sizeof(int) * MAX_SHADER_LOCATIONS));
  for (int i = 0; i < MAX_SHADER_LOCATIONS; i++) locs[i] = -1;
  return locs;
}

// Names the program lacks, or that the linker dropped as unused, come back as -1. texture1 fills
// the metalness slot and texture2 the normal-map slot.
void fillLocations(GLuint p, int* locs) {
  locs[SHADER_LOC_VERTEX_POSITION] = glGetAttribLocation(p, "vertexPosition");
  locs[SHADER_LOC_VERTEX_TEXCOORD01] = glGetAttribLocation(p, "vertexTexCoord");
  locs[SHADER_LOC_VERTEX_TEXCOORD02] = glGetAttribLocation(p, "vertexTexCoord2");
  locs[SHADER_LOC_VERTEX_NORMAL] = glGetAttribLocation(p, "vertexNormal");
  locs[SHADER_LOC_VERTEX_TANGENT] = glGetAttribLocation(p, "vertexTangent");
  locs[SHADER_LOC_VERTEX_COLOR] = glGetAttribLocation(p, "vertexColor");
  locs[SHADER_LOC_MATRIX_MVP] = glGetUniformLocation(p, "mvp");
  locs[SHADER_LOC_MATRIX_VIEW] = glGetUniformLocation(p, "matView");
  locs[SHADER_LOC_MATRIX_PROJECTION] = glGetUniformLocation(p, "matProjection");
  locs[SHADER_LOC_MATRIX_MODEL] = glGetUniformLocation(p, "matModel");
  locs[SHADER_LOC_MATRIX_NORMAL] = glGetUniformLocation(p, "matNormal");
  locs[SHADER_LOC_COLOR_DIFFUSE] = glGetUniformLocation(p, "colDiffuse");
  locs[SHADER_LOC_MAP_DIFFUSE] = glGetUniformLocation(p, "texture0");
  locs[SHADER_LOC_MAP_METALNESS] = glGetUniformLocation(p, "texture1");
  locs[SHADER_LOC_MAP_NORMAL] = glGetUniformLocation(p, "texture2");
}

// Id 0 never matches, so a Shader whose program failed to build never triggers a batch flush.
bool isBatchShader(const Shader& s) {
  const Core& c = core();
  return s.id != 0 && s.id == c.batchShader.id;
}

// Uploads to whichever program is currently bound. A sampler takes a texture unit index as an int.
// An unknown type is logged and nothing is uploaded.
void setUniform(int loc, const void* value, int uniformType, int count) {
  const float* f = static_cast<const float*>(value);
  const int* i = static_cast<const int*>(value);
  switch (uniformType) {
    case SHADER_UNIFORM_FLOAT: glUniform1fv(loc, count, f); break;
    case SHADER_UNIFORM_VEC2: glUniform2fv(loc, count, f); break;
    case SHADER_UNIFORM_VEC3: glUniform3fv(loc, count, f); break;
    case SHADER_UNIFORM_VEC4: glUniform4fv(loc, count, f); break;
    case SHADER_UNIFORM_INT:
    case SHADER_UNIFORM_SAMPLER2D: glUniform1iv(loc, count, i); break;
    default: std::fprintf(stderr, "gfx: unknown uniform type %d\n", uniformType); break;
  }
}

// Calls set(program, location) for every program mirroring location `loc` of `from`.
template <typename F>
void forEachMirror(GLuint from, int loc, F set) {
  Core& c = core();
  // Mirrors are registered by MirrorShaderUniforms. For example, if follower 12 maps source
  // location 3 to 7, a set at location 3 calls set(12, 7).
  auto it = c.uniformMirrors.find(from);
  if (it == c.uniformMirrors.end()) return;
  for (const Core::UniformMirror& m : it->second) {
    // Queued vertices for the follower are drawn first, so they keep the value they were batched
    // with.
    if (isBatchShader(Shader{m.to, nullptr})) flushBatch();
    if (auto l = m.location.find(loc); l != m.location.end()) set(m.to, l->second);
  }
}

// Every active uniform of `p` by name, each element of an array on its own.
template <typename F>
void forEachUniform(GLuint p, F visit) {
  GLint count = 0;
  glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
  for (GLint u = 0; u < count; u++) {
    char name[128];
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    // GL reports an array as one entry with size equal to its element count. The returned length
    // excludes the NUL, and a name longer than the buffer comes back truncated.
    glGetActiveUniform(p, static_cast<GLuint>(u), sizeof name, &len, &size, &type, name);
    std::string base(name, static_cast<size_t>(len));
    // Strips the "[0]" suffix, then rebuilds each element. For example, "lights[0]" with size 3
    // visits "lights[0]", "lights[1]" and "lights[2]", while a non-array keeps its bare name.
    if (base.size() > 3 && base.ends_with("[0]")) base.resize(base.size() - 3);
    for (GLint i = 0; i < size; i++) {
      visit(size > 1 ? base + "[" + std::to_string(i) + "]" : base, type);
    }
  }
}

}  // namespace

namespace gfxi {

// Drops the program both as a mirror source and as a follower of every other source, so no setter
// later binds this deleted name. Map entries whose follower list becomes empty are kept.
void forgetMirrors(GLuint program) {
  Core& c = core();
  c.uniformMirrors.erase(program);
  for (auto& [from, followers] : c.uniformMirrors) {
    std::erase_if(followers, [&](const Core::UniformMirror& m) { return m.to == program; });
  }
}

// On a link failure the Shader has id 0 and an all -1 table, which destroyDefaultShader still
// frees.
Shader createDefaultShader() {
  Shader s{linkProgram(tintingVertexSource, tintedFragmentSource), newLocationTable()};
  if (s.id != 0) fillLocations(s.id, s.locs);
  return s;
}

void destroyDefaultShader() {
  Core& c = core();
  if (c.defaultShader.id) glDeleteProgram(c.defaultShader.id);
  std::free(c.defaultShader.locs);
  // The core's copy is zeroed, so later comparisons with defaultShader see neither an id nor a
  // table.
  c.defaultShader = {0, nullptr};
}

}  // namespace gfxi

// The result always owns a fresh table, even when creation fails or there is no window, so it must
// still go through UnloadShader. With two null sources it builds the default shader's own pair.
// With one null source, that stage comes from the matching fallback above.
Shader LoadShaderFromMemory(const char* vsCode, const char* fsCode) {
  Shader s{0, newLocationTable()};
  if (!windowReady()) return s;
  if (vsCode == nullptr && fsCode == nullptr) {
    s.id = linkProgram(tintingVertexSource, tintedFragmentSource);
  } else {
    s.id = linkProgram(vsCode ? vsCode : defaultVertexSource,
                       fsCode ? fsCode : defaultFragmentSource);
  }
  if (s.id != 0) fillLocations(s.id, s.locs);
  return s;
}

void UnloadShader(Shader shader) {
  Core& c = core();
  // A copy of the default shader shares its table. Returning here keeps that table from being
  // freed out from under the default.
  if (shader.locs != nullptr && shader.locs == c.defaultShader.locs) return;
  // The default program is never deleted here, and GL calls are skipped without a window. In every
  // case that gets past the first check, the table is still freed.
  if (shader.id != 0 && shader.id != c.defaultShader.id && windowReady()) {
    if (isBatchShader(shader)) EndShaderMode();
    glDeleteProgram(shader.id);
    forgetMirrors(shader.id);
  }
  std::free(shader.locs);
}

int GetShaderLocation(Shader shader, const char* uniformName) {
  // The raw GL location returned here is what the SetShaderValue functions expect as locIndex.
  if (shader.id == 0 || uniformName == nullptr || !windowReady()) return -1;
  return glGetUniformLocation(shader.id, uniformName);
}

void SetShaderValueV(Shader shader, int locIndex, const void* value, int uniformType, int count) {
  if (locIndex < 0 || shader.id == 0 || value == nullptr || count < 1 || !windowReady()) return;
  if (isBatchShader(shader)) flushBatch();
  // The last program set stays bound after return: this shader, or the last mirror if any exist.
  glUseProgram(shader.id);
  setUniform(locIndex, value, uniformType, count);
  forEachMirror(shader.id, locIndex, [&](GLuint to, int loc) {
    glUseProgram(to);
    setUniform(loc, value, uniformType, count);
  });
}

void SetShaderValue(Shader shader, int locIndex, const void* value, int uniformType) {
  SetShaderValueV(shader, locIndex, value, uniformType, 1);
}

// Copies the current value of each uniform of `to` that `from` also has under the same name,
// element by element for arrays. Only float scalars and vectors, mat4, int, bool and sampler2D are
// copied; every other type is left untouched. f holds 16 floats, enough for a mat4, the largest
// type handled.
void CopyShaderUniforms(Shader from, Shader to) {
  if (from.id == 0 || to.id == 0 || !windowReady()) return;
  if (isBatchShader(to)) flushBatch();
  glUseProgram(to.id);
  forEachUniform(to.id, [&](const std::string& el, GLenum type) {
    const GLint src = glGetUniformLocation(from.id, el.c_str());
    const GLint dst = glGetUniformLocation(to.id, el.c_str());
    if (src < 0 || dst < 0) return;
    float f[16];
    GLint n[4];
    switch (type) {
      case GL_FLOAT: glGetUniformfv(from.id, src, f); glUniform1fv(dst, 1, f); break;
      case GL_FLOAT_VEC2: glGetUniformfv(from.id, src, f); glUniform2fv(dst, 1, f); break;
      case GL_FLOAT_VEC3: glGetUniformfv(from.id, src, f); glUniform3fv(dst, 1, f); break;
      case GL_FLOAT_VEC4: glGetUniformfv(from.id, src, f); glUniform4fv(dst, 1, f); break;
      case GL_FLOAT_MAT4:
        glGetUniformfv(from.id, src, f);
        glUniformMatrix4fv(dst, 1, GL_FALSE, f);
        break;
      case GL_INT:
      case GL_BOOL:
      // For a sampler this copies the texture unit number, not a texture.
      case GL_SAMPLER_2D: glGetUniformiv(from.id, src, n); glUniform1iv(dst, 1, n); break;
      default: break;
    }
  });
}

// Copies the values once, then records a location map so later SetShaderValue and
// SetShaderValueMatrix calls on `from` also reach `to`. Calling it twice for the same pair adds a
// second mirror entry.
void MirrorShaderUniforms(Shader from, Shader to) {
  if (from.id == 0 || to.id == 0 || from.id == to.id || !windowReady()) return;
  CopyShaderUniforms(from, to);
  Core::UniformMirror m{to.id, {}};
  forEachUniform(from.id, [&](const std::string& el, GLenum) {
    const GLint src = glGetUniformLocation(from.id, el.c_str());
    const GLint dst = glGetUniformLocation(to.id, el.c_str());
    // For example, "mvp" at location 0 in `from` and 4 in `to` records 0 → 4. Names missing from
    // either program are not recorded.
    if (src >= 0 && dst >= 0) m.location[src] = dst;
  });
  core().uniformMirrors[from.id].push_back(std::move(m));
}

void SetShaderValueMatrix(Shader shader, int locIndex, Matrix mat) {
  if (locIndex < 0 || shader.id == 0 || !windowReady()) return;
  if (isBatchShader(shader)) flushBatch();
  float m[16];
  // The matrix is flattened to 16 floats and uploaded with transpose off. Each mirror receives the
  // same array.
  toFloat16(mat, m);
  glUseProgram(shader.id);
  glUniformMatrix4fv(locIndex, 1, GL_FALSE, m);
  forEachMirror(shader.id, locIndex, [&](GLuint to, int loc) {
    glUseProgram(to);
    glUniformMatrix4fv(loc, 1, GL_FALSE, m);
  });
}

void SetShaderValueTexture(Shader shader, int locIndex, Texture2D texture) {
  if (locIndex < 0 || shader.id == 0 || !windowReady()) return;
  Core& c = core();
  if (isBatchShader(shader)) flushBatch();
  // Unit 0 is never chosen. The search first looks for a unit from 1 to batchTextureUnits already
  // holding this texture, then for the first empty one. For example, if unit 2 holds this texture
  // the answer is 2; otherwise, if unit 3 is the first empty unit, it is 3. If every unit holds
  // another texture, the call logs and sets nothing.
  int unit = 0;
  for (int u = 1; u <= batchTextureUnits && unit == 0; u++) {
    if (c.unitTexture[size_t(u)] == texture.id) unit = u;
  }
  for (int u = 1; u <= batchTextureUnits && unit == 0; u++) {
    if (c.unitTexture[size_t(u)] == 0) unit = u;
  }
  if (unit == 0) {
    std::fprintf(stderr, "gfx: no free texture unit for SetShaderValueTexture\n");
    return;
  }
  // This only records the texture in unitTexture and points the sampler at that unit. It binds no
  // texture itself and does not update mirrors.
  c.unitTexture[size_t(unit)] = texture.id;
  glUseProgram(shader.id);
  glUniform1i(locIndex, unit);
}

// Images decoded from memory, textures, render targets and texture mode.
#include <cstdio>
#include <cstdlib>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#include <stb_image.h>

#include <glm/gtc/matrix_transform.hpp>

#include "core_state.h"

using namespace gfxi;

namespace {

// A point-sampled texture wrapped as given (GL_REPEAT, GL_CLAMP_TO_EDGE); data may be null.
GLuint newTexture(GLint internal, int width, int height, GLenum format, GLenum type,
                  const void* data, GLint wrap) {
  // Leaves GL_TEXTURE_2D bound to 0 on return, so a caller that adjusts the texture afterwards
  // must bind it again. GL reports no error here for a zero width or height, so callers check
  // sizes before calling.
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows of one- or three-byte texels are tightly packed in image data. With GL's default
  // alignment of 4, a 3-wide RGB row would be read as 12 bytes instead of 9 and every later row
  // would shear. The setting stays at 1 for later uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, type, data);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Point sampling keeps pixel art and glyph edges sharp. SetTextureFilter can change this per
  // texture later.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

// A point-sampled texture clamped at its edges, for drawing into and reading back texel by
// texel; data may be null.
GLuint newTargetTexture(GLint internal, int width, int height, GLenum format, GLenum type,
                        const void* data) {
  // Clamping stops a target's edge texels from bleeding into the opposite edge when sampled at its
  // borders.
  return newTexture(internal, width, height, format, type, data, GL_CLAMP_TO_EDGE);
}

// A depth buffer that is never sampled: by default 24 bits with 8 of stencil as the window's
// has, so that depth can be copied between them (rlCopyFramebuffer).
GLuint newDepthRenderbuffer(int width, int height, GLenum format = GL_DEPTH24_STENCIL8) {
  // No flush here; the public rl* wrappers flush before calling this.
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  glBindRenderbuffer(GL_RENDERBUFFER, id);
  glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  return id;
}

}  // namespace

Image LoadImageFromMemory(const char* fileType, const unsigned char* fileData, int dataSize) {
  // Every failure returns this zeroed image. Its data is null, and std::free(nullptr) does
  // nothing, so UnloadImage may be called on it.
  Image image{nullptr, 0, 0, 0, 0};
  if (fileData == nullptr || dataSize <= 0) return image;
  int w = 0, h = 0, channels = 0;
  // Asking stb for 4 channels converts grey, grey-alpha and RGB sources to RGBA. That is why the
  // format below is RGBA8 whatever `channels` reports.
  unsigned char* pixels = stbi_load_from_memory(fileData, dataSize, &w, &h, &channels, 4);
  if (pixels == nullptr) {
    std::fprintf(stderr, "gfx: cannot decode %s image: %s\n", fileType ? fileType : "?",
                 stbi_failure_reason());
    return image;
  }
  image.data = pixels;  // stb allocates with malloc, so UnloadImage's free matches
  image.width = w;
  image.height = h;
  image.mipmaps = 1;
  image.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
  return image;
}

void UnloadImage(Image image) { std::free(image.data); }

Texture2D LoadTextureFromImage(Image image) {
  Texture2D t{0, 0, 0, 0, 0};
  // Creating a texture needs the window's GL context. Without one the zero texture comes back.
  if (!windowReady() || image.data == nullptr || image.width <= 0 || image.height <= 0) return t;
  GLenum internal = GL_RGBA8, format = GL_RGBA;
  GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  // Single- and two-channel images are stored compactly and widened by swizzle when sampled. Grey
  // reads as (r, r, r, 1) and grey-alpha as (r, r, r, g). RGB8 needs no swizzle because GL
  // supplies alpha 1 for a missing channel.
  switch (image.format) {
    case PIXELFORMAT_UNCOMPRESSED_GRAYSCALE:
      internal = GL_R8, format = GL_RED;
      swizzle[1] = swizzle[2] = GL_RED, swizzle[3] = GL_ONE;
      break;
    case PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA:
      internal = GL_RG8, format = GL_RG;
      swizzle[1] = swizzle[2] = GL_RED, swizzle[3] = GL_GREEN;
      break;
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8: internal = GL_RGB8, format = GL_RGB; break;
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8A8: break;
    // Any other format, such as compressed ones, is refused with the zero texture.
    default:
      std::fprintf(stderr, "gfx: unsupported image format %d\n", image.format);
      return t;
  }
  // Row 0 of the image goes to v = 0 as it is: no flip.
  const GLuint id = newTexture(GLint(internal), image.width, image.height, format,
                               GL_UNSIGNED_BYTE, image.data, GL_REPEAT);
  // newTexture unbound the texture, so it is bound again to set the swizzle.
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glBindTexture(GL_TEXTURE_2D, 0);
  t.id = id;
  t.width = image.width;
  t.height = image.height;
  t.mipmaps = 1;
  t.format = image.format;
  return t;
}

void UnloadTexture(Texture2D texture) {
  if (texture.id == 0 || !windowReady()) return;
  flushBatch();  // pending draws may still sample it
  glDeleteTextures(1, &texture.id);
}

void SetTextureFilter(Texture2D texture, int filter) {
  if (texture.id == 0 || !windowReady()) return;
  // Quads already batched are drawn with the old filter before it changes.
  flushBatch();
  // Every value other than TEXTURE_FILTER_BILINEAR gives nearest, so unknown filter values do not
  // fail.
  GLint f = filter == TEXTURE_FILTER_BILINEAR ? GL_LINEAR : GL_NEAREST;
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void SetTextureWrap(Texture2D texture, int wrap) {
  if (texture.id == 0 || !windowReady()) return;
  flushBatch();
  // Every value other than TEXTURE_WRAP_CLAMP gives repeat.
  const GLint w = wrap == TEXTURE_WRAP_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
  glBindTexture(GL_TEXTURE_2D, 0);
}

RenderTexture2D LoadRenderTexture(int width, int height) {
  RenderTexture2D rt{};
  if (!windowReady()) return rt;
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "gfx: render texture of size %dx%d refused\n", width, height);
    return rt;
  }
  // The target is made of three objects: an RGBA8 colour texture, a 24/8 depth-stencil
  // renderbuffer and the framebuffer holding both.
  GLuint fbo = 0;
  GLuint color =
      newTexture(GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, GL_REPEAT);
  GLuint depth = newDepthRenderbuffer(width, height);

  // The current binding is restored afterwards. Creating a target while inside BeginTextureMode
  // therefore does not redirect the drawing in progress.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  // On an incomplete framebuffer all three objects are deleted and the zero target is returned. No
  // partial target escapes.
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    std::fprintf(stderr, "gfx: render texture %dx%d incomplete (0x%x)\n", width, height, status);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
    return rt;
  }
  rt.id = fbo;
  rt.texture = {color, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
  // Format 0 marks the depth part as a renderbuffer with no pixel format of its own.
  rt.depth = {depth, width, height, 1, 0};
  return rt;
}

void UnloadRenderTexture(RenderTexture2D target) {
  if (target.id == 0 || !windowReady()) return;
  flushBatch();
  glDeleteFramebuffers(1, &target.id);
  // Attachments with id 0 are skipped, so a partly filled RenderTexture2D can be unloaded.
  if (target.texture.id) glDeleteTextures(1, &target.texture.id);
  if (target.depth.id) glDeleteRenderbuffers(1, &target.depth.id);
}

void BeginTextureMode(RenderTexture2D target) {
  Core& c = core();
  if (!windowReady() || target.id == 0) return;
  // Flushing first sends draws queued for the previous framebuffer there, before the binding
  // changes.
  flushBatch();
  glBindFramebuffer(GL_FRAMEBUFFER, target.id);
  glViewport(0, 0, target.texture.width, target.texture.height);
  // The window's kind of projection: the top of the drawing space lands in the highest
  // texel rows, so an upright copy samples it with a negative source height.
  setProjection2D(target.texture.width, target.texture.height);
  // Transforms set before the call do not carry into the target. Both here and in EndTextureMode
  // the matrix starts from identity.
  c.modelview = glm::mat4(1.0f);
  resetTransform();
  c.textureMode = true;
  c.targetW = target.texture.width;
  c.targetH = target.texture.height;
}

void EndTextureMode() {
  Core& c = core();
  if (!windowReady()) return;
  flushBatch();
  // This always returns to the window, even after nested BeginTextureMode calls, because the
  // earlier target is not remembered.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The viewport uses framebuffer pixels (fbW, fbH), while the projection uses screen units. On a
  // display where these differ, screen coordinates are scaled onto the larger framebuffer.
  glViewport(0, 0, c.fbW, c.fbH);
  setProjection2D(c.screenW, c.screenH);
  c.modelview = glm::mat4(1.0f);
  resetTransform();
  c.textureMode = false;
  c.targetW = c.screenW;
  c.targetH = c.screenH;
}

namespace {

// Runs f with framebuffer fbo bound, then binds back whatever was bound before.
template <typename F>
void withFramebuffer(unsigned int fbo, F f) {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  // The framebuffer is restored after f, so f must not rely on leaving a binding behind.
  f();
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

}  // namespace

unsigned int rlLoadTexture(const void* data, int width, int height, int format, int mipmapCount) {
  // Mipmap counts of 0 and 1 are accepted; uploading a chain is not supported.
  if (!windowReady() || width <= 0 || height <= 0 || mipmapCount > 1) return 0;
  GLenum internal = 0, type = 0, layout = GL_RGBA;
  switch (format) {
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8A8: internal = GL_RGBA8, type = GL_UNSIGNED_BYTE; break;
    // Sixteen-bit channels are stored as half floats, so values above 1 survive in the texture.
    case PIXELFORMAT_UNCOMPRESSED_R16G16B16A16: internal = GL_RGBA16F, type = GL_HALF_FLOAT; break;
    case PIXELFORMAT_UNCOMPRESSED_R32G32B32A32: internal = GL_RGBA32F, type = GL_FLOAT; break;
    // One byte a texel: drawn into, it keeps the red channel; sampled, it reads as grey
    // (r, r, r, 1), as the same values in an RGBA8 target with grey drawn into it would.
    case PIXELFORMAT_UNCOMPRESSED_GRAYSCALE:
      internal = GL_R8, type = GL_UNSIGNED_BYTE, layout = GL_RED;
      break;
    default:
      std::fprintf(stderr, "gfx: unsupported texture format %d\n", format);
      return 0;
  }
  // Pending quads may sample a texture whose id GL is about to reuse, so they are drawn first.
  flushBatch();
  const GLuint id = newTargetTexture(GLint(internal), width, height, layout, type, data);
  if (format == PIXELFORMAT_UNCOMPRESSED_GRAYSCALE) {
    const GLint grey[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, grey);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  return id;
}

// Sixteen-bit depth with no stencil. Its layout differs from the window's 24/8 buffer.
unsigned int rlLoadDepthRenderbuffer16(int width, int height) {
  if (!windowReady() || width <= 0 || height <= 0) return 0;
  flushBatch();
  return newDepthRenderbuffer(width, height, GL_DEPTH_COMPONENT16);
}

unsigned int rlLoadTextureDepth(int width, int height, bool useRenderBuffer) {
  if (!windowReady() || width <= 0 || height <= 0) return 0;
  flushBatch();
  // Both branches give 24-bit depth with 8 of stencil, matching the window so that
  // rlCopyFramebuffer can move depth between them.
  if (useRenderBuffer) return newDepthRenderbuffer(width, height);
  return newTargetTexture(GL_DEPTH24_STENCIL8, width, height, GL_DEPTH_STENCIL,
                          GL_UNSIGNED_INT_24_8, nullptr);
}

namespace {

// Copies the bottom-left w x h pixels of framebuffer `from` to those of `to` (the layers of
// mask), whatever scissor is set, and leaves the bindings and the scissor as they were. False
// when the platform refused the copy.
bool copyFramebufferPixels(GLuint from, GLuint to, int w, int h, GLbitfield mask) {
  flushBatch();
  // Clearing earlier errors makes the check after the blit report only the blit's own result.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint draw = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  GLint read = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  // The blit is clipped by the scissor test, so the scissor is switched off for the copy and
  // restored after.
  const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  // Nearest filtering is required when the mask includes depth or stencil. The source and
  // destination rectangles have the same size, so no scaling happens.
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, mask, GL_NEAREST);
  const bool ok = glGetError() == GL_NO_ERROR;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
  if (scissor) glEnable(GL_SCISSOR_TEST);
  return ok;
}

// The framebuffer being drawn into: the window's, or BeginTextureMode's target.
GLuint drawFramebuffer() {
  // The draw binding stays valid during texture mode because BeginTextureMode binds
  // GL_FRAMEBUFFER, which sets draw and read together.
  GLint draw = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  return GLuint(draw);
}

}  // namespace

bool rlCopyFramebufferTo(unsigned int dst, int w, int h) {
  if (!windowReady() || dst == 0 || w <= 0 || h <= 0) return false;
  // Colour only: the current draw target goes into dst, for example to save a frame mid-draw.
  return copyFramebufferPixels(drawFramebuffer(), dst, w, h, GL_COLOR_BUFFER_BIT);
}

bool rlCopyFramebuffer(unsigned int src, int w, int h, bool colour, bool depth) {
  if (!windowReady() || src == 0 || w <= 0 || h <= 0 || (!colour && !depth)) return false;
  // With both flags set, colour and depth are copied in one blit. For depth, the two buffers must
  // have matching formats.
  const GLbitfield mask =
      (colour ? GL_COLOR_BUFFER_BIT : 0u) | (depth ? GL_DEPTH_BUFFER_BIT : 0u);
  return copyFramebufferPixels(src, drawFramebuffer(), w, h, mask);
}

void rlUnloadTexture(unsigned int id) {
  if (id == 0 || !windowReady()) return;
  flushBatch();
  // rlLoadTextureDepth can return either kind of object under the same id type, so GL is asked
  // which kind the id names before deleting it.
  if (glIsRenderbuffer(id)) {
    glDeleteRenderbuffers(1, &id);
  } else {
    glDeleteTextures(1, &id);
  }
}

unsigned int rlLoadFramebuffer() {
  if (!windowReady()) return 0;
  GLuint fbo = 0;
  // The framebuffer is only named here. It becomes usable after rlFramebufferAttach, and
  // rlFramebufferComplete can check it.
  glGenFramebuffers(1, &fbo);
  return fbo;
}


void rlFramebufferAttach(unsigned int fboId, unsigned int texId, int attachType, int texType,
                         int mipLevel) {
  (void)texType;
  if (fboId == 0 || !windowReady()) return;
  flushBatch();
  withFramebuffer(fboId, [&] {
    if (attachType == RL_ATTACHMENT_DEPTH) {
      if (glIsRenderbuffer(texId)) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, texId);
      } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texId,
                               mipLevel);
      }
    } else if (attachType >= RL_ATTACHMENT_COLOR_CHANNEL0 &&
               attachType <= RL_ATTACHMENT_COLOR_CHANNEL3) {
      // attachType is added to GL_COLOR_ATTACHMENT0. attachType values outside depth and the four
      // colour channels attach nothing.
      glFramebufferTexture2D(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + attachType),
                             GL_TEXTURE_2D, texId, mipLevel);
    }
  });
}

bool rlFramebufferComplete(unsigned int id) {
  if (id == 0 || !windowReady()) return false;
  // Stays UNDEFINED unless the check inside the callback runs, and then counts as incomplete.
  GLenum status = GL_FRAMEBUFFER_UNDEFINED;
  withFramebuffer(id, [&] { status = glCheckFramebufferStatus(GL_FRAMEBUFFER); });
  if (status != GL_FRAMEBUFFER_COMPLETE)
    std::fprintf(stderr, "gfx: framebuffer %u incomplete (0x%x)\n", id, status);
  return status == GL_FRAMEBUFFER_COMPLETE;
}

void rlUnloadFramebuffer(unsigned int id) {
  if (id == 0 || !windowReady()) return;
  flushBatch();
  glDeleteFramebuffers(1, &id);
}

void rlEnableFramebuffer(unsigned int id) {
  if (!windowReady()) return;
  flushBatch();
  // GL_FRAMEBUFFER sets read and draw together. An id of 0 returns to the window.
  glBindFramebuffer(GL_FRAMEBUFFER, id);
}

void rlDisableFramebuffer() { rlEnableFramebuffer(0); }

void rlBindFramebuffer(unsigned int target, unsigned int id) {
  // Only the separate read and draw targets are accepted; any other value is ignored.
  if (!windowReady() || (target != RL_READ_FRAMEBUFFER && target != RL_DRAW_FRAMEBUFFER)) return;
  flushBatch();
  glBindFramebuffer(GLenum(target), id);
}

void rlBlitFramebuffer(int srcX, int srcY, int srcX1, int srcY1, int dstX, int dstY, int dstX1,
                       int dstY1, int bufferMask) {
  if (!windowReady()) return;
  flushBatch();
  // The source and destination come from the current read and draw bindings, set for example with
  // rlBindFramebuffer. Scaling always uses nearest filtering.
  glBlitFramebuffer(srcX, srcY, srcX1, srcY1, dstX, dstY, dstX1, dstY1, GLbitfield(bufferMask),
                    GL_NEAREST);
}

void rlActiveDrawBuffers(int count) {
  // Counts outside 1 to 4 are ignored, because only four attachments are listed.
  if (!windowReady() || count < 1 || count > 4) return;
  flushBatch();
  const GLenum buffers[4] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                             GL_COLOR_ATTACHMENT3};
  glDrawBuffers(count, buffers);
}

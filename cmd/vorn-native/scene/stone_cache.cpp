// The stone's colour kept between frames.
#include "scene/stone_cache.h"

#include <algorithm>

namespace vorn::native {

namespace {

bool sameVec(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool sameCamera(const Camera3D& a, const Camera3D& b) {
  return sameVec(a.position, b.position) && sameVec(a.target, b.target) && sameVec(a.up, b.up) &&
         a.fovy == b.fovy && a.projection == b.projection;
}

bool sameCube(const envCube& a, const envCube& b) {
  return sameVec(a.pos, b.pos) && sameVec(a.size, b.size) && a.tint.r == b.tint.r &&
         a.tint.g == b.tint.g && a.tint.b == b.tint.b && a.tint.a == b.tint.a;
}

bool sameCubes(const std::vector<envCube>& a, const std::vector<envCube>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameCube);
}

// The stone's layers (colour, surface, depth) and its three light layers, all w x h; false,
// with nothing left made, when the platform cannot give them.
bool makeLayers(stoneCache& c, int w, int h) {
  c.unload();
  const unsigned int fbo = rlLoadFramebuffer();
  const unsigned int colour =
      rlLoadTexture(nullptr, w, h, PIXELFORMAT_UNCOMPRESSED_R16G16B16A16, 1);
  const unsigned int surface =
      rlLoadTexture(nullptr, w, h, PIXELFORMAT_UNCOMPRESSED_R32G32B32A32, 1);
  const unsigned int depth = rlLoadTextureDepth(w, h, false);
  const unsigned int lightFbo = rlLoadFramebuffer();
  bool lightMade = lightFbo != 0;
  for (Texture2D& t : c.light) {
    t = {rlLoadTexture(nullptr, w, h, PIXELFORMAT_UNCOMPRESSED_R16G16B16A16, 1), w, h, 1,
         PIXELFORMAT_UNCOMPRESSED_R16G16B16A16};
    lightMade = lightMade && t.id != 0;
  }
  c.lightTarget.id = lightFbo;
  c.lightTarget.texture = c.light[0];
  c.target.id = fbo;
  c.target.texture = {colour, w, h, 1, PIXELFORMAT_UNCOMPRESSED_R16G16B16A16};
  c.target.depth = {depth, w, h, 1, 0};
  c.surface = {surface, w, h, 1, PIXELFORMAT_UNCOMPRESSED_R32G32B32A32};
  if (fbo == 0 || colour == 0 || surface == 0 || depth == 0 || !lightMade) {
    c.unload();
    return false;
  }
  rlFramebufferAttach(fbo, colour, RL_ATTACHMENT_COLOR_CHANNEL0, RL_ATTACHMENT_TEXTURE2D, 0);
  rlFramebufferAttach(fbo, surface, RL_ATTACHMENT_COLOR_CHANNEL1, RL_ATTACHMENT_TEXTURE2D, 0);
  rlFramebufferAttach(fbo, depth, RL_ATTACHMENT_DEPTH, RL_ATTACHMENT_TEXTURE2D, 0);
  for (int k = 0; k < 3; k++) {
    rlFramebufferAttach(lightFbo, c.light[size_t(k)].id, RL_ATTACHMENT_COLOR_CHANNEL0 + k,
                        RL_ATTACHMENT_TEXTURE2D, 0);
  }
  if (!rlFramebufferComplete(fbo) || !rlFramebufferComplete(lightFbo)) {
    c.unload();
    return false;
  }
  c.targetW = w;
  c.targetH = h;
  return true;
}

// Runs draw into the first count colour layers of target and its depth, all cleared, as cam
// sees them, with blending off: every layer takes the values as they are (the surface's w and
// the torch weights are no opacity).
template <typename F>
void intoLayers(const RenderTexture2D& target, int count, const Camera3D& cam, F draw) {
  BeginTextureMode(target);
  rlActiveDrawBuffers(count);
  ClearBackground(BLANK);
  BeginMode3D(cam);
  rlDisableColorBlend();
  draw();
  rlEnableColorBlend();
  EndMode3D();
  EndTextureMode();
}

}  // namespace

void stoneCache::unload() {
  if (target.id != 0) rlUnloadFramebuffer(target.id);
  rlUnloadTexture(target.texture.id);
  rlUnloadTexture(target.depth.id);
  rlUnloadTexture(surface.id);
  if (lightTarget.id != 0) rlUnloadFramebuffer(lightTarget.id);
  for (Texture2D& t : light) {
    rlUnloadTexture(t.id);
    t = {};
  }
  target = {};
  surface = {};
  lightTarget = {};
  targetW = targetH = 0;
  seen = false;
  drawn = false;
  shaded = false;
  prepared = false;
  ready = false;
}

void prepareStone(stoneCache& c, envShader& env, const Camera3D& cam, stoneSet st, int w,
                  int h) {
  c.frame = std::move(st);
  c.prepared = true;
  c.ready = false;
  // Without the shader there is nothing to keep: the stone is drawn straight, as plain cubes.
  if (w <= 0 || h <= 0 || env.sh.id == 0) return;
  if (c.target.id == 0 || c.targetW != w || c.targetH != h) {
    // A size the platform refused is not asked for again every frame.
    if (c.refusedW == w && c.refusedH == h) return;
    if (!makeLayers(c, w, h)) {
      c.refusedW = w;
      c.refusedH = h;
      return;
    }
  }

  const auto& byMat = c.frame.batches.byMat;
  bool same = c.seen && sameCamera(c.cam, cam) && c.colourGen == env.colourGen;
  for (int m = 0; same && m < static_cast<int>(c.cubes.size()); m++)
    same = sameCubes(c.cubes[static_cast<size_t>(m)], byMat[m]);
  if (!same) {
    // A frame unlike the last one (the camera gliding, a door opening) is drawn straight:
    // the layers would cost more than they save if the next frame changes again.
    c.cam = cam;
    c.colourGen = env.colourGen;
    for (size_t m = 0; m < c.cubes.size(); m++) c.cubes[m] = byMat[m];
    c.seen = true;
    c.drawn = false;
    return;
  }
  if (!c.drawn) {
    intoLayers(c.target, 2, cam, [&] {
      // The depth pass writes zeros over the cleared layers: they stay as they are.
      env.layDepth(c.frame.depthFirst);
      for (int m : {envWall, envFloor, envRubble, envMoss}) {
        if (byMat[m].empty()) continue;
        env.setLayerMat(m);
        for (const envCube& q : byMat[m]) env.cube(q.pos, q.size, q.tint);
      }
      EndShaderMode();
    });
    c.drawn = true;
    c.shaded = false;
    c.layerDraws++;
  }
  if (!c.shaded || c.lightGen != env.lightGen) {
    intoLayers(c.lightTarget, 3, cam, [&] { env.shade(c.surface); });
    c.lightGen = env.lightGen;
    c.shaded = true;
    c.shadings++;
  }
  c.ready = true;
}

std::vector<envCube> drawPreparedStone(stoneCache& c, envShader& env) {
  if (c.ready) {
    env.relight(c.target.texture, c.light, c.target.depth);
    const std::vector<envCube>& lava = c.frame.batches.byMat[envLava];
    if (!lava.empty()) {
      env.begin();
      env.setMat(envLava);
      for (const envCube& q : lava) env.cube(q.pos, q.size, q.tint);
      env.end();
    }
  } else {
    drawStone(env, c.frame);
  }
  c.prepared = false;
  c.ready = false;
  return std::move(c.frame.batches.faded);
}

}  // namespace vorn::native

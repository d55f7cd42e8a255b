// The stone's colour kept between frames.
#include "scene/stone_cache.h"

#include <algorithm>
#include <cmath>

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

// The stone's layers (colour, face, depth) and its three light layers, all w x h; false,
// with nothing left made, when the platform cannot give them. The colour, the light and the
// torch weights lie between 0 and 1, and 8 bits keep them within a level of the picture
// (the relighting reads 8-bit layers much faster than half floats); the face layer holds
// 8-bit values only, and where on its face each pixel lies comes back from the depth.
bool makeLayers(stoneCache& c, int w, int h) {
  c.unload();
  const unsigned int fbo = rlLoadFramebuffer();
  const unsigned int colour = rlLoadTexture(nullptr, w, h, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 1);
  const unsigned int face = rlLoadTexture(nullptr, w, h, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 1);
  const unsigned int depth = rlLoadTextureDepth(w, h, false);
  const unsigned int lightFbo = rlLoadFramebuffer();
  bool lightMade = lightFbo != 0;
  for (Texture2D& t : c.light) {
    t = {rlLoadTexture(nullptr, w, h, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 1), w, h, 1,
         PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    lightMade = lightMade && t.id != 0;
  }
  c.lightTarget.id = lightFbo;
  c.lightTarget.texture = c.light[0];
  c.target.id = fbo;
  c.target.texture = {colour, w, h, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
  c.target.depth = {depth, w, h, 1, 0};
  c.face = {face, w, h, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
  if (fbo == 0 || colour == 0 || face == 0 || depth == 0 || !lightMade) {
    c.unload();
    return false;
  }
  rlFramebufferAttach(fbo, colour, RL_ATTACHMENT_COLOR_CHANNEL0, RL_ATTACHMENT_TEXTURE2D, 0);
  rlFramebufferAttach(fbo, face, RL_ATTACHMENT_COLOR_CHANNEL1, RL_ATTACHMENT_TEXTURE2D, 0);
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

// The target the relit stone is kept in, made the first time it is kept; false when the
// platform cannot give it. It is a saving, not a need: without it every frame relights it all.
bool makeLit(stoneCache& c) {
  if (c.lit.id != 0) return true;
  const unsigned int litFbo = rlLoadFramebuffer();
  const unsigned int lit =
      rlLoadTexture(nullptr, c.targetW, c.targetH, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 1);
  if (litFbo != 0 && lit != 0) {
    rlFramebufferAttach(litFbo, lit, RL_ATTACHMENT_COLOR_CHANNEL0, RL_ATTACHMENT_TEXTURE2D, 0);
    if (rlFramebufferComplete(litFbo)) {
      c.lit = {litFbo, {lit, c.targetW, c.targetH, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8}, {}};
      return true;
    }
  }
  if (litFbo != 0) rlUnloadFramebuffer(litFbo);
  rlUnloadTexture(lit);
  return false;
}

void unloadLit(stoneCache& c) {
  if (c.lit.id != 0) rlUnloadFramebuffer(c.lit.id);
  rlUnloadTexture(c.lit.texture.id);
  c.lit = {};
  c.litKept = false;
}

// Past this share of the target, relighting the parts the torches reach costs about what
// relighting it all does, and the copy of the kept stone comes on top.
constexpr double reachRelightShare = 0.6;

// Inside the frame's 3D mode, with the layers' depth copied into the target and the kept
// stone ready: copies it into the target and relights the parts the current torches reach.
// False, with the target's colour as it was or holding the kept stone, when the whole stone
// is to be relit instead.
bool relightReach(stoneCache& c, envShader& env) {
  const Matrix mvp = MatrixMultiply(rlGetMatrixModelview(), rlGetMatrixProjection());
  std::vector<Vector3> centres;
  for (int i = 0; i < env.torchesSet; i++) {
    const auto k = static_cast<size_t>(3 * i);
    centres.push_back({env.torchPosSet[k], env.torchPosSet[k + 1], env.torchPosSet[k + 2]});
  }
  const std::vector<pixelRect> rects =
      reachRects(mvp, c.targetW, c.targetH, centres, envTorchRadius);
  int64_t area = 0;
  for (const pixelRect& r : rects) area += r.area();
  c.reachWide = double(area) > reachRelightShare * double(c.targetW) * double(c.targetH);
  if (c.reachWide || !c.litKept || c.lit.id == 0) return false;
  if (!rlCopyFramebuffer(c.lit.id, c.targetW, c.targetH, true, false)) {
    c.copyRefused = true;
    return false;
  }
  rlEnableScissorTest();
  for (const pixelRect& r : rects) {
    rlScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    env.relight(c.target.texture, c.light, {});
  }
  rlDisableScissorTest();
  c.reachRelit = static_cast<int64_t>(rects.size());
  return true;
}

// Runs draw into the first count colour layers of target and its depth, all cleared, as cam
// sees them, with blending off: every layer takes the values as they are (the face layer's w and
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
  rlUnloadTexture(face.id);
  if (lightTarget.id != 0) rlUnloadFramebuffer(lightTarget.id);
  for (Texture2D& t : light) {
    rlUnloadTexture(t.id);
    t = {};
  }
  unloadLit(*this);
  target = {};
  face = {};
  lightTarget = {};
  targetW = targetH = 0;
  seen = false;
  drawn = false;
  shaded = false;
  prepared = false;
  ready = false;
}

std::vector<pixelRect> reachRects(const Matrix& mvp, int w, int h, std::span<const Vector3> centres,
                                  float radius) {
  std::vector<pixelRect> out;
  for (const Vector3& p : centres) {
    float lox = 1e30f, loy = 1e30f, hix = -1e30f, hiy = -1e30f;
    bool atCamera = false;
    for (int i = 0; i < 8; i++) {
      const float x = p.x + ((i & 1) != 0 ? radius : -radius);
      const float y = p.y + ((i & 2) != 0 ? radius : -radius);
      const float z = p.z + ((i & 4) != 0 ? radius : -radius);
      const float cw = mvp.m3 * x + mvp.m7 * y + mvp.m11 * z + mvp.m15;
      if (cw <= 1e-6f) {
        atCamera = true;
        break;
      }
      const float cx = (mvp.m0 * x + mvp.m4 * y + mvp.m8 * z + mvp.m12) / cw;
      const float cy = (mvp.m1 * x + mvp.m5 * y + mvp.m9 * z + mvp.m13) / cw;
      lox = std::min(lox, cx);
      hix = std::max(hix, cx);
      loy = std::min(loy, cy);
      hiy = std::max(hiy, cy);
    }
    if (atCamera) return {{0, 0, w, h}};
    auto px = [](float ndc, int size) { return (ndc * 0.5f + 0.5f) * float(size); };
    const pixelRect r{
        std::max(0, int(std::floor(px(std::max(-1.0f, lox), w))) - 1),
        std::max(0, int(std::floor(px(std::max(-1.0f, loy), h))) - 1),
        std::min(w, int(std::ceil(px(std::min(1.0f, hix), w))) + 1),
        std::min(h, int(std::ceil(px(std::min(1.0f, hiy), h))) + 1)};
    if (r.x0 < r.x1 && r.y0 < r.y1) out.push_back(r);
  }
  return out;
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
    c.litKept = false;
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
    intoLayers(c.lightTarget, 3, cam, [&] { env.shade(c.face, c.target.depth); });
    c.lightGen = env.lightGen;
    c.shaded = true;
    c.shadings++;
    // The light may change again next frame: the whole stone is relit until it stays.
    c.litKept = false;
  } else if (!c.litKept && !c.copyRefused) {
    // The light stayed a frame: this frame's relit stone is kept (drawPreparedStone).
    c.keepLit = true;
  }
  c.ready = true;
}

std::vector<envCube> drawPreparedStone(stoneCache& c, envShader& env) {
  c.reachRelit = -1;
  if (c.ready) {
    // The layers' depth is copied into the target as it is, which costs less than a pass
    // giving each pixel its depth; where the platform cannot copy it, the relighting does.
    const bool depthCopied =
        !c.copyRefused && rlCopyFramebuffer(c.target.id, c.targetW, c.targetH, false, true);
    if (!depthCopied) c.copyRefused = true;
    if (!depthCopied || !relightReach(c, env)) {
      env.relight(c.target.texture, c.light, depthCopied ? Texture2D{} : c.target.depth);
      // The target holds the relit stone alone: outside the torches' reach no flicker shows.
      // Where the reach covers most of it (a light at the camera) none is kept.
      if (c.reachWide) {
        unloadLit(c);
      } else if (c.keepLit && makeLit(c)) {
        c.litKept = rlCopyFramebufferTo(c.lit.id, c.targetW, c.targetH);
        c.copyRefused = !c.litKept;
        c.litDraws++;
      }
    }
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
  c.keepLit = false;
  return std::move(c.frame.batches.faded);
}

}  // namespace vorn::native

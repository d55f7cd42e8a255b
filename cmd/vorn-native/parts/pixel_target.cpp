#include "parts/pixel_target.h"

namespace vorn::native {

std::pair<int, int> pixelTargetSize(int sw, int sh, bool retro) {
  if (!retro) return {sw, sh};
  if (sh <= 0) return {0, 0};
  const float w = static_cast<float>(sw) * static_cast<float>(pixelHeight) / static_cast<float>(sh);
  return {static_cast<int>(w), pixelHeight};
}

pixelTarget newPixelTarget(bool retro) {
  pixelTarget t;
  t.resizeToWindow(retro);
  return t;
}

void pixelTarget::resizeToWindow(bool wantRetro) {
  const int sw = GetScreenWidth();
  const int sh = GetScreenHeight();
  if (sh <= 0) return;
  const auto [nw, nh] = pixelTargetSize(sw, sh, wantRetro);
  if (nw == w && nh == h && wantRetro == retro) return;
  // The contents are redrawn every frame, so nothing is copied into the new texture.
  if (tex.texture.id != 0) UnloadRenderTexture(tex);
  tex = LoadRenderTexture(nw, nh);
  SetTextureFilter(tex.texture, wantRetro ? TEXTURE_FILTER_POINT : TEXTURE_FILTER_BILINEAR);
  w = nw;
  h = nh;
  retro = wantRetro;
}

void pixelTarget::blit() const {
  const auto sw = static_cast<float>(GetScreenWidth());
  const auto sh = static_cast<float>(GetScreenHeight());
  // Render textures hold their image bottom row first; the negative height turns it upright.
  DrawTexturePro(tex.texture, Rectangle{0, 0, static_cast<float>(w), -static_cast<float>(h)},
                 Rectangle{0, 0, sw, sh}, Vector2{0, 0}, 0, WHITE);
}

void pixelTarget::unload() {
  if (tex.texture.id != 0) UnloadRenderTexture(tex);
  *this = {};
}

}  // namespace vorn::native

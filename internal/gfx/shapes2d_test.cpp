/*
 * Draws 2D shapes into the fixture's black-cleared 320 by 240 window and reads single pixels back
 * to check which pixels each fill, outline, line, gradient and rounded shape covers. Unlit probes
 * sit one pixel past an edge, so each shape's exact extent is checked. The last test repeats some
 * draws inside a render texture to check its vertical flip.
 */
#include <cmath>

#include <epoxy/gl.h>

#include "gl_fixture.h"

namespace {

using gfxtest::windowPixel;

constexpr Color blue{20, 60, 250, 255};

struct Probe {
  int x, y;
  bool lit;
};

// Unlit probes expect BLACK, which holds only because the fixture clears to black and no other
// shape in the same test covers them; the trace names the shape and point on failure.
void expectProbes(const char* what, Color color, std::initializer_list<Probe> probes) {
  for (const Probe& p : probes) {
    SCOPED_TRACE(::testing::Message() << what << " at (" << p.x << "," << p.y << ")");
    EXPECT_COLOR_NEAR(windowPixel(p.x, p.y), p.lit ? color : BLACK);
  }
}

class Shapes2D : public GlTest {};

TEST_F(Shapes2D, CullingStaysOnAndFilledShapesLandOnTheirPixels) {
  // Checked first so the fills below are drawn with face culling on; triangles wound the wrong way
  // would be culled and leave lit probes black.
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  DrawRectangle(10, 20, 30, 40, RED);
  DrawRectangleRec({60.0f, 20.0f, 5.0f, 5.0f}, GREEN);
  DrawCircle(200, 60, 20, blue);
  DrawCircleV({260.0f, 60.0f}, 10, RED);
  // DrawRectangle(10, 20, 30, 40) covers x 10..39 and y 20..59, so (39, 59) is the last lit pixel
  // and x 40 or y 60 the first unlit.
  expectProbes("rectangle", RED,
               {{10, 20, true}, {39, 59, true}, {25, 40, true}, {40, 20, false}, {9, 20, false},
                {10, 60, false}, {10, 19, false}});
  expectProbes("rectangle rec", GREEN, {{60, 20, true}, {64, 24, true}, {65, 24, false}});
  // Radius 20 around (200, 60): (217, 60) is 17 away and lit; (222, 60) is 22 away and (216, 76)
  // about 22.6 away, both unlit.
  expectProbes("circle", blue,
               {{200, 60, true}, {217, 60, true}, {200, 43, true}, {183, 60, true},
                {222, 60, false}, {216, 76, false}, {200, 38, false}});
  expectProbes("circle v", RED, {{260, 60, true}, {268, 60, true}, {272, 60, false}});
}

TEST_F(Shapes2D, OutlinesAndLines) {
  DrawRectangleLines(100, 100, 20, 10, GREEN);
  expectProbes("rectangle lines", GREEN,
               {{100, 100, true}, {119, 100, true}, {110, 100, true}, {110, 109, true},
                {100, 105, true}, {119, 105, true}, {110, 105, false}, {101, 101, false},
                {120, 105, false}, {110, 110, false}, {99, 105, false}});
  DrawRectangleLinesEx({150, 100, 30, 20}, 3, RED);
  // Thickness 3 makes bands x 150..152 and 177..179, y 100..102 and 117..119; each unlit probe is
  // one pixel inside a band.
  expectProbes("rectangle lines ex", RED,
               {{150, 100, true}, {152, 110, true}, {153, 110, false}, {177, 110, true},
                {176, 110, false}, {165, 102, true}, {165, 103, false}, {165, 117, true},
                {165, 116, false}});
  // Thicker than the rectangle: half the smaller side, so it fills.
  DrawRectangleLinesEx({200, 100, 10, 6}, 8, blue);
  expectProbes("rectangle lines ex, too thick", blue, {{205, 103, true}, {200, 100, true}, {209, 105, true}});

  DrawLine(10, 200, 100, 200, GREEN);
  expectProbes("line", GREEN, {{50, 200, true}, {10, 200, true}, {50, 199, false}, {50, 201, false}});
  DrawLineEx({10, 220}, {100, 220}, 4, RED);
  // Thickness 4 centred on y 220 covers rows 218..221, and the band stops at the endpoints,
  // leaving x 9 and x 100 unlit.
  expectProbes("thick line", RED,
               {{50, 218, true}, {50, 221, true}, {50, 217, false}, {50, 222, false},
                {9, 220, false}, {100, 220, false}});
  DrawLineEx({150, 220}, {150, 220}, 4, RED);  // zero length: nothing
  expectProbes("empty line", RED, {{150, 220, false}});

  DrawCircleLines(250, 180, 20, blue);
  EXPECT_COLOR_NEAR(windowPixel(250, 180), BLACK);
  int lit = 0;
  // The outline at radius 20 should cross x 270; scanning 268..271 accepts a pixel either side of
  // it.
  for (int x = 268; x <= 271; x++) lit += gfxtest::near(windowPixel(x, 180), blue) ? 1 : 0;
  EXPECT_GE(lit, 1) << "no pixel of the circle outline near its rightmost point";
}

TEST_F(Shapes2D, GradientsInterpolateLinearly) {
  Color top{0, 0, 0, 255}, bottom{200, 100, 40, 255};
  DrawRectangleGradientV(10, 10, 10, 100, top, bottom);
  DrawRectangleGradientH(100, 10, 100, 10, bottom, top);
  for (int i : {0, 25, 49, 75, 99}) {
    // Row i is sampled at its pixel centre, t = (i + 0.5) / 100; for i = 0, t = 0.005 gives red
    // lround(1.0) = 1, green lround(0.5) = 1, blue lround(0.2) = 0.
    float t = (i + 0.5f) / 100.0f;
    Color expected{static_cast<unsigned char>(std::lround(200 * t)),
                   static_cast<unsigned char>(std::lround(100 * t)),
                   static_cast<unsigned char>(std::lround(40 * t)), 255};
    SCOPED_TRACE(i);
    EXPECT_COLOR_NEAR(windowPixel(15, 10 + i), expected);
    Color reversed{static_cast<unsigned char>(std::lround(200 * (1 - t))),
                   static_cast<unsigned char>(std::lround(100 * (1 - t))),
                   static_cast<unsigned char>(std::lround(40 * (1 - t))), 255};
    EXPECT_COLOR_NEAR(windowPixel(100 + i, 15), reversed);
  }
}

TEST_F(Shapes2D, RoundedRectangleAndItsOutsideOutline) {
  // Radius 0.5 * 60 / 2 = 15: corner arcs centred 15 px in from each side.
  DrawRectangleRounded({50, 50, 100, 60}, 0.5f, 8, RED);
  // (53, 53) is about 17 from the arc centre (65, 65) and unlit, while (56, 56) is about 12.7 away
  // and lit.
  expectProbes("rounded", RED,
               {{100, 80, true}, {50, 80, true}, {149, 80, true}, {100, 50, true}, {100, 109, true},
                {50, 50, false}, {53, 53, false}, {146, 106, false}, {56, 56, true}});
  DrawRectangleRoundedLines({50, 50, 100, 60}, 0.5f, 8, GREEN);
  expectProbes("rounded outline", GREEN,
               {{49, 80, true}, {150, 80, true}, {100, 49, true}, {100, 110, true},
                {48, 80, false}, {151, 80, false}, {100, 48, false}});
  EXPECT_COLOR_NEAR(windowPixel(50, 80), RED);  // the outline lies outside the shape

  // No roundness: plain rectangle and a 1-px frame just outside it.
  DrawRectangleRounded({200, 150, 40, 30}, 0, 0, blue);
  DrawRectangleRoundedLines({200, 150, 40, 30}, 0, 0, GREEN);
  expectProbes("square corners", blue, {{200, 150, true}, {239, 179, true}});
  expectProbes("square outline", GREEN,
               {{199, 149, true}, {240, 180, true}, {220, 149, true}, {198, 160, false}});
}

TEST_F(Shapes2D, DrawnInsideARenderTextureToo) {
  RenderTexture2D target = LoadRenderTexture(64, 32);
  ASSERT_NE(target.id, 0u);
  BeginTextureMode(target);
  ClearBackground(BLACK);
  DrawRectangle(4, 4, 8, 8, RED);
  DrawCircle(40, 16, 6, GREEN);
  DrawLineEx({20, 28}, {30, 28}, 2, blue);
  EndTextureMode();
  // The top of the drawing space is in the highest texel rows: screen y maps to row 31 - y.
  EXPECT_COLOR_NEAR(gfxtest::texel(target.texture, 6, 31 - 6), RED);
  EXPECT_COLOR_NEAR(gfxtest::texel(target.texture, 40, 31 - 16), GREEN);
  EXPECT_COLOR_NEAR(gfxtest::texel(target.texture, 25, 31 - 28), blue);
  // Row 6 is screen y 25, below the rectangle's rows 20..27, so this texel stays black.
  EXPECT_COLOR_NEAR(gfxtest::texel(target.texture, 6, 6), BLACK);
  UnloadRenderTexture(target);
}

}  // namespace

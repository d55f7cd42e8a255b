/*
 * The input tests inject key, character, button, cursor and scroll events through fixture helpers,
 * call poll(), and then check what the public queries report for that frame and the next. They
 * check two things: latched edges survive a press and release inside one poll, and every per-poll
 * record (edges, repeats, queues, wheel, tap, close request) is gone one poll later. The timing
 * test moves a clock with advance() and checks GetTime, GetFrameTime and GetFPS around
 * BeginDrawing/EndDrawing, with and without SetTargetFPS.
 */
#include "gl_fixture.h"

namespace {

using namespace gfxtest;

class InputTest : public GlTest {};

// After tapKey, keyDown ends false, so IsKeyDown is false. The keyPressEvent and keyReleaseEvent
// latches still make both edge queries true. The next poll clears the latches and copies keyDown
// (false) into keyPrev, so both edges read false.
TEST_F(InputTest, PressAndReleaseInOnePollGiveOnePressedFrame) {
  tapKey(KEY_F4);
  poll();
  EXPECT_TRUE(IsKeyPressed(KEY_F4));
  EXPECT_TRUE(IsKeyReleased(KEY_F4));
  EXPECT_FALSE(IsKeyDown(KEY_F4));
  poll();
  EXPECT_FALSE(IsKeyPressed(KEY_F4));
  EXPECT_FALSE(IsKeyReleased(KEY_F4));

  // The same for a mouse click.
  pressButton(MOUSE_BUTTON_LEFT);
  releaseButton(MOUSE_BUTTON_LEFT);
  poll();
  EXPECT_TRUE(IsMouseButtonPressed(MOUSE_BUTTON_LEFT));
  EXPECT_TRUE(IsMouseButtonReleased(MOUSE_BUTTON_LEFT));
  EXPECT_FALSE(IsMouseButtonDown(MOUSE_BUTTON_LEFT));
  poll();
  EXPECT_FALSE(IsMouseButtonPressed(MOUSE_BUTTON_LEFT));
}

TEST_F(InputTest, HeldKeyEdgesAndRepeats) {
  pressKey(KEY_LEFT);
  poll();
  EXPECT_TRUE(IsKeyPressed(KEY_LEFT));
  EXPECT_TRUE(IsKeyDown(KEY_LEFT));
  EXPECT_FALSE(IsKeyPressedRepeat(KEY_LEFT));
  // A repeat only sets keyRepeat; the GLFW_REPEAT branch of onKey never pushes onto keyQueue, so
  // GetKeyPressed returns 0 below.
  repeatKey(KEY_LEFT);
  poll();
  EXPECT_FALSE(IsKeyPressed(KEY_LEFT));
  EXPECT_TRUE(IsKeyDown(KEY_LEFT));
  EXPECT_TRUE(IsKeyPressedRepeat(KEY_LEFT));
  EXPECT_EQ(GetKeyPressed(), 0) << "repeats are not queued";
  poll();
  EXPECT_FALSE(IsKeyPressedRepeat(KEY_LEFT));
  releaseKey(KEY_LEFT);
  poll();
  EXPECT_TRUE(IsKeyReleased(KEY_LEFT));
  EXPECT_FALSE(IsKeyDown(KEY_LEFT));
  poll();
  EXPECT_FALSE(IsKeyReleased(KEY_LEFT));

  // A repeat does not make a key down; out-of-range codes are never down.
  repeatKey(KEY_DELETE);
  poll();
  EXPECT_TRUE(IsKeyPressedRepeat(KEY_DELETE));
  EXPECT_FALSE(IsKeyDown(KEY_DELETE));
  // validKey needs key > 0, so 0 and -1 fail its lower bound; 512 and 100000 are expected to be at
  // or above keyCount. Each query must return false without indexing the arrays.
  for (int code : {0, -1, 512, 100000}) {
    EXPECT_FALSE(IsKeyDown(code));
    EXPECT_FALSE(IsKeyPressed(code));
    EXPECT_FALSE(IsKeyReleased(code));
    EXPECT_FALSE(IsKeyPressedRepeat(code));
  }
}

// Key codes and character codepoints go into separate queues. Shift is queued as a key but adds no
// character, so the two queues have different lengths here. pollInput resets both counts, so
// anything left unread is discarded.
TEST_F(InputTest, KeyAndCharacterQueuesHoldOnlyTheLastPoll) {
  pressKey(KEY_LEFT_SHIFT);
  pressKey(KEY_S);
  typeChar('S');
  pressKey(KEY_SLASH);
  typeChar('?');
  poll();
  EXPECT_EQ(GetKeyPressed(), KEY_LEFT_SHIFT);
  EXPECT_EQ(GetKeyPressed(), KEY_S);
  EXPECT_EQ(GetCharPressed(), 'S');
  // Left unread: gone at the next poll.
  poll();
  EXPECT_EQ(GetKeyPressed(), 0);
  EXPECT_EQ(GetCharPressed(), 0);

  // Sixteen entries each; the rest is dropped.
  for (int i = 0; i < 20; i++) {
    pressKey(KEY_A + i);
    typeChar('a' + i);
  }
  poll();
  // onKey and onChar stop storing once a count reaches queueCapacity, so this expects that
  // capacity to be 16. popQueue returns entries in arrival order, shifting the array left each
  // time.
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(GetKeyPressed(), KEY_A + i);
    EXPECT_EQ(GetCharPressed(), 'a' + i);
  }
  EXPECT_EQ(GetKeyPressed(), 0);
  EXPECT_EQ(GetCharPressed(), 0);
}

TEST_F(InputTest, MouseDeltaWheelAndTap) {
  // pollInput sets mousePrev to mouse before events arrive. Within one poll, only the last cursor
  // position counts: delta = (15,18) - (10,20) = (5,-2), and the intermediate (12,25) is ignored.
  moveMouse(10, 20);
  poll();
  moveMouse(12, 25);
  moveMouse(15, 18);
  poll();
  EXPECT_FLOAT_EQ(GetMousePosition().x, 15);
  EXPECT_FLOAT_EQ(GetMousePosition().y, 18);
  EXPECT_FLOAT_EQ(GetMouseDelta().x, 5);
  EXPECT_FLOAT_EQ(GetMouseDelta().y, -2);
  poll();
  EXPECT_FLOAT_EQ(GetMouseDelta().x, 0);

  struct Case {
    std::vector<Vector2> events;
    float wheel;
  } cases[] = {
      {{{0, 1}}, 1},
      {{{0, 1}, {2, -1}}, 2},        // the last event only, its larger axis
      {{{0, -3}, {1, -1}}, -1},      // vertical on a tie
      {{{0, 2}, {0.5f, 0}}, 0.5f},   // not summed
      {{}, 0},
  };
  // Each poll resets wheel to 0 and each onScroll overwrites it. So {2,-1} gives 2 (|2| > |-1|),
  // {1,-1} gives -1 (tie goes to dy), and no events gives 0.
  for (const Case& c : cases) {
    for (Vector2 e : c.events) scroll(e.x, e.y);
    poll();
    EXPECT_FLOAT_EQ(GetMouseWheelMove(), c.wheel);
  }

  // onMouseButton sets tap only for a left press while gestureFlags includes GESTURE_TAP. The
  // GESTURE_TAP expectation below therefore depends on the fixture leaving that flag set.
  pressButton(MOUSE_BUTTON_MIDDLE);
  poll();
  EXPECT_EQ(GetGestureDetected(), GESTURE_NONE) << "only a left press is a tap";
  pressButton(MOUSE_BUTTON_LEFT);
  poll();
  EXPECT_EQ(GetGestureDetected(), GESTURE_TAP);
  poll();
  EXPECT_EQ(GetGestureDetected(), GESTURE_NONE);
}

TEST_F(InputTest, CapturingTheCursorGivesNoDeltaThatFrameNorTheNext) {
  moveMouse(5, 7);
  poll();
  // DisableCursor sets mouse and mousePrev to the centre and raises settleMouse. On the next poll,
  // the stale (5,7) overwrites mouse, and settleMouse then copies it into mousePrev, giving a zero
  // delta. The poll after that measures from (5,7): (905,-23) - (5,7) = (900,-30).
  DisableCursor();
  EXPECT_FLOAT_EQ(GetMouseDelta().x, 0);
  EXPECT_FLOAT_EQ(GetMouseDelta().y, 0);
  EXPECT_FLOAT_EQ(GetMousePosition().x, width / 2.0f);
  EXPECT_FLOAT_EQ(GetMousePosition().y, height / 2.0f);
  // A position still queued from before the capture (the pointer where it was in the
  // window) arrives with the first poll: it moves nothing.
  moveMouse(5, 7);
  poll();
  EXPECT_FLOAT_EQ(GetMouseDelta().x, 0);
  EXPECT_FLOAT_EQ(GetMouseDelta().y, 0);
  moveMouse(5 + 900, 7 - 30);  // unbounded while captured
  poll();
  EXPECT_FLOAT_EQ(GetMouseDelta().x, 900);
  EXPECT_FLOAT_EQ(GetMouseDelta().y, -30);
  EnableCursor();
  EXPECT_FLOAT_EQ(GetMouseDelta().x, 0);
}

TEST_F(InputTest, CloseRequestAndExitKeyLastOneFrame) {
  EXPECT_FALSE(WindowShouldClose());
  // onKey raises closeRequested when the key equals exitKey, and pollInput clears it again. These
  // expectations rely on Escape being the default exit key.
  tapKey(KEY_ESCAPE);
  poll();
  EXPECT_TRUE(WindowShouldClose());
  poll();
  EXPECT_FALSE(WindowShouldClose());

  SetExitKey(KEY_NULL);
  tapKey(KEY_ESCAPE);
  poll();
  EXPECT_FALSE(WindowShouldClose());
  EXPECT_TRUE(IsKeyPressed(KEY_ESCAPE));

  requestClose();
  poll();
  EXPECT_TRUE(WindowShouldClose());
  poll();
  EXPECT_FALSE(WindowShouldClose());
}

class Timing : public GlTest {};

TEST_F(Timing, ClockFrameTimeAndPacing) {
  EXPECT_DOUBLE_EQ(GetTime(), 0.0);
  EXPECT_FLOAT_EQ(GetFrameTime(), 0.0f) << "no frame has ended yet";
  EXPECT_EQ(GetFPS(), 0);

  // "Press F4 now, advance 0.3 s": the frame that ends sees both.
  pressKey(KEY_F4);
  // The F4 press is queued before EndDrawing, and it is expected to be visible once that frame
  // ends.
  advance(0.3);
  EndDrawing();
  EXPECT_NEAR(GetTime(), 0.3, 1e-9);
  EXPECT_NEAR(GetFrameTime(), 0.3, 1e-6);
  EXPECT_TRUE(IsKeyPressed(KEY_F4));

  // Capped: a short frame waits out the rest of 1/fps.
  SetTargetFPS(50);
  for (int i = 0; i < 30; i++) {
    BeginDrawing();
    advance(0.004);
    EndDrawing();
    // At 50 fps the frame period is 1/50 = 0.02 s, so 0.004 s of work is padded to 0.02. The 0.05
    // s frame below is already longer, so it stays 0.05.
    EXPECT_NEAR(GetFrameTime(), 0.02, 1e-6);
  }
  EXPECT_EQ(GetFPS(), 50);
  // A long frame is not shortened.
  BeginDrawing();
  advance(0.05);
  EndDrawing();
  EXPECT_NEAR(GetFrameTime(), 0.05, 1e-6);

  // A target of 0 turns pacing off, so frame time is just the 0.001 s advanced.
  SetTargetFPS(0);
  BeginDrawing();
  advance(0.001);
  EndDrawing();
  EXPECT_NEAR(GetFrameTime(), 0.001, 1e-6);
}

}  // namespace

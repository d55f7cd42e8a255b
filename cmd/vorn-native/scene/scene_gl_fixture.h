// A window, the part shader and renderer (PartGlTest), and the environment shader: what the
// scene's drawing tests draw a frame with.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "game/position.h"
#include "part_gl_fixture.h"
#include "scene/dungeon_draw.h"
#include "scene/env_shader.h"

namespace vorn::native::testing {

class SceneGlTest : public PartGlTest {
 protected:
  envShader env;
  std::vector<game::Position> navPath;

  void SetUp() override {
    PartGlTest::SetUp();
    env = loadEnvShader();
    ASSERT_NE(env.sh.id, 0u);
    firstPerson = false;
  }
  void TearDown() override {
    firstPerson = false;
    env.unload();
    PartGlTest::TearDown();
  }
};

}  // namespace vorn::native::testing

// Every test program runs with a home of its own (testing/test_home.cpp), however it was
// started: a test of the per-user files that forgets its own temporary home still cannot
// touch the user's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vorn::codec {
namespace {

TEST(TestHome, HomeAndConfigFolderAreTheProgramsOwn) {
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  ASSERT_NE(home, nullptr);
  ASSERT_NE(config, nullptr);
  EXPECT_NE(std::string(home).find("/vorn-home-"), std::string::npos) << home;
  EXPECT_EQ(std::string(config), std::string(home) + "/.config");
  EXPECT_TRUE(std::filesystem::is_directory(config));
}

}  // namespace
}  // namespace vorn::codec

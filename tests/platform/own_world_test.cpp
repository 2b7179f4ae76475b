// Every test program makes its own world (tests/support/own_world.cpp): whatever the user's
// environment names, a run's data root and settings folders are its own, and it runs in a
// working folder of its own, so neither the user's data nor the checkout is touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/settings_store.h"

namespace tav {
namespace {

bool InTheRunsWorld(const std::string& path) {
  const std::string world = (std::filesystem::temp_directory_path() / "tavolin-world-").string();
  return path.rfind(world, 0) == 0;
}

TEST(OwnWorld, TheUsersFoldersAreOutOfReach) {
  EXPECT_EQ(std::getenv("TAVOLIN_DATA_ROOT"), nullptr);
  for (const char* name : {"TAVOLIN_CONFIG_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
    const char* value = std::getenv(name);
    ASSERT_NE(value, nullptr) << name;
    EXPECT_TRUE(InTheRunsWorld(value)) << name << "=" << value;
  }
  EXPECT_TRUE(InTheRunsWorld(SettingsFolder())) << SettingsFolder();
  EXPECT_TRUE(InTheRunsWorld(std::filesystem::current_path().string()))
      << std::filesystem::current_path();
}

}  // namespace
}  // namespace tav

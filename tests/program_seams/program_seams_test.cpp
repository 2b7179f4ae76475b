// The program's own answers at the seams of platform/seams.h (platform/seams_program.cpp, linked
// here as the program links it, not the tests' settable ones): nothing fails, nothing is heard,
// and today is the system's local date.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/seams.h"

namespace tav {
namespace {

// The local date as the system's own date command gives it, "day.month.year".
std::string SystemDate() {
  std::string out;
  if (std::FILE* pipe = ::popen("date +%-d.%-m.%Y", "r")) {
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::string Text(const ClockDate& d) {
  return std::to_string(d.day) + "." + std::to_string(d.month) + "." + std::to_string(d.year);
}

TEST(ProgramSeams, TodayIsTheSystemsLocalDate) {
  // Read twice around the seam: a midnight between them gives two dates, and the seam one of them.
  const std::string before = SystemDate();
  ASSERT_FALSE(before.empty());
  const std::string today = Text(seam::Today());
  const std::string after = SystemDate();
  EXPECT_TRUE(today == before || today == after) << today << " against " << before;
}

TEST(ProgramSeams, NothingFailsAndNothingIsHeard) {
  EXPECT_FALSE(seam::ReadFails("/etc/hostname"));
  EXPECT_FALSE(seam::SyncFails("/tmp"));
  EXPECT_EQ(seam::AtomicWriteCut(), -1);
  EXPECT_FALSE(seam::AtomicWriteStepsHeard());
  EXPECT_FALSE(seam::FileChangesHeard());
  EXPECT_EQ(seam::FolderMarkFault("/tmp/"), 0);
}

}  // namespace
}  // namespace tav

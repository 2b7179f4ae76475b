// The sync a book's writer starts beside its work (RawFile::StartSync): it runs on a descriptor
// of its own, so the writer may close its file at once, and a forked child neither waits for
// the parent's sync thread nor hangs on its lock.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/raw_file.h"
#include "support/test_env.h"

namespace tav {
namespace {

using test::ReadAll;
using test::TempDir;

TEST(RawFileStartSync, SyncsTheFileEvenWhenItsWriterClosedItAtOnce) {
  TempDir dir;
  const std::string bytes(3 << 20, 'x');
  for (const bool closeAtOnce : {false, true}) {
    SCOPED_TRACE(closeAtOnce ? "closed at once" : "kept open");
    const int before = BackgroundSyncsForTest();
    const std::string path = dir.Path() + (closeAtOnce ? "a.bok" : "b.bok");
    RawFile file;
    ASSERT_TRUE(file.CreateTruncated(path));
    ASSERT_TRUE(file.WriteAt(0, bytes));
    file.StartSync();
    if (closeAtOnce) {
      ASSERT_TRUE(file.Close());
      // The number the writer gave back is taken again at once: the sync thread's own
      // descriptor still names the first file.
      RawFile other;
      ASSERT_TRUE(other.CreateTruncated(dir.Path() + "other"));
      ASSERT_TRUE(other.WriteAt(0, "y"));
    }
    // A sync on the writer's closed (or reused) descriptor would fail or sync another file;
    // only the syncs that succeeded count.
    EXPECT_EQ(BackgroundSyncsForTest(), before + 1);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadAll(path), bytes);
  }
}

TEST(RawFileStartSync, AForkedChildNeitherHangsNorWaitsForTheParentsThread) {
  TempDir dir;
  RawFile file;
  ASSERT_TRUE(file.CreateTruncated(dir.Path() + "parent.bok"));
  ASSERT_TRUE(file.WriteAt(0, std::string(1 << 20, 'p')));
  file.StartSync();  // the parent's sync thread runs
  // Its sync done, the thread waits for the next one: the child's copy of the thread's
  // condition variable then names a waiter that the child does not have.
  EXPECT_GE(BackgroundSyncsForTest(), 1);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(20);  // a hang ends the child by a signal, which the parent sees
    RawFile own;
    const bool made = own.CreateTruncated(dir.Path() + "child.bok") && own.WriteAt(0, "c");
    own.StartSync();
    own.Close();
    std::exit(made ? 0 : 2);  // the program's own end: static objects are destroyed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GE(BackgroundSyncsForTest(), 1);
}

}  // namespace
}  // namespace tav

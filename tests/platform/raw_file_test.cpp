// The writeback and the sync a book's writer starts beside its work (RawFile::StartWriteBack,
// RawFile::StartSync): they run on descriptors of their own, so the writer may close its file
// at once; a writeback under way never takes a sync's place; and a forked child neither waits
// for the parent's sync thread nor hangs on its lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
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
    const int before = BackgroundSyncsDone();
    const std::string path = dir.Path() + (closeAtOnce ? "a.bok" : "b.bok");
    RawFile file;
    ASSERT_TRUE(file.CreateTruncated(path));
    ASSERT_TRUE(file.WriteAt(0, bytes));
    // The batches' writeback, as the book's writer starts it, runs while the sync is offered.
    file.StartWriteBack(0, 1 << 20);
    file.StartWriteBack(1 << 20, 2 << 20);
    file.StartSync();
    if (closeAtOnce) {
      ASSERT_TRUE(file.Close());
      // The number the writer gave back is taken again at once: the sync thread's own
      // descriptor still names the first file.
      RawFile other;
      ASSERT_TRUE(other.CreateTruncated(dir.Path() + "other"));
      ASSERT_TRUE(other.WriteAt(0, "y"));
      other.StartWriteBack(0, 1);
    }
    // A sync on the writer's closed (or reused) descriptor would fail or sync another file;
    // only the syncs that succeeded count.
    EXPECT_EQ(BackgroundSyncsDone(), before + 1);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadAll(path), bytes);
  }
}

// The pages of the file still dirty in the page cache (the system's cachestat, Linux 6.5 on),
// or -1 where the system cannot say.
long long DirtyPages(const std::string& path) {
  struct {
    uint64_t off, len;
  } range{0, 0};  // the whole file
  struct {
    uint64_t cache, dirty, writeback, evicted, recentlyEvicted;
  } stat{};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  constexpr long kCachestat = 451;  // the same number on every architecture
  const long got = ::syscall(kCachestat, fd, &range, &stat, 0);
  ::close(fd);
  return got == 0 ? static_cast<long long>(stat.dirty) : -1;
}

TEST(RawFileStartWriteBack, TheRangeGoesToTheDiskWithoutTheWritersWaitEvenWhenItClosedAtOnce) {
  TempDir dir;
  struct statfs fs;
  ASSERT_EQ(::statfs(dir.Path().c_str(), &fs), 0);
  if (fs.f_type == TMPFS_MAGIC) GTEST_SKIP() << "the temporary folder has no disk behind it";
  const std::string path = dir.Path() + "batch.bok";
  const std::string bytes(4 << 20, 'w');
  RawFile file;
  ASSERT_TRUE(file.CreateTruncated(path));
  ASSERT_TRUE(file.WriteAt(0, bytes));
  const long long dirty = DirtyPages(path);
  if (dirty < 0) GTEST_SKIP() << "the system does not tell a file's dirty pages";
  // Written pages wait for the system's own writeback, seconds later, unless memory is short.
  if (dirty == 0) GTEST_SKIP() << "the system wrote the pages back at once";
  // Two batches' ranges, the writer's descriptor closed and its number taken again at once.
  file.StartWriteBack(0, 2 << 20);
  file.StartWriteBack(2 << 20, 2 << 20);
  ASSERT_TRUE(file.Close());
  RawFile other;
  ASSERT_TRUE(other.CreateTruncated(dir.Path() + "other"));
  BackgroundSyncsDone();  // the thread has nothing left to do
  EXPECT_EQ(DirtyPages(path), 0) << "every page is under writeback or written";
  EXPECT_EQ(ReadAll(path), bytes);
}

TEST(RawFileStartSync, AForkedChildNeitherHangsNorWaitsForTheParentsThread) {
  TempDir dir;
  RawFile file;
  ASSERT_TRUE(file.CreateTruncated(dir.Path() + "parent.bok"));
  ASSERT_TRUE(file.WriteAt(0, std::string(1 << 20, 'p')));
  file.StartWriteBack(0, 1 << 20);
  file.StartSync();  // the parent's sync thread runs
  // Its sync done, the thread waits for the next one: the child's copy of the thread's
  // condition variable then names a waiter that the child does not have.
  EXPECT_GE(BackgroundSyncsDone(), 1);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(20);  // a hang ends the child by a signal, which the parent sees
    RawFile own;
    const bool made = own.CreateTruncated(dir.Path() + "child.bok") && own.WriteAt(0, "c");
    own.StartWriteBack(0, 1);
    own.StartSync();
    ASSERT_TRUE(own.Close());
    std::exit(made ? 0 : 2);  // the program's own end: static objects are destroyed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GE(BackgroundSyncsDone(), 1);
}

}  // namespace
}  // namespace tav

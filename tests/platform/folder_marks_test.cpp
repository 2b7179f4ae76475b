// The marks that keep a second program off a data folder: held by one holder at a time, gone
// with the process that held them, never in the way of a folder they do not name, and a folder
// the system gives no lock is said, not refused.
#include "platform/folder_marks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>

#include "support/test_env.h"
#include "support/test_seams.h"

namespace tav {
namespace {

using State = FolderMarks::State;
using test::TempDir;

std::vector<State> States(const FolderMarks& marks) {
  std::vector<State> states;
  for (const FolderMarks::Mark& m : marks.Marks()) states.push_back(m.state);
  return states;
}

TEST(FolderMarks, OneHolderAtATime) {
  TempDir root, settings, other;
  FolderMarks first;
  ASSERT_TRUE(first.MarkFolders({root.Path(), settings.Path()}));
  EXPECT_EQ(States(first), (std::vector<State>{State::kMarked, State::kMarked}));

  // Either folder held is enough to keep the second one out; the folder it meets last is named.
  struct Case {
    const char* what;
    std::vector<std::string> folders;
    std::string named;
  };
  const Case cases[] = {
      {"both", {root.Path(), settings.Path()}, root.Path()},
      {"the data root", {root.Path(), other.Path()}, root.Path()},
      {"the settings folder", {other.Path(), settings.Path()}, settings.Path()},
      {"the root named without its separator",
       {root.Path().substr(0, root.Path().size() - 1)},
       root.Path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FolderMarks second;
    EXPECT_FALSE(second.MarkFolders(c.folders));
    ASSERT_FALSE(second.Marks().empty());
    EXPECT_EQ(second.Marks().back().state, State::kInUse);
    EXPECT_EQ(second.Marks().back().folder, c.named);
  }
  // A refused start made no lock file in the folder nobody held.
  EXPECT_FALSE(std::filesystem::exists(other.Path() + kFolderMarkFile));

  first.Release();
  FolderMarks after;
  EXPECT_TRUE(after.MarkFolders({root.Path(), settings.Path()}));
}

TEST(FolderMarks, OneFolderUnderTwoNamesIsMarkedOnce) {
  TempDir root, links;
  const std::string link = links.Path() + "root/";
  std::filesystem::create_directory_symlink(root.Path(), links.Path() + "root");
  FolderMarks marks;
  EXPECT_TRUE(marks.MarkFolders({root.Path(), link, root.Path()}));
  EXPECT_EQ(States(marks), (std::vector<State>{State::kMarked, State::kMarked, State::kMarked}));
  FolderMarks other;
  EXPECT_FALSE(other.MarkFolders({link}));
}

TEST(FolderMarks, AMissingSettingsFolderIsMadeAndMarked) {
  TempDir parent;
  const std::string settings = parent.Path() + "config/Tavolin/";
  FolderMarks marks;
  EXPECT_TRUE(marks.MarkFolders({settings}));
  EXPECT_EQ(States(marks), std::vector<State>{State::kMarked});
  EXPECT_TRUE(std::filesystem::is_regular_file(settings + kFolderMarkFile));
}

TEST(FolderMarks, TheMarkEndsWithTheProcessThatHeldIt) {
  TempDir root;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    FolderMarks held;
    const char verdict = held.MarkFolders({root.Path()}) ? 'y' : 'n';
    (void)::write(ready[1], &verdict, 1);
    ::pause();
    ::_exit(0);
  }
  char verdict = 0;
  ASSERT_EQ(::read(ready[0], &verdict, 1), 1);
  EXPECT_EQ(verdict, 'y');
  {
    FolderMarks whileItRuns;
    EXPECT_FALSE(whileItRuns.MarkFolders({root.Path()}));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  FolderMarks afterTheKill;
  EXPECT_TRUE(afterTheKill.MarkFolders({root.Path()}));
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(FolderMarks, AFolderTheSystemWillNotLockIsSaidAndStartsAsEver) {
  TempDir root, settings;
  test::SetFolderMarkFault(
      [&root](const std::string& folder) { return folder == root.Path() ? ENOLCK : 0; });
  FolderMarks marks;
  EXPECT_TRUE(marks.MarkFolders({root.Path(), settings.Path()}));
  test::SetFolderMarkFault({});
  ASSERT_EQ(marks.Marks().size(), 2u);
  for (const FolderMarks::Mark& m : marks.Marks()) {
    SCOPED_TRACE(m.folder);
    EXPECT_EQ(m.state, m.folder == root.Path() ? State::kUnmarked : State::kMarked);
    EXPECT_EQ(m.error, m.folder == root.Path() ? ENOLCK : 0);
  }
}

TEST(FolderMarks, TheProcessGivesItsMarksUpForARestart) {
  TempDir root;
  FolderMarks held;
  ASSERT_TRUE(held.MarkFolders({root.Path()}));
  ReleaseFolderMarksOfProcess();
  FolderMarks next;
  EXPECT_TRUE(next.MarkFolders({root.Path()}));
}

// A program this one starts (a browser, a PDF viewer, a tool of the tools menu) outlives it and
// must not hold its folders: the lock file is not handed on to it, whether the mark made the file
// or found it there; nor is the watched folder's work lock.
TEST(FolderMarks, AProgramStartedMeanwhileHoldsNothingOnceTheHolderIsGone) {
  for (const bool fileThere : {false, true}) {
    SCOPED_TRACE(fileThere ? "the lock file was there" : "the mark made the lock file");
    TempDir root;
    if (fileThere) test::WriteAll(root.Path() + kFolderMarkFile, "");
    auto held = std::make_unique<FolderMarks>();
    ASSERT_TRUE(held->MarkFolders({root.Path()}));
    auto work = std::make_unique<WorkLock>(root.Path() + ".import-lock");
    ASSERT_FALSE(work->InUse());
    // The pipe's end in the child closes with its exec: then only what the exec kept is held.
    int execed[2];
    ASSERT_EQ(::pipe2(execed, O_CLOEXEC), 0);
    const pid_t started = ::fork();
    if (started == 0) {
      ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(started, 0);
    ::close(execed[1]);
    char none;
    EXPECT_EQ(::read(execed[0], &none, 1), 0);
    ::close(execed[0]);
    held.reset();  // the program ends; what it started runs on
    work.reset();
    FolderMarks next;
    EXPECT_TRUE(next.MarkFolders({root.Path()}));
    EXPECT_FALSE(WorkLock(root.Path() + ".import-lock").InUse());
    ::kill(started, SIGKILL);
    ::waitpid(started, nullptr, 0);
  }
}

// Where the lock file belongs stands a folder, a link or a FIFO: the folder is not marked, and
// the marking stops there, naming it, so that no start runs unguarded.
TEST(FolderMarks, ALockFilesPlaceTakenStopsTheMarking) {
  struct Case {
    const char* what;
    std::function<void(const std::string& lock)> block;
    int error;
  };
  const std::vector<Case> cases = {
      {"a folder", [](const std::string& lock) { std::filesystem::create_directory(lock); },
       EISDIR},
      {"a link to a file",
       [](const std::string& lock) {
         test::WriteAll(lock + ".real", "");
         std::filesystem::create_symlink(lock + ".real", lock);
       },
       ELOOP},
      {"a link to nothing",
       [](const std::string& lock) { std::filesystem::create_symlink(lock + ".gone", lock); },
       ELOOP},
      {"a FIFO", [](const std::string& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir root, settings;
    c.block(settings.Path() + kFolderMarkFile);
    FolderMarks marks;
    EXPECT_FALSE(marks.MarkFolders({root.Path(), settings.Path()}));
    ASSERT_FALSE(marks.Marks().empty());
    EXPECT_EQ(marks.Marks().back().folder, settings.Path());
    EXPECT_EQ(marks.Marks().back().state, State::kBlocked);
    EXPECT_EQ(marks.Marks().back().error, c.error);
  }
}

}  // namespace
}  // namespace tav

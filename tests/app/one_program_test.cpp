// One program per data folder and per settings folder, with real processes of the program
// (offscreen): a second start on the data of a running one ends with its message and leaves
// every file as the first one has it; a killed program leaves nothing that keeps the next start
// out; programs on other folders run side by side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/folder_marks.h"
#include "platform/settings_store.h"
#include "support/test_env.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// A data root as the install step leaves it, with the fixture book as the current book, and a
// settings folder that chose German.
struct DataPlace {
  TempDir root, settings;
  DataPlace() {
    fs::copy(TAVOLIN_SHIPPED_DATA, root.Path(), fs::copy_options::recursive);
    for (const char* ext : {".bok", ".idx", ".inf"})
      WriteAll(root.Path() + "Data/Musterbuch" + ext,
               ReadAll(test::Fixture(std::string("sound_book") + ext)));
    IniSettingsStore user(settings.Path() + "user.ini", false);
    for (const auto& [name, value] :
         {std::pair<const char*, const char*>{"AktLanguage", "DE"}, {"KBook", "Musterbuch"}})
      EXPECT_TRUE(user.WriteString(kRegParam, name, value).Ok());
    EXPECT_TRUE(user.WriteString("Software\\Brimo\\Tavolin\\Assist", "StartTip", "0").Ok());
  }
};

// Every file and folder below the folders, with the bytes of each file.
std::map<std::string, std::string> Snapshot(const std::vector<std::string>& folders) {
  std::map<std::string, std::string> all;
  for (const std::string& folder : folders)
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const std::string path = entry.path().string();
      all[path] = entry.is_regular_file() ? ReadAll(path) : std::string("<folder>");
    }
  return all;
}

// A run of the program on a data root and settings folder, offscreen; killed when it is
// still running at the end of the test.
class ProgramRun {
 public:
  ProgramRun(const DataPlace& on, const std::vector<std::string>& words = {})
      : ProgramRun(on.root.Path(), on.settings.Path(), words) {}
  ProgramRun(const std::string& root, const std::string& settings,
             const std::vector<std::string>& words)
      : errors_(errorsDir_.Path() + "stderr") {
    std::vector<std::string> env = {
        "TAVOLIN_DATA_ROOT=" + root, "TAVOLIN_CONFIG_DIR=" + settings,  "QT_QPA_PLATFORM=offscreen",
        "HOME=" + home_.Path(),      "XDG_RUNTIME_DIR=" + home_.Path(), "LANG=de_DE.UTF-8"};
    std::vector<std::string> args = {TAVOLIN_PROGRAM};
    args.insert(args.end(), words.begin(), words.end());
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int err = ::open(errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err >= 0) ::dup2(err, 2);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
  }
  ~ProgramRun() { Kill(); }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == 0) return true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    return false;
  }
  // The exit code once the program ended by itself within a minute; -2 when it still runs.
  int WaitForEnd() {
    for (int i = 0; i < 600 && Running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return Running() ? -2 : exitCode_;
  }
  void Kill() {
    if (!Running()) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  std::string Errors() const { return ReadAll(errors_); }

 private:
  TempDir home_, errorsDir_;
  std::string errors_;
  pid_t pid_ = -1;
  int exitCode_ = -1;
};

// Waits until the running program has written its settings and its files stay as they are
// for a while: its start-up is over.
bool SettledRunning(ProgramRun& run, const DataPlace& place) {
  std::map<std::string, std::string> last;
  int same = 0;
  for (int i = 0; i < 240 && run.Running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    auto now = Snapshot({place.root.Path(), place.settings.Path()});
    same = now == last ? same + 1 : 0;
    last = std::move(now);
    if (same >= 6 && fs::exists(place.root.Path() + "Version.txt")) return true;
  }
  return false;
}

// Whether some process holds the folder now (this test asks for it and lets go at once).
bool HeldByAProgram(const std::string& folder) {
  FolderMarks probe;
  return !probe.MarkFolders({folder});
}

TEST(OneProgram, SecondStartOnTheSameDataEndsWithItsMessageAndWritesNothing) {
  DataPlace first;
  ProgramRun running(first);
  ASSERT_TRUE(SettledRunning(running, first)) << running.Errors();
  const auto before = Snapshot({first.root.Path(), first.settings.Path()});

  // The same data root, the same settings folder, or both; the command-line words of the
  // second start (the food database, the weight log) are not acted on.
  struct Case {
    const char* what;
    bool sameRoot, sameSettings;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"both folders", true, true, {}},
      {"the data root, other settings", true, false, {"bls"}},
      {"the settings folder, another data root", false, true, {"weight"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataPlace other;
    const auto otherBefore = Snapshot({other.root.Path(), other.settings.Path()});
    ProgramRun second(c.sameRoot ? first.root.Path() : other.root.Path(),
                      c.sameSettings ? first.settings.Path() : other.settings.Path(), c.words);
    EXPECT_EQ(second.WaitForEnd(), 1);
    EXPECT_NE(second.Errors().find("Tavolin läuft bereits mit diesen Daten"), std::string::npos)
        << second.Errors();
    EXPECT_TRUE(running.Running());
    EXPECT_EQ(Snapshot({first.root.Path(), first.settings.Path()}), before);
    // Neither does it write into the folder of its own that nobody holds.
    EXPECT_EQ(Snapshot({other.root.Path(), other.settings.Path()}), otherBefore);
  }
}

// Where a folder's lock file belongs, something else stands: a folder, a link (to a file, or to
// nothing), a FIFO. No lock could tell whether another program runs on the data, so the start
// says what is in the way and where, ends with status 1 and writes nothing; it never starts
// unguarded.
TEST(OneProgram, ALockFilesPlaceTakenEndsTheStartSayingWhatIsInTheWay) {
  struct Case {
    const char* what;
    bool inSettings;
    std::function<void(const std::string& lock)> block;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"a folder in the data root", false,
       [](const std::string& lock) { fs::create_directory(lock); }, "ein Ordner"},
      {"a link to a file in the data root", false,
       [](const std::string& lock) {
         WriteAll(lock + ".real", "");
         fs::create_symlink(lock + ".real", lock);
       },
       "eine symbolische Verknüpfung"},
      {"a link to nothing in the settings folder", true,
       [](const std::string& lock) { fs::create_symlink(lock + ".gone", lock); },
       "eine symbolische Verknüpfung"},
      {"a FIFO in the settings folder", true,
       [](const std::string& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
       "etwas, das keine gewöhnliche Datei ist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataPlace place;
    const std::string folder = c.inSettings ? place.settings.Path() : place.root.Path();
    c.block(folder + kFolderMarkFile);
    const auto before = Snapshot({place.root.Path(), place.settings.Path()});
    ProgramRun start(place);
    EXPECT_EQ(start.WaitForEnd(), 1);
    EXPECT_NE(start.Errors().find("An der Stelle seiner Sperrdatei „" + folder + kFolderMarkFile +
                                  "“ steht " + c.said),
              std::string::npos)
        << start.Errors();
    EXPECT_EQ(Snapshot({place.root.Path(), place.settings.Path()}), before);
  }
}

TEST(OneProgram, AKilledProgramLeavesNothingThatKeepsTheNextStartOut) {
  DataPlace place;
  {
    ProgramRun killed(place);
    ASSERT_TRUE(SettledRunning(killed, place)) << killed.Errors();
    killed.Kill();
  }
  ProgramRun next(place);
  ASSERT_TRUE(SettledRunning(next, place)) << next.Errors();
  EXPECT_TRUE(HeldByAProgram(place.root.Path()));
  EXPECT_TRUE(HeldByAProgram(place.settings.Path()));
}

TEST(OneProgram, ProgramsOnOtherFoldersRunSideBySide) {
  DataPlace one, two;
  ProgramRun first(one), second(two);
  ASSERT_TRUE(SettledRunning(first, one)) << first.Errors();
  ASSERT_TRUE(SettledRunning(second, two)) << second.Errors();
  for (const DataPlace* place : {&one, &two}) {
    EXPECT_TRUE(HeldByAProgram(place->root.Path()));
    EXPECT_TRUE(HeldByAProgram(place->settings.Path()));
  }
  EXPECT_TRUE(first.Running());
}

}  // namespace
}  // namespace tav

#include "support/test_env.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <filesystem>

#include "platform/paths.h"
#include "platform/text_file.h"
#include "services/lang_table.h"
#include "services/options_store.h"

namespace tav::test {

int FakeMessageBoxes::Show(const std::string& text, const std::string& title, int flags) {
  shown.push_back({text, title, flags, std::string()});
  if (answers.empty()) return defaultAnswer;
  const int a = answers.front();
  answers.pop_front();
  return a;
}

int FakeMessageBoxes::ShowUtf8(const std::string& text, const std::string& title, int flags) {
  const int answer = Show(Utf8ToCp1252(text), title, flags);
  shown.back().utf8 = text;
  return answer;
}

bool FakeLauncher::Start(const std::string& program, const std::string& arguments,
                         const std::string& workDir, int& error) {
  started.push_back({program, arguments, workDir});
  if (!succeed) error = failError;
  return succeed;
}

TempDir::TempDir(const std::string& parent) {
  const std::filesystem::path base =
      parent.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(parent);
  std::string templ = (base / "tavolin-test-XXXXXX").string();
  char* made = mkdtemp(templ.data());
  if (!made) throw std::runtime_error("mkdtemp failed");
  path_ = std::string(made) + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

OtherProcess::OtherProcess() {
  const pid_t child = ::fork();
  if (child == 0) {
    ::pause();
    ::_exit(0);
  }
  pid_ = child;
}

OtherProcess::OtherProcess(const std::string& program) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(program.c_str(), program.c_str(), "600", static_cast<char*>(nullptr));
    ::_exit(1);
  }
  if (child < 0) return;
  // Until the exec the child still runs this program.
  const std::string link = "/proc/" + std::to_string(child) + "/exe";
  const std::string name = program.substr(program.find_last_of('/') + 1);
  for (int i = 0; i < 500; ++i) {
    char target[4096];
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, static_cast<size_t>(n)).ends_with("/" + name)) {
      pid_ = child;
      return;
    }
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

OtherProcess::~OtherProcess() {
  if (pid_ <= 0) return;
  ::kill(static_cast<pid_t>(pid_), SIGKILL);
  ::waitpid(static_cast<pid_t>(pid_), nullptr, 0);
}

TmpfsMount::TmpfsMount(size_t bytes) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", dir_.Path().c_str(), "tmpfs", 0, options.c_str()) == 0) {
    mounted_ = true;
  } else {
    reason_ = std::string("cannot mount a tmpfs here (") + std::strerror(errno) +
              "); the test needs the rights of root";
  }
}

TmpfsMount::~TmpfsMount() {
  if (mounted_) ::umount2(dir_.Path().c_str(), MNT_DETACH);
}

bool TmpfsMount::MakeReadOnly() {
  return mounted_ &&
         ::mount("tmpfs", dir_.Path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool TmpfsMount::Fill() {
  std::FILE* f = std::fopen((Path() + "filler").c_str(), "wb");
  if (!f) return false;
  std::setvbuf(f, nullptr, _IONBF, 0);
  const std::string block(4096, 'f');
  bool full = false;
  for (int i = 0; i < (1 << 20) && !full; ++i)
    full = std::fwrite(block.data(), 1, block.size(), f) != block.size();
  // Single bytes into what a last page may still hold.
  while (full && std::fwrite("f", 1, 1, f) == 1) {
  }
  std::fclose(f);
  return full;
}

void TmpfsMount::Free() {
  std::remove((Path() + "filler").c_str());
}

TestEnv::TestEnv(const std::string& parent) : root_(parent), saved_(ctx()) {
  for (const char* sub : {"Data/DE", "Data/EN", "Pics", "HTML", "Export", "Import"})
    EXPECT_TRUE(MakeDirs(Root() + sub));
  machineSettings.Write(kRegAppPaths, "DataPath", Root());
  Context fresh;
  fresh.userSettings = &userSettings;
  fresh.machineSettings = &machineSettings;
  fresh.messages = &messages;
  fresh.shell = &shell;
  fresh.clipboard = &clipboard;
  fresh.launcher = &launcher;
  fresh.progress = &progress;
  fresh.exitProcess = [this](int code) { exitCode = code; };
  ctx() = fresh;
}

TestEnv::~TestEnv() {
  ctx() = saved_;
}

void TestEnv::LoadLanguage(const std::string& lang) {
  const std::string src = std::string(TAVOLIN_SHIPPED_DATA) + "/Data/" + lang + "/GUI.klf";
  const std::string dst = Root() + "Data/" + lang + "/GUI.klf";
  WriteAll(dst, ReadAll(src));
  lang_ = std::make_unique<LangTable>();
  lang_->Load(dst);
  ctx().lang = lang_.get();
}

OptionsStore& TestEnv::Options() {
  options_ = std::make_unique<OptionsStore>();
  options_->LoadOptions(Root());
  ctx().options = options_.get();
  return *options_;
}

std::string ReadAll(const std::string& path) {
  const WholeFile read = ReadWholeFile(path, MegaBytes(1024), FileKind::kBinary, Expect::kNothing);
  return read.Bytes() ? *read.Bytes() : std::string();
}

std::string CommandOutput(const std::string& command, const std::string& errorsFile) {
  std::string out;
  std::FILE* pipe = popen((command + " 2>'" + errorsFile + "'").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

void WriteAll(const std::string& path, const std::string& bytes) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    ASSERT_TRUE(MakeDirs(path.substr(0, slash)));
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string Fixture(const std::string& name) {
  return std::string(TAVOLIN_FIXTURES) + "/" + name;
}

}  // namespace tav::test

#include "platform/process_mark.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace tav {

namespace {

// A small file of /proc, whole; empty when it cannot be read.
std::string ReadProcFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string out;
  char buffer[1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || out.size() > 16384) break;
    out.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return out;
}

std::string BootId() {
  static const std::string id = [] {
    std::string s = ReadProcFile("/proc/sys/kernel/random/boot_id");
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
  }();
  return id;
}

// The file name of the executable process `pid` runs ("tavolin"), whatever folder or build it
// came from; empty when the system does not say (no such process, another user's).
std::string ProgramName(long long pid) {
  char target[4096];
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  if (n <= 0) return {};
  std::string path(target, static_cast<size_t>(n));
  // An executable replaced by a newer build while it runs.
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
  return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

std::string ProcessStartMark(long long pid) {
  if (pid <= 0) return {};
  const std::string stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
  // The name in parentheses may hold blanks and ')': the fields count from the last ')'. The
  // start time is field 22, the 20th after it.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return {};
  size_t at = close + 1;
  for (int field = 0; field < 19 && at != std::string::npos; ++field) at = stat.find(' ', at + 1);
  if (at == std::string::npos) return {};
  const size_t end = stat.find(' ', at + 1);
  const std::string start = stat.substr(at + 1, end == std::string::npos ? end : end - at - 1);
  const std::string boot = BootId();
  if (start.empty() || boot.empty()) return {};
  return boot + " " + start;
}

std::string ThisProcessMark() {
  static const std::string mark = ProcessStartMark(::getpid());
  return mark;
}

bool ProcessStillRuns(long long pid, const std::string& mark) {
  if (pid <= 0 || pid > 100000000) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  if (mark.empty()) {
    const std::string program = ProgramName(::getpid());
    return !program.empty() && ProgramName(pid) == program;
  }
  const std::string now = ProcessStartMark(pid);
  return now.empty() || now == mark;
}

}  // namespace tav

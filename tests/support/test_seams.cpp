#include "support/test_seams.h"

#include <strings.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <utility>

#include "platform/file_change.h"
#include "platform/paths.h"

namespace tav {

namespace {

std::function<bool(const std::string&)>& ReadFault() {
  static std::function<bool(const std::string&)> fault;
  return fault;
}
long long g_atomicCut = -1;
std::function<void(int)>& StepHook() {
  static std::function<void(int)> hook;
  return hook;
}
std::function<void()>& ChangeHook() {
  static std::function<void()> hook;
  return hook;
}
std::function<void(const FileEvent&)>& Journal() {
  static std::function<void(const FileEvent&)> journal;
  return journal;
}
std::function<bool(std::string_view)>& SyncFault() {
  static std::function<bool(std::string_view)> fault;
  return fault;
}
// The hooks of the file changes hear every thread (a run's pages are put in place on one of
// their own) one at a time.
std::recursive_mutex& HookLock() {
  static std::recursive_mutex lock;
  return lock;
}
std::function<int(const std::string&)>& FolderMarkFault() {
  static std::function<int(const std::string&)> fault;
  return fault;
}
std::function<void(int)>& SwapHook() {
  static std::function<void(int)> hook;
  return hook;
}
std::function<ClockDate()>& TodayHook() {
  static std::function<ClockDate()> today;
  return today;
}

// The book of a file: its path without the extension.
std::string_view BookOf(std::string_view path) {
  const size_t dot = path.rfind('.');
  const size_t separator = LastSeparator(path);
  if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator))
    return path;
  return path.substr(0, dot);
}

// The books marked, of every thread: an appender's flush thread writes while its appender
// holds the book.
struct Marks {
  std::mutex lock;
  std::vector<std::string> books;
};
Marks& TheMarks() {
  static Marks marks;
  return marks;
}

}  // namespace

namespace seam {

bool ReadFails(const std::string& path) {
  return ReadFault() && ReadFault()(NativePath(path));
}

long long AtomicWriteCut() {
  return std::exchange(g_atomicCut, -1);
}

bool AtomicWriteStepsHeard() {
  return static_cast<bool>(StepHook());
}

void AtomicWriteStep(int step) {
  if (StepHook()) StepHook()(step);
}

void FileChangeComing() {
  if (!ChangeHook()) return;
  const std::lock_guard<std::recursive_mutex> lock(HookLock());
  if (ChangeHook()) ChangeHook()();
}

bool FileChangesHeard() {
  return static_cast<bool>(Journal());
}

void FileChanged(const FileEvent& event) {
  const std::lock_guard<std::recursive_mutex> lock(HookLock());
  if (Journal()) Journal()(event);
}

bool SyncFails(std::string_view diskPath) {
  if (!SyncFault()) return false;
  const std::lock_guard<std::recursive_mutex> lock(HookLock());
  return SyncFault() && SyncFault()(diskPath);
}

int FolderMarkFault(const std::string& folder) {
  return tav::FolderMarkFault() ? tav::FolderMarkFault()(folder) : 0;
}

void CompressionStep(int step) {
  if (SwapHook()) SwapHook()(step);
}

ClockDate Today() {
  if (TodayHook()) return TodayHook()();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

void BookWriteBegins(std::string_view bookFile) {
  std::string book(BookOf(DiskPath(bookFile)));
  Marks& marks = TheMarks();
  const std::lock_guard<std::mutex> guard(marks.lock);
  marks.books.push_back(std::move(book));
}

void BookWriteEnds(std::string_view bookFile) {
  const std::string book(BookOf(DiskPath(bookFile)));
  Marks& marks = TheMarks();
  const std::lock_guard<std::mutex> guard(marks.lock);
  const auto mine = std::find(marks.books.begin(), marks.books.end(), book);
  if (mine != marks.books.end()) marks.books.erase(mine);
}

}  // namespace seam

namespace test {

void SetReadFault(std::function<bool(const std::string&)> fault) {
  ReadFault() = std::move(fault);
}

void SetAtomicWriteFault(long long bytes) {
  g_atomicCut = bytes;
}

void SetAtomicWriteStepHook(std::function<void(int)> hook) {
  StepHook() = std::move(hook);
}

void SetFileChangeHook(std::function<void()> hook) {
  ChangeHook() = std::move(hook);
}

void SetFileJournal(std::function<void(const FileEvent&)> journal) {
  Journal() = std::move(journal);
}

std::function<void(const FileEvent&)> FileJournal() {
  return Journal();
}

void SetSyncFault(std::function<bool(std::string_view)> fault) {
  SyncFault() = std::move(fault);
}

void SetFolderMarkFault(std::function<int(const std::string&)> fault) {
  tav::FolderMarkFault() = std::move(fault);
}

void SetSwapHook(std::function<void(int)> hook) {
  SwapHook() = std::move(hook);
}

void SetToday(std::function<ClockDate()> today) {
  TodayHook() = std::move(today);
}

bool BookMarked(std::string_view diskPath) {
  const std::string_view book = BookOf(diskPath);
  Marks& marks = TheMarks();
  const std::lock_guard<std::mutex> guard(marks.lock);
  return std::any_of(marks.books.begin(), marks.books.end(), [&](const std::string& b) {
    return b.size() == book.size() && strncasecmp(b.data(), book.data(), b.size()) == 0;
  });
}

}  // namespace test
}  // namespace tav

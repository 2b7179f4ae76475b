#include "support/book_write_watch.h"

#include <strings.h>

#include <functional>
#include <string_view>

#include "platform/file_change.h"
#include "platform/paths.h"
#include "recipedb/book_owner_mark.h"
#include "support/test_seams.h"

namespace tav::test {

namespace {

std::function<void(const FileEvent&)>& Before() {
  static std::function<void(const FileEvent&)> before;
  return before;
}

bool IsBookFile(std::string_view path, std::string_view folder) {
  if (path.size() < folder.size() + 4 || path.substr(0, folder.size()) != folder ||
      path.find('/', folder.size()) != std::string_view::npos)
    return false;
  const std::string ext(path.substr(path.size() - 4));
  return strcasecmp(ext.c_str(), ".bok") == 0 || strcasecmp(ext.c_str(), ".idx") == 0;
}

const char* KindName(FileEvent::Kind kind) {
  switch (kind) {
    case FileEvent::kCreate:
      return "made";
    case FileEvent::kWrite:
      return "written";
    case FileEvent::kTruncate:
      return "cut";
    case FileEvent::kRename:
      return "renamed";
    case FileEvent::kRemove:
      return "removed";
    default:
      return nullptr;
  }
}

}  // namespace

BookWriteWatch::BookWriteWatch(const std::string& dataFolder) {
  folder_ = DiskPath(dataFolder);
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  Before() = test::FileJournal();
  test::SetFileJournal([this](const FileEvent& e) {
    if (Before()) Before()(e);
    const char* what = KindName(e.kind);
    if (what == nullptr) return;
    for (const std::string_view path : {e.path, e.newPath}) {
      if (!IsBookFile(path, folder_) || test::BookMarked(path)) continue;
      const std::lock_guard<std::mutex> guard(lock_);
      strays_.push_back(std::string(path.substr(folder_.size())) + " " + what);
    }
  });
}

BookWriteWatch::~BookWriteWatch() {
  test::SetFileJournal(Before());
  Before() = nullptr;
}

std::vector<std::string> BookWriteWatch::Strays() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return strays_;
}

}  // namespace tav::test

#include "recipedb/book_owner_mark.h"

#include <strings.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/paths.h"

namespace tav {

namespace {

// The book of a file: its path without the extension.
std::string_view BookOf(std::string_view path) {
  const size_t dot = path.rfind('.');
  const size_t separator = LastSeparator(path);
  if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator))
    return path;
  return path.substr(0, dot);
}

bool SameBook(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Marks of every thread: an appender's flush thread writes while its appender holds the book.
struct Marks {
  std::mutex lock;
  std::vector<std::string> books;
};

Marks& TheMarks() {
  static Marks marks;
  return marks;
}

}  // namespace

BookOwnerMark::BookOwnerMark(std::string_view bookFile) : book_(BookOf(DiskPath(bookFile))) {
  Marks& marks = TheMarks();
  const std::lock_guard<std::mutex> guard(marks.lock);
  marks.books.push_back(book_);
}

BookOwnerMark::~BookOwnerMark() {
  Marks& marks = TheMarks();
  const std::lock_guard<std::mutex> guard(marks.lock);
  const auto mine = std::find(marks.books.begin(), marks.books.end(), book_);
  if (mine != marks.books.end()) marks.books.erase(mine);
}

bool BookOwnerMark::Marked(std::string_view diskPath) {
  const std::string_view book = BookOf(diskPath);
  Marks& marks = TheMarks();
  const std::lock_guard<std::mutex> guard(marks.lock);
  return std::any_of(marks.books.begin(), marks.books.end(),
                     [&](const std::string& b) { return SameBook(b, book); });
}

}  // namespace tav

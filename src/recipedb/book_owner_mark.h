#pragma once
// The recipe store is the one owner of a book's record and index files. A mark names one book
// while its owner may change those files: each of the store's writers, an appender from its
// Open to its Close (its flush thread writes meanwhile), and the finishing of a book's
// interrupted work. The tests watch every change of a book's files against it
// (tests/support/book_write_watch.h).
#include <string>
#include <string_view>

namespace tav {

class BookOwnerMark {
 public:
  // `bookFile`: one of the book's files (any extension), as the program names it.
  explicit BookOwnerMark(std::string_view bookFile);
  ~BookOwnerMark();
  BookOwnerMark(const BookOwnerMark&) = delete;
  BookOwnerMark& operator=(const BookOwnerMark&) = delete;

  // True while the book the file (a path as given to the system) belongs to is marked. The
  // book is its folder and its name before the extension, compared without regard to case as
  // the store finds a book's files.
  static bool Marked(std::string_view diskPath);

 private:
  std::string book_;
};

}  // namespace tav

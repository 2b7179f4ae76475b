#pragma once
// The recipe store is the one owner of a book's record and index files. A mark names one book
// while its owner may change those files: each of the store's writers, an appender from its
// Open to its Close (its flush thread writes meanwhile), and the finishing of a book's
// interrupted work. It is told at the seam of platform/seams.h, where the tests watch every
// change of a book's files against it (tests/support/book_write_watch.h).
#include <string>

namespace tav {

class BookOwnerMark {
 public:
  // `bookFile`: one of the book's files (any extension), as the program names it.
  explicit BookOwnerMark(std::string bookFile);
  ~BookOwnerMark();
  BookOwnerMark(const BookOwnerMark&) = delete;
  BookOwnerMark& operator=(const BookOwnerMark&) = delete;

 private:
  std::string bookFile_;
};

}  // namespace tav

#pragma once
// While it lives, every change of a book's record or index file (".bok", ".idx", any case) in
// the data folder is looked at where every change passes (the file journal of
// platform/file_change.h): one made while that book is not marked as its owner's
// (BookOwnerMark) went around the owner, and is kept as a stray. The journal set
// before (the name tripwire of the window tests) still hears every change.
#include <mutex>
#include <string>
#include <vector>

namespace tav::test {

class BookWriteWatch {
 public:
  explicit BookWriteWatch(const std::string& dataFolder);
  ~BookWriteWatch();
  BookWriteWatch(const BookWriteWatch&) = delete;
  BookWriteWatch& operator=(const BookWriteWatch&) = delete;

  // The book files changed outside the store, each with what was done to it.
  std::vector<std::string> Strays() const;

 private:
  std::string folder_;
  mutable std::mutex lock_;
  std::vector<std::string> strays_;
};

}  // namespace tav::test

#include "recipedb/book_owner_mark.h"

#include <utility>

#include "platform/seams.h"

namespace tav {

BookOwnerMark::BookOwnerMark(std::string bookFile) : bookFile_(std::move(bookFile)) {
  seam::BookWriteBegins(bookFile_);
}

BookOwnerMark::~BookOwnerMark() {
  seam::BookWriteEnds(bookFile_);
}

}  // namespace tav

// A text file imported in pieces on reader threads against the same file read line by line:
// wherever the pieces are cut, and with follow-on books after a few recipes, the count, the log
// and every book (records and index entries) are the same.
#include <cstring>

#include "exchange/import_driver.h"
#include "fuzz_support.h"
#include "recipedb/index_file.h"

namespace {

using namespace tav;

struct Outcome {
  int count = 0;
  int pieces = 0;
  std::vector<std::string> log;
  std::vector<std::string> books;  // per book: its entries and recipes, identifiers aside
};

std::string BookDump(TdbList& store, const std::string& book) {
  int32_t counter = 0;
  std::vector<REZINDEX> entries;
  if (!ReadIndexFile(store.BookFilePath(book, ".idx"), counter, entries))
    fuzz::Fail(book + ": the index does not read");
  std::string dump = "counter=" + std::to_string(counter) + "\n";
  for (REZINDEX e : entries) {
    REZBLOCK r;
    if (!e.deleted && !store.ReadRezBlock(book, &e, -1, r))
      fuzz::Fail(book + ": a stored recipe does not read: " + e.Title());
    // Each run's books take their own id and each recipe a new identifier.
    e.bookId = 0;
    dump.append(reinterpret_cast<const char*>(&e), sizeof e);
    dump += '\n';
    dump += fuzz::RecipeText(r, false);
  }
  return dump;
}

Outcome Import(fuzz::TargetBook& target, const std::string& file, const std::string& book,
               RecipeImporter::PieceSizes sizes) {
  KBOOK made;
  made.name = book;
  if (!target.books.CreateKBook(made)) fuzz::Fail("the book " + book + " was not made");
  const RecipeImporter::PieceSizes before = RecipeImporter::SetPieces(sizes);
  Outcome out;
  {
    RecipeImporter importer;
    out.count = importer.ImportFileIntoBook(file, book);
    out.pieces = importer.PiecesOfLastSource();
    out.log = importer.Log();
  }
  RecipeImporter::SetPieces(before);
  for (int n = 1;; ++n) {
    const std::string name = n == 1 ? book : book + "-" + std::to_string(n);
    if (target.books.FindKBookId(name) == -1) break;
    out.books.push_back(BookDump(target.store, name));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Begin();
  fuzz::LoadReferenceTables();
  FuzzedDataProvider in(data, size);
  const size_t pieceBytes = in.ConsumeIntegralInRange<size_t>(1, 2048);
  const size_t maxPiece = in.ConsumeIntegralInRange<size_t>(pieceBytes, 65536);
  // 0: no follow-on books; else a book holds this many recipes.
  const int limit = in.ConsumeIntegralInRange<int>(0, 6);
  const std::string file = fuzz::WriteImportFile(in);

  fuzz::TargetBook target;
  ctx().options->SetParaInt(74, limit);
  const Outcome lines = Import(target, file, "Zeilen", {SIZE_MAX, 1, SIZE_MAX});
  const Outcome pieces = Import(target, file, "Stuecke", {0, pieceBytes, maxPiece});
  ctx().options->SetParaInt(74, 10000);
  if (lines.pieces != 0) fuzz::Fail("the line scan read pieces");
  if (pieces.count != lines.count)
    fuzz::Fail("counted " + std::to_string(pieces.count) + " in pieces, " +
               std::to_string(lines.count) + " line by line");
  if (pieces.log != lines.log) {
    size_t i = 0;
    while (i < pieces.log.size() && i < lines.log.size() && pieces.log[i] == lines.log[i]) ++i;
    fuzz::Fail("the logs differ at line " + std::to_string(i) + ": '" +
               (i < pieces.log.size() ? pieces.log[i] : "") + "' in pieces, '" +
               (i < lines.log.size() ? lines.log[i] : "") + "' line by line");
  }
  if (pieces.books.size() != lines.books.size())
    fuzz::Fail(std::to_string(pieces.books.size()) + " books in pieces, " +
               std::to_string(lines.books.size()) + " line by line");
  for (size_t b = 0; b < lines.books.size(); ++b)
    if (pieces.books[b] != lines.books[b])
      fuzz::Fail("book " + std::to_string(b + 1) + " differs:\n" + lines.books[b] +
                 "\n-- in pieces --\n" + pieces.books[b]);
  return 0;
}

// The text import (Meal-Master, RezKonv, "Mahlzeit") of a whole file into a book: any file is
// read to its end without a crash, every recipe the import counts is in the book once and
// reads back, and an index rebuild of the book finds the same recipes.
#include "exchange/import_driver.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav;
  fuzz::Begin();
  fuzz::LoadReferenceTables();
  FuzzedDataProvider in(data, size);
  const std::string file = fuzz::WriteImportFile(in);

  fuzz::TargetBook book;
  RecipeImporter importer;
  const int counted = importer.ImportFileIntoBook(file, "Ziel");
  if (counted < 0) fuzz::Fail("the import did not run");
  book.CheckStored(counted);
  return 0;
}

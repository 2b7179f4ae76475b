#pragma once
// Books for the recipe-list benchmarks, written as the program writes them: n recipes with
// varied titles (many share their first words) appended through the book code, then every
// tenth one deleted as the recipe list deletes it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

#include "platform/settings_store.h"
#include "recipedb/book_appender.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/index_file.h"
#include "recipedb/recipe_model.h"
#include "recipedb/recipe_records.h"
#include "recipedb/recipe_store.h"
#include "services/context.h"
#include "services/options_store.h"

namespace tav::bench {

// Titles such as "Gefüllte Paprika mit Reis nach Omas Art": many share their first words.
inline std::string ListTitle(std::mt19937& rng) {
  static const char* first[] = {"Gef\xFCllte",
                                "Gebratene",
                                "Feine",
                                "Schnelle",
                                "Omas",
                                "\xC4pfel-",
                                "Italienische",
                                "Scharfe",
                                "S\xFC\xDF"
                                "e",
                                "Gebackene",
                                "Klare",
                                "Bunte",
                                "Rustikale",
                                "Leichte"};
  static const char* dish[] = {
      "Paprika",           "Kartoffeln", "Suppe",  "Torte", "Nudeln",          "Lasagne",
      "Pfannkuchen",       "Rouladen",   "Quiche", "Salat", "Gem\xFCsepfanne", "Schnitzel",
      "K\xE4sesp\xE4tzle", "Risotto",    "Auflauf"};
  static const char* with[] = {"Reis",     "Speck", "Spinat",      "Lachs",     "Pilzen", "Tomaten",
                               "Zwiebeln", "Sahne", "Kr\xE4utern", "Knoblauch", "Linsen"};
  static const char* tail[] = {"",
                               "",
                               " nach Omas Art",
                               " vom Blech",
                               " (vegetarisch)",
                               " f\xFCr G\xE4ste",
                               " aus dem Ofen"};
  auto pick = [&rng](const auto& words) { return std::string(words[rng() % std::size(words)]); };
  std::string t = pick(first) + " " + pick(dish) + " mit " + pick(with) + pick(tail);
  if (rng() % 4 == 0) t += " " + std::to_string(rng() % 100);
  return t.substr(0, 59);
}

// A recipe of the list books: a title, a few ingredient lines and about `textBytes` of text.
inline REZBLOCK ListRecipe(std::mt19937& rng, size_t textBytes) {
  static const char* foods[] = {"Mehl",      "Butter",     "Zwiebeln", "Kartoffeln", "Sahne",
                                "M\xF6hren", "Petersilie", "K\xE4se",  "Eier",       "Milch"};
  REZBLOCK r;
  ClearRezBlock(r);
  r.title = ListTitle(rng);
  r.categories[0] = static_cast<uint16_t>(1 + rng() % 30);
  r.servings = 4;
  r.servingType = "Portionen";
  for (int k = 0; k < 5; ++k)
    r.lines.push_back(
        {std::to_string(50 * (1 + rng() % 8)), "g", foods[rng() % std::size(foods)], "", 0, 0});
  while (r.text.size() < textBytes)
    r.text +=
        "Alles gut verr\xFChren, in eine gefettete Form geben und bei 180 Grad goldbraun "
        "backen.\r\n";
  return r;
}

// The book `name` below the data root `root` with n recipes (every tenth one deleted), each
// with about `textBytes` of text. The caller's context is left as it was found; a book that
// cannot be written ends the benchmark program with the reason.
inline void WriteListBook(const std::string& root, const std::string& name, int n,
                          size_t textBytes = 400) {
  // The program writes no book past the ceiling of its index (it goes on in a follow-on book):
  // such a book would time what no user meets.
  if (n > IndexCeilingEntries()) {
    std::fprintf(stderr, "a book holds at most %lld recipes, not %d (the ceiling of its index)\n",
                 IndexCeilingEntries(), n);
    std::exit(1);
  }
  const Context saved = ctx();
  MemorySettingsStore settings;  // the caller's current book stays as it was
  OptionsStore options;
  CookbookList books;
  TdbList store;
  ctx().userSettings = &settings;
  options.LoadOptions(root);
  ctx().options = &options;
  ctx().books = &books;
  ctx().dbList = &store;
  books.ScanKBooks();
  KBOOK book;
  book.name = name;
  std::mt19937 rng(static_cast<unsigned>(n));
  bool written = books.CreateKBook(book);
  {
    BookAppender appender(store);
    written = written && appender.Open(name);
    for (int i = 0; written && i < n; ++i) {
      REZBLOCK r = ListRecipe(rng, textBytes);
      REZINDEX e;
      e.SetTitle(r.title);
      std::memcpy(e.categories, r.categories, sizeof e.categories);
      written = appender.Append(r, e);
    }
    written = appender.Close() && written;
  }
  options.SetParaString(6, name);
  written = written && books.SelectKBook(name) && store.ReloadBookIndex();
  {
    DeferredBookSyncs syncs;  // one sync of the book's files for all deletions
    for (int i = 9; written && i < n; i += 10) {
      REZINDEX e = store.BookIndex()[static_cast<size_t>(i)];
      e.deleted = 1;
      written = store.WriteIndexEntry(e, i);
    }
    written = syncs.Finish() && written;
  }
  ctx() = saved;
  if (!written) {
    std::fprintf(stderr, "the book \"%s\" of %d recipes could not be written below %s\n",
                 name.c_str(), n, root.c_str());
    std::exit(1);
  }
}

}  // namespace tav::bench

// The lexicon: finding the lexicon terms of a long recipe (3,000 words of title, ingredient
// lines, preparation text and remarks, with umlauts, punctuation and brackets) against a lexicon
// of 2,000 entries with keywords; and reading such a lexicon file into its index.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_temp.h"
#include "kitchen/lexicon/lexicon_files.h"
#include "kitchen/lexicon/lexicon_terms.h"
#include "recipedb/recipe_records.h"
#include "services/charsets.h"

namespace {

using namespace tav;

// Word stems of kitchen German; entries and recipe words are made from them.
const char* const kStems[] = {"Blanchier",
                              "Abschreck",
                              "Legier",
                              "Pochier",
                              "Sautier",
                              "Schmor",
                              "D\xFCnst",
                              "Glasier",
                              "Gratinier",
                              "Karamell",
                              "Mehlschw",
                              "Fond",
                              "Jus",
                              "Reduktion",
                              "Br\xFChe",
                              "Kn\xF6"
                              "del",
                              "Sp\xE4tzle",
                              "R\xFChrei",
                              "Zwiebel",
                              "Kartoffel",
                              "M\xF6hre",
                              "Sellerie",
                              "Lauch",
                              "Petersil",
                              "Schnittl",
                              "Thymian",
                              "Rosmarin",
                              "Lorbeer",
                              "Wacholder",
                              "Piment",
                              "Muskat",
                              "Zimt",
                              "Vanille",
                              "Safran",
                              "Kurkuma",
                              "Paprika",
                              "Pfeffer",
                              "Salz",
                              "Zucker",
                              "Butter",
                              "Sahne",
                              "Schmand",
                              "Quark",
                              "Teig",
                              "Hefe",
                              "Strudel",
                              "Baiser",
                              "Ganache",
                              "Kuvert\xFCre"};
// The empty ending lets a bare stem be a word. With 49 stems and 8 endings there are at most 392
// distinct words.
const char* const kEndings[] = {"", "en", "e", "ung", "chen", "er", "ig", "t"};
// Filler words do not come from the stems.
const char* const kFill[] = {"und",  "mit",     "dann",   "die", "den",        "im",      "bei",
                             "etwa", "Minuten", "leicht", "gut", "vorsichtig", "hei\xDF", "kalt"};

// Each word takes two draws from the shared generator, stem first and then ending, so every
// caller's later draws depend on how many words came before.
std::string Word(std::mt19937& rng) {
  std::uniform_int_distribution<size_t> stem(0, std::size(kStems) - 1);
  std::uniform_int_distribution<size_t> end(0, std::size(kEndings) - 1);
  return std::string(kStems[stem(rng)]) + kEndings[end(rng)];
}

// 2,000 entries in title order, each with two or three keywords.
std::vector<LEXINDEX> MakeIndex() {
  std::mt19937 rng(11);
  std::vector<LEXINDEX> index;
  for (int i = 0; i < 2000; ++i) {
    LEXINDEX e;
    // Every third entry (i = 0, 3, 6, …) gets its index appended, so "i = 3" gives a word plus
    // "3". The other titles can repeat.
    e.title = Word(rng) + (i % 3 ? "" : std::to_string(i));
    // Even entries get two keywords and odd ones three. Each keyword passes through MakeSortKey.
    for (int k = 0; k < 2 + i % 2; ++k) e.keywords.push_back(MakeSortKey(Word(rng)));
    e.chapter = static_cast<int16_t>(1 + i % 7);
    // Positions are 300 apart, with the status 40 after the title. For example, i = 2 gives
    // titlePos 700 and statusPos 740.
    e.titlePos = 100 + i * 300;
    e.statusPos = e.titlePos + 40;
    index.push_back(std::move(e));
  }
  return index;
}

// 3,000 words: title, 40 ingredient lines, a long text and remarks.
REZBLOCK MakeRecipe() {
  std::mt19937 rng(5);
  std::uniform_int_distribution<size_t> fill(0, std::size(kFill) - 1);
  // Kinds 0 to 3 (40 %) give a plain word, kind 4 (10 %) a word in brackets, and 5 to 9 (50 %) a
  // filler word.
  std::uniform_int_distribution<int> kind(0, 9);
  auto sentence = [&](int words) {
    std::string s;
    for (int w = 0; w < words; ++w) {
      // The first word gets no separator. Words 9 and 18 of a sentence follow a comma.
      if (!s.empty()) s += w % 9 == 0 ? ", " : " ";
      const int k = kind(rng);
      s += k < 4 ? Word(rng) : k == 4 ? "(" + Word(rng) + ")" : kFill[fill(rng)];
    }
    return s + ".";
  };
  REZBLOCK r;
  // The block starts cleared, so the fields not set below keep ClearRezBlock's values.
  ClearRezBlock(r);
  r.title = "Geschmorte " + Word(rng) + " mit " + Word(rng);
  int words = 5;
  // Each line adds 4 to the count, so after the 40 lines it stands at 5 + 160 = 165.
  for (int i = 0; i < 40; ++i, words += 4) r.lines.push_back({"200", "g", sentence(3), "", 0, 0});
  // Adding 12 per sentence from 165 ends after 228 sentences at 2901. The 8 remarks of 12 words
  // bring the recipe to about 3,000 words.
  while (words < 2900) {
    r.text += sentence(12) + (words % 96 == 0 ? "\r\n" : " ");
    words += 12;
  }
  for (int i = 0; i < 8; ++i) r.remarks.push_back({sentence(12), "Anna"});
  return r;
}

void BM_FindRecipeLexiconTerms(benchmark::State& state) {
  LexiconKeys keys;
  // The keys are built once outside the loop, so only the search is timed.
  keys.Build(MakeIndex());
  const REZBLOCK recipe = MakeRecipe();
  size_t found = 0;
  for (auto _ : state) {
    const std::vector<LEXINDEXAKTREZ> terms = FindRecipeLexiconTerms(keys, recipe);
    found = terms.size();
    benchmark::DoNotOptimize(terms.data());
  }
  // The term count comes from the last iteration.
  state.counters["terms"] = static_cast<double>(found);
}
BENCHMARK(BM_FindRecipeLexiconTerms)->Unit(benchmark::kMillisecond);

// Reading the file of 2,000 entries into the index and its keys (done when the window opens).
void BM_LoadLexiconIndex(benchmark::State& state) {
  const std::string folder = bench::UniqueTempFolder("lexicon");
  const LexiconFiles files(folder);
  std::mt19937 rng(3);
  // MakeIndex gives the same titles and chapters here as above, because its seed is fixed. The
  // keywords written to the file come from a separate generator, two per entry, so they differ
  // from the in-memory keywords.
  for (const LEXINDEX& e : MakeIndex()) {
    std::vector<std::string> keywords = {Word(rng), Word(rng)};
    tav::bench::Require(
        files.AppendLexiconEntry(e.chapter, e.title, keywords,
                                 "Erkl\xE4rung von " + e.title + ".\r\nZweite Zeile mit " +
                                     Word(rng) + " und " + Word(rng) + "."),
        "files.AppendLexiconEntry");
  }
  // The index and keys live outside the loop and are reused on every iteration. The counter
  // reports the size after the last load.
  std::vector<LEXINDEX> index;
  LexiconKeys keys;
  for (auto _ : state) {
    // Each iteration times reading the file and rebuilding the keys together.
    files.LoadLexiconIndex(index);
    keys.Build(index);
  }
  state.counters["entries"] = static_cast<double>(index.size());
  // The folder is removed only after the loop.
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadLexiconIndex)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

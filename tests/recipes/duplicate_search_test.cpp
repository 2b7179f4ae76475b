#include "recipes/duplicate_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "platform/raw_file.h"
#include "recipedb/recipe_store.h"
#include "recipedb/record_file.h"
#include "search_books.h"
#include "services/text_tools.h"
#include "services/tools_module.h"

namespace tav {
namespace {

using test::Dish;
using test::Line;

class DuplicateBooks : public ::testing::Test {
 protected:
  void SetUp() override { ctx().tools = &tools; }

  // Reads the books into a finder, in the order given.
  DuplicateFinder Finder(std::initializer_list<const char*> names, DupesCriteria c = {}) {
    DuplicateFinder f;
    f.criteria = c;
    for (const char* name : names) {
      DUPESBOOK book;
      book.bookId = b.books.FindKBookId(name);
      book.name = name;
      EXPECT_TRUE(ScanBookForDupes(b.Bok(name), c.sameLineCount, book.entries));
      book.count = static_cast<int32_t>(book.entries.size());
      f.books.push_back(std::move(book));
    }
    f.onResult = [this](const REZINDEX& e) { result.push_back(e); };
    return f;
  }
  int Groups(std::initializer_list<const char*> names, DupesCriteria c = {}) {
    result.clear();
    DuplicateFinder f = Finder(names, c);
    return f.CompareDupes();
  }

  test::SearchBooks b;
  TToolsMod tools;
  std::vector<REZINDEX> result;
};

const std::vector<REZZUTAT> kFour = {Line("250", "g", "Mehl"), Line("2", "", "Eier"),
                                     Line("1", "Prise", "Salz"), Line("100", "ml", "Milch")};

TEST_F(DuplicateBooks, ThreeCopiesAndASupersededVersionMakeOneGroupOfThree) {
  const REZINDEX first = b.Put("Hauptbuch", Dish("Pfannkuchen", "Backen.", kFour));
  b.Put("Hauptbuch", Dish("Waffeln", "Backen.", kFour));
  const REZINDEX old = b.Put("Zweitbuch", Dish("Pfannkuchen", "Backen.", kFour));
  b.Supersede("Zweitbuch", old);
  const REZINDEX second = b.Put("Zweitbuch", Dish("Pfannkuchen", "Backen.", kFour));
  const REZINDEX third = b.Put("Hauptbuch", Dish("Pfannkuchen", "Backen.", kFour));

  DuplicateFinder f = Finder({"Hauptbuch", "Zweitbuch"});
  EXPECT_EQ(f.books[1].count, 1);  // the superseded record is not read
  EXPECT_EQ(f.CompareDupes(), 1);
  ASSERT_EQ(result.size(), 3u);
  // The first copy, then the later ones in sequence order (the rest of its book, then the next).
  EXPECT_EQ(result[0].offset, first.offset);
  EXPECT_EQ(result[1].offset, third.offset);
  EXPECT_EQ(result[2].offset, second.offset);
  EXPECT_EQ(result[2].bookId, b.IdOf("Zweitbuch"));
  EXPECT_EQ(result[2].number, second.number);
  EXPECT_EQ(result[0].Title(), "Pfannkuchen");
  ASSERT_EQ(f.hitList.size(), 3u);
  for (const AUTODELLIST& h : f.hitList) EXPECT_EQ(h.group, f.hitList[0].group);
  EXPECT_EQ(f.done, 4);
}

TEST_F(DuplicateBooks, TitlesMustBeEqualIncludingCase) {
  b.Put("Hauptbuch", Dish("Linsensuppe"));
  b.Put("Hauptbuch", Dish("LinsenSuppe"));
  EXPECT_EQ(Groups({"Hauptbuch"}), 0);
}

TEST_F(DuplicateBooks, ShareOfEqualIngredientLines) {
  auto lines = [](int equal) {
    std::vector<REZZUTAT> v = kFour;
    for (int i = equal; i < 4; ++i) v[static_cast<size_t>(i)].amount = "99";
    return v;
  };
  struct Case {
    int percent, equal;
    bool duplicate;
  };
  int n = 0;
  for (const Case& c : {Case{50, 2, true}, Case{50, 1, false}, Case{0, 0, true}, Case{100, 4, true},
                        Case{100, 3, false}}) {
    const std::string book = "Fall" + std::to_string(++n);
    b.AddBook(book);
    b.Put(book, Dish("Brot", "", kFour));
    b.Put(book, Dish("Brot", "", lines(c.equal)));
    DupesCriteria criteria;
    criteria.percent = c.percent;
    EXPECT_EQ(Groups({book.c_str()}, criteria), c.duplicate ? 1 : 0) << c.percent << " " << c.equal;
  }
}

TEST_F(DuplicateBooks, LinesArePairedOneToOne) {
  // Two equal lines in A and one of them in B: one pair, so half the lines, not all of them.
  const std::vector<REZZUTAT> twice = {Line("1", "EL", "Butter"), Line("1", "EL", "Butter")};
  const std::vector<REZZUTAT> once = {Line("1", "EL", "Butter"), Line("2", "EL", "Zucker")};
  EXPECT_EQ(CountEqualLinePairs(Dish("A", "", twice), Dish("A", "", once)), 1);
  DupesCriteria c;
  c.percent = 100;
  EXPECT_FALSE(SameRecipe(Dish("A", "", twice), Dish("A", "", once), c));
  c.percent = 50;
  EXPECT_TRUE(SameRecipe(Dish("A", "", twice), Dish("A", "", once), c));
}

TEST_F(DuplicateBooks, RecipeWithoutLines) {
  DupesCriteria c;
  c.sameLineCount = false;
  EXPECT_FALSE(SameRecipe(Dish("A"), Dish("A", "", kFour), c));
  EXPECT_TRUE(SameRecipe(Dish("A"), Dish("A"), c));
  c.percent = 0;
  EXPECT_TRUE(SameRecipe(Dish("A"), Dish("A", "", kFour), c));
  // With the same line count asked for, the counts must agree whatever the share.
  c.sameLineCount = true;
  EXPECT_FALSE(SameRecipe(Dish("A"), Dish("A", "", kFour), c));
}

TEST_F(DuplicateBooks, LineCountOnlyNarrowsTheSearchWhenAsked) {
  std::vector<REZZUTAT> five = kFour;
  five.push_back(Line("1", "", "Apfel"));
  b.Put("Hauptbuch", Dish("Kuchen", "", kFour));
  b.Put("Hauptbuch", Dish("Kuchen", "", five));
  EXPECT_EQ(Groups({"Hauptbuch"}), 0);
  DupesCriteria c;
  c.sameLineCount = false;
  EXPECT_EQ(Groups({"Hauptbuch"}, c), 1);
}

TEST_F(DuplicateBooks, TickedFieldsMustAgree) {
  struct Case {
    bool DupesCriteria::*box;
    void (*change)(REZBLOCK&);
  };
  const Case cases[] = {
      {&DupesCriteria::sameText, [](REZBLOCK& r) { r.text = "Ganz anders."; }},
      {&DupesCriteria::sameAuthor, [](REZBLOCK& r) { r.createdBy = "Bert"; }},
      {&DupesCriteria::sameSource, [](REZBLOCK& r) { r.source = "Heft"; }},
      {&DupesCriteria::sameCategories, [](REZBLOCK& r) { r.categories[3] = 9; }},
      {&DupesCriteria::sameKeywords, [](REZBLOCK& r) { r.hint = "scharf"; }},
  };
  for (const Case& k : cases) {
    REZBLOCK a = Dish("Chili", std::string(100, 'a'), kFour);
    REZBLOCK other = a;
    k.change(other);
    DupesCriteria c;
    EXPECT_TRUE(SameRecipe(a, other, c));
    c.*k.box = true;
    EXPECT_FALSE(SameRecipe(a, other, c));
  }
  // Only the first 80 characters of the texts count, and an empty text matches any.
  DupesCriteria text;
  text.sameText = true;
  REZBLOCK a = Dish("Chili", std::string(80, 'a') + "Ende A");
  EXPECT_TRUE(SameRecipe(a, Dish("Chili", std::string(80, 'a') + "Ende B"), text));
  EXPECT_TRUE(SameRecipe(a, Dish("Chili", ""), text));
}

TEST_F(DuplicateBooks, MaxDupesEndsTheSearchBeforeTheNextGroup) {
  for (const char* t : {"Eins", "Eins", "Eins", "Zwei", "Zwei"}) b.Put("Hauptbuch", Dish(t));
  result.clear();
  DuplicateFinder f = Finder({"Hauptbuch"});
  f.maxDupes = 1;
  EXPECT_EQ(f.CompareDupes(), 1);
  EXPECT_TRUE(f.stoppedAtMax);
  EXPECT_EQ(result.size(), 3u);
  EXPECT_EQ(f.hitList.size(), 3u);
}

TEST_F(DuplicateBooks, StoppingEndsTheComparison) {
  for (const char* t : {"Eins", "Eins", "Zwei", "Zwei"}) b.Put("Hauptbuch", Dish(t));
  DuplicateFinder f = Finder({"Hauptbuch"});
  f.keepGoing = [] { return false; };
  EXPECT_EQ(f.CompareDupes(), 0);
  EXPECT_EQ(f.done, 1);
}

// A record of another book that cannot be read is said of that book (831), and the current
// book's own damaged record is said afterwards all the same: each book once.
TEST_F(DuplicateBooks, ARecordThatCannotBeReadIsSaidOfItsOwnBook) {
  b.Put("Hauptbuch", Dish("Pfannkuchen", "Backen.", kFour));
  b.Put("Zweitbuch", Dish("Pfannkuchen", "Backen.", kFour));
  b.Put("Zweitbuch", Dish("Pfannkuchen", "Backen.", kFour));
  DuplicateFinder f = Finder({"Hauptbuch", "Zweitbuch"});
  // Between the scan and the comparison a record head of the other book is overwritten.
  std::string bok = test::ReadAll(b.Bok("Zweitbuch"));
  bok[static_cast<size_t>(f.books[1].entries[0].offset)] = 'X';
  test::WriteAll(b.Bok("Zweitbuch"), bok);
  b.env.messages.shown.clear();
  f.CompareDupes();
  ASSERT_EQ(b.env.messages.shown.size(), 1u);
  EXPECT_EQ(b.env.messages.shown[0].text, FormatLangText(GetLangText(831), {"Zweitbuch"}));

  (void)b.store.ReloadBookIndex();
  ASSERT_EQ(b.store.BookIndex().size(), 1u);
  std::string own = test::ReadAll(b.Bok("Hauptbuch"));
  own[static_cast<size_t>(b.store.BookIndex()[0].offset)] = 'X';
  test::WriteAll(b.Bok("Hauptbuch"), own);
  REZBLOCK r;
  EXPECT_FALSE(b.store.ReadRezBlock("", nullptr, 0, r));
  ASSERT_EQ(b.env.messages.shown.size(), 2u);
  EXPECT_EQ(b.env.messages.shown[1].text, FormatLangText(GetLangText(831), {"Hauptbuch"}));
}

TEST_F(DuplicateBooks, DamagedLengthsNeverLoop) {
  REZBLOCK r = Dish("Suppe");
  r.number = 1;
  std::string rec;
  EncodeRecipeRecord(r, rec);
  std::string bad = rec;
  for (int32_t length : {0, -1, 1 << 30}) {
    std::memcpy(bad.data() + 11, &length, 4);
    test::WriteAll(b.Data() + "Kaputt.bok", RecordFileHeader() + rec + bad + rec);
    std::vector<DUPESENTRY> entries;
    EXPECT_TRUE(ScanBookForDupes(b.Data() + "Kaputt.bok", true, entries));
    ASSERT_EQ(entries.size(), 2u) << length;
    EXPECT_EQ(entries[1].offset, static_cast<int32_t>(19 + 2 * rec.size()));
  }
  test::WriteAll(b.Data() + "Fremd.bok", "KEIN BUCH, NUR TEXT\r\n");
  std::vector<DUPESENTRY> entries;
  EXPECT_FALSE(ScanBookForDupes(b.Data() + "Fremd.bok", true, entries));
}

// The comparison done the long way, as a check: every entry A with every later entry B of equal
// key, both read, compared, B marked found; groups in the order of their first recipe, the
// search ended when a group beyond `maxDupes` would begin.
struct PairwiseResult {
  std::vector<AUTODELLIST> hits;
  std::vector<REZINDEX> shown;
  int groups = 0;
  bool stopped = false;
};

PairwiseResult ComparePairwise(
    std::vector<DUPESBOOK> books, const DupesCriteria& c, int maxDupes,
    const std::function<bool(const DUPESBOOK&, const DUPESENTRY&, REZBLOCK&)>& read) {
  std::vector<std::pair<DUPESBOOK*, DUPESENTRY*>> seq;
  for (DUPESBOOK& b : books)
    for (DUPESENTRY& e : b.entries) seq.push_back({&b, &e});
  PairwiseResult out;
  auto shown = [&](const REZBLOCK& r, size_t i) {
    REZINDEX x;
    x.SetTitle(r.title);
    x.number = r.number;
    x.offset = seq[i].second->offset;
    x.bookId = static_cast<int16_t>(seq[i].first->bookId);
    out.shown.push_back(x);
    out.hits.push_back({x.bookId, r.number, out.groups, 1});
  };
  for (size_t i = 0; i < seq.size() && !out.stopped; ++i) {
    if (seq[i].second->key == 0) continue;
    bool found = false;
    for (size_t j = i + 1; j < seq.size() && !out.stopped; ++j) {
      if (seq[j].second->key != seq[i].second->key) continue;
      REZBLOCK a, b;
      if (!read(*seq[i].first, *seq[i].second, a) || !read(*seq[j].first, *seq[j].second, b) ||
          !SameRecipe(a, b, c))
        continue;
      seq[j].second->key = 0;
      if (!found) {
        if (out.groups == maxDupes) {
          out.stopped = true;
          break;
        }
        ++out.groups;
        found = true;
        shown(a, i);
      }
      shown(b, j);
    }
  }
  return out;
}

// Varied books: a few titles (two of them different with an equal key), ingredient lines from
// a small stock so that shares of every size occur, copies with a line or a field changed,
// authors, sources, categories, keywords and texts (some shorter than 80 characters) from two
// or three of each; some records cannot be read.
TEST_F(DuplicateBooks, GivesWhatComparingEveryPairGives) {
  const char* titles[] = {"Kuchen 1234", "Kuchen 2044", "Apfelstrudel", "Suppe", "suppe"};
  ASSERT_EQ(TitleHash(titles[0]), TitleHash(titles[1]));  // one key for two titles
  const REZZUTAT stock[] = {Line("250", "g", "Mehl"),   Line("2", "", "Eier"),
                            Line("1", "Prise", "Salz"), Line("100", "ml", "Milch"),
                            Line("1", "EL", "Butter"),  Line("3", "", "\xC4pfel"),
                            Line("50", "g", "Zucker"),  Line("1", "TL", "Zimt"),
                            Line("250", "g", "Quark"),  Line("1", "", "Zitrone")};
  const std::string texts[] = {std::string(90, 'a') + "Ende", std::string(90, 'a') + "Schluss",
                               "aaaa", "", std::string(85, 'b')};
  std::mt19937 rng(7);
  auto pick = [&rng](size_t n) { return static_cast<size_t>(rng() % n); };
  std::vector<REZBLOCK> made;
  std::map<std::string, std::string> bytes;  // book name: its record file
  const char* names[] = {"Hauptbuch", "Zweitbuch", "Drittbuch"};
  std::set<std::pair<std::string, int32_t>> unreadable;
  b.AddBook("Drittbuch");
  int number = 0;
  for (const char* name : names) {
    std::string bok = RecordFileHeader();
    for (int i = 0; i < 140; ++i) {
      REZBLOCK r;
      if (i == 70) {  // in every book: a record longer than the reading's window
        r = Dish(titles[2], std::string(300000, 'x'));
        r.lines = {stock[0], stock[1], stock[2]};
      } else if (!made.empty() && pick(3) == 0) {  // a copy of an earlier recipe, maybe changed
        r = made[pick(made.size())];
        switch (pick(6)) {
          case 0:
            if (!r.lines.empty()) r.lines[pick(r.lines.size())] = stock[pick(10)];
            break;
          case 1:
            r.lines.push_back(stock[pick(10)]);
            break;
          case 2:
            r.createdBy = r.createdBy == "Anna" ? "Bert" : "Anna";
            break;
          case 3:
            r.text = texts[pick(5)];
            break;
          default:
            break;
        }
      } else {
        r = Dish(titles[pick(5)], texts[pick(5)]);
        const size_t lines = pick(4) == 0 ? 0 : 1 + pick(6);
        for (size_t k = 0; k < lines; ++k) r.lines.push_back(stock[pick(10)]);
        r.createdBy = pick(2) ? "Anna" : "Bert";
        r.source = pick(2) ? "Heft" : "";
        r.categories[pick(3)] = static_cast<uint16_t>(1 + pick(2));
        r.hint = pick(2) ? "schnell" : "festlich";
      }
      r.number = ++number;
      made.push_back(r);
      std::string rec;
      EncodeRecipeRecord(r, rec);
      if (pick(40) == 0) unreadable.insert({name, static_cast<int32_t>(bok.size())});
      bok += rec;
    }
    test::WriteAll(b.Bok(name), bok);
    bytes[name] = bok;
  }
  auto read = [&](const DUPESBOOK& book, const DUPESENTRY& e, REZBLOCK& out) {
    if (unreadable.count({book.name, e.offset})) return false;
    DecodeRecipeRecord(std::string_view(bytes[book.name]).substr(e.offset, e.length), out);
    return true;
  };
  struct Case {
    int percent;
    bool lineCount, boxes;
    int maxDupes;
    // Read from the books' files by the store, the unreadable records overwritten between the
    // scan and the comparison.
    bool fromFiles = false;
  };
  std::vector<Case> cases;
  for (int percent : {0, 1, 34, 50, 75, 100})
    for (bool lineCount : {true, false})
      for (bool boxes : {false, true}) cases.push_back({percent, lineCount, boxes, 1000});
  cases.push_back({50, true, false, 3});
  cases.push_back({0, false, false, 1});
  for (int percent : {0, 50, 100}) cases.push_back({percent, true, false, 1000, true});
  for (int percent : {34, 75}) cases.push_back({percent, false, true, 1000, true});
  int groupsSeen = 0;
  for (const Case& k : cases) {
    DupesCriteria c;
    c.percent = k.percent;
    c.sameLineCount = k.lineCount;
    c.sameText = c.sameAuthor = c.sameSource = c.sameCategories = c.sameKeywords = k.boxes;
    result.clear();
    DuplicateFinder f = Finder({"Hauptbuch", "Zweitbuch", "Drittbuch"}, c);
    f.maxDupes = k.maxDupes;
    if (k.fromFiles) {
      for (const auto& [book, offset] : unreadable) {
        std::string bok = test::ReadAll(b.Bok(book));
        bok[static_cast<size_t>(offset)] = 'X';
        test::WriteAll(b.Bok(book), bok);
      }
    } else {
      f.readRecipe = read;
    }
    const PairwiseResult want = ComparePairwise(f.books, c, k.maxDupes, read);
    const std::string what = std::to_string(k.percent) + "% lines " + std::to_string(k.lineCount) +
                             " boxes " + std::to_string(k.boxes) + " max " +
                             std::to_string(k.maxDupes) + " files " + std::to_string(k.fromFiles);
    EXPECT_EQ(f.CompareDupes(), want.groups) << what;
    EXPECT_EQ(f.stoppedAtMax, want.stopped) << what;
    groupsSeen += want.groups;
    ASSERT_EQ(f.hitList.size(), want.hits.size()) << what;
    ASSERT_EQ(result.size(), want.shown.size()) << what;
    for (size_t i = 0; i < want.hits.size(); ++i) {
      EXPECT_EQ(f.hitList[i].bookId, want.hits[i].bookId) << what << " " << i;
      EXPECT_EQ(f.hitList[i].number, want.hits[i].number) << what << " " << i;
      EXPECT_EQ(f.hitList[i].group, want.hits[i].group) << what << " " << i;
      EXPECT_EQ(result[i].offset, want.shown[i].offset) << what << " " << i;
      EXPECT_EQ(result[i].Title(), want.shown[i].Title()) << what << " " << i;
    }
    // The automatic deletion then removes the same recipes.
    auto position = [](int16_t id, bool& never) {
      never = false;
      return id % 3;
    };
    std::vector<AUTODELLIST> wantHits = want.hits;
    EXPECT_EQ(ChooseCopiesToDelete(f.hitList, position), ChooseCopiesToDelete(wantHits, position))
        << what;
    // Compared again, the copies found keep out (their keys are 0 now).
    const PairwiseResult again = ComparePairwise(f.books, c, k.maxDupes, read);
    result.clear();
    EXPECT_EQ(f.CompareDupes(), again.groups) << what;
    EXPECT_EQ(f.hitList.size(), again.hits.size()) << what;
    EXPECT_EQ(result.size(), again.shown.size()) << what;
    for (const char* name : names) test::WriteAll(b.Bok(name), bytes[name]);
  }
  EXPECT_GT(groupsSeen, 100);  // the data gives groups to compare
}

// Books where titles repeat hundreds of times, shape by shape: what comparing every pair gives.
// The shapes are the ones where the recipes of a title can be told apart only by comparing
// many of them: every line common to the title, the same recipe saved again and again, texts
// alike in their first 80 characters or beginning one another, no lines at all.
TEST_F(DuplicateBooks, RepeatedTitlesGiveWhatComparingEveryPairGives) {
  const REZZUTAT stock[] = {Line("250", "g", "Mehl"),          Line("2", "", "Eier"),
                            Line("1", "Prise", "Salz"),        Line("100", "ml", "Milch"),
                            Line("1", "EL", "Butter"),         Line("3", "", "\xC4pfel"),
                            Line("50", "g", "Zucker"),         Line("1", "TL", "Zimt"),
                            Line("250", "g", "Quark"),         Line("1", "", "Zitrone"),
                            Line("1", "Pk.", "Vanillezucker"), Line("30", "g", "Mandeln")};
  struct Shape {
    const char* what;
    int titles;     // of "Apfelkuchen", "Apfelstrudel", "Quarkkuchen"
    size_t stock;   // lines drawn from the first `stock` of the stock
    size_t most;    // lines a recipe: 1 to `most`, none where 0
    int sameEvery;  // every n-th recipe the same as the one before, 0: none
    bool texts;     // texts from a few that share their first 80 characters or begin another
  };
  const Shape shapes[] = {
      {"every line common", 1, 4, 4, 0, false},
      {"lines recurring over three titles", 3, 12, 8, 0, false},
      {"the same recipe again and again", 1, 12, 6, 2, false},
      {"texts alike", 2, 6, 5, 3, true},
      {"no lines", 2, 1, 0, 0, true},
  };
  const std::string texts[] = {std::string(85, 'a') + " backen", std::string(85, 'a') + " braten",
                               std::string(40, 'a'), "", std::string(85, 'b')};
  struct Criteria {
    int percent;
    bool lineCount, text;
  };
  const Criteria criteria[] = {{50, true, false},
                               {75, false, false},
                               {100, true, true},
                               {0, false, true},
                               {34, false, true}};
  const char* titles[] = {"Apfelkuchen", "Apfelstrudel", "Quarkkuchen"};
  int groupsSeen = 0;
  for (const Shape& shape : shapes) {
    std::mt19937 rng(5);
    auto pick = [&rng](size_t n) { return static_cast<size_t>(rng() % n); };
    std::string bok = RecordFileHeader();
    REZBLOCK r;
    for (int i = 0; i < 400; ++i) {
      if (shape.sameEvery == 0 || i % shape.sameEvery != 0 || i == 0) {
        r = Dish(titles[pick(static_cast<size_t>(shape.titles))],
                 shape.texts ? texts[pick(5)] : "Alles verr\xFChren.");
        const size_t lines = shape.most == 0 ? 0 : 1 + pick(shape.most);
        for (size_t k = 0; k < lines; ++k) r.lines.push_back(stock[pick(shape.stock)]);
      }
      r.number = i + 1;
      std::string rec;
      EncodeRecipeRecord(r, rec);
      bok += rec;
    }
    test::WriteAll(b.Bok("Hauptbuch"), bok);
    auto read = [&bok](const DUPESBOOK&, const DUPESENTRY& e, REZBLOCK& out) {
      DecodeRecipeRecord(std::string_view(bok).substr(e.offset, e.length), out);
      return true;
    };
    for (const Criteria& k : criteria) {
      DupesCriteria c;
      c.percent = k.percent;
      c.sameLineCount = k.lineCount;
      c.sameText = k.text;
      result.clear();
      DuplicateFinder f = Finder({"Hauptbuch"}, c);
      const PairwiseResult want = ComparePairwise(f.books, c, 1000, read);
      const std::string what = std::string(shape.what) + ", " + std::to_string(k.percent) +
                               "% lines " + std::to_string(k.lineCount) + " text " +
                               std::to_string(k.text);
      EXPECT_EQ(f.CompareDupes(), want.groups) << what;
      ASSERT_EQ(f.hitList.size(), want.hits.size()) << what;
      ASSERT_EQ(result.size(), want.shown.size()) << what;
      for (size_t i = 0; i < want.hits.size(); ++i) {
        EXPECT_EQ(f.hitList[i].number, want.hits[i].number) << what << " " << i;
        EXPECT_EQ(f.hitList[i].group, want.hits[i].group) << what << " " << i;
        EXPECT_EQ(result[i].offset, want.shown[i].offset) << what << " " << i;
      }
      groupsSeen += want.groups;
    }
  }
  EXPECT_GT(groupsSeen, 200);
}

// A stop asked for inside a title's recipes hands on the groups of the recipes taken before it
// as first of a comparison, whole, and none after it.
TEST_F(DuplicateBooks, StoppingInsideATitleKeepsTheGroupsBegunBefore) {
  std::vector<REZZUTAT> other = kFour;
  other[0].amount = "500";
  other[1].amount = "4";
  other[2].amount = "2";
  // A, B, A, B, A: A's group holds the third and fifth, B's the fourth.
  for (int i = 0; i < 5; ++i) b.Put("Hauptbuch", Dish("Kuchen", "Backen.", i % 2 ? other : kFour));
  struct Case {
    int stopAt;  // the question answered with a stop; the copies are never asked about
    int groups;
    size_t shown;
    int done;
  };
  for (const Case& k : {Case{1, 0, 0, 1}, Case{2, 1, 3, 2}, Case{3, 2, 5, 5}}) {
    result.clear();
    DuplicateFinder f = Finder({"Hauptbuch"});
    int asked = 0;
    f.keepGoing = [&] { return ++asked < k.stopAt; };
    EXPECT_EQ(f.CompareDupes(), k.groups) << k.stopAt;
    EXPECT_EQ(result.size(), k.shown) << k.stopAt;
    EXPECT_EQ(f.done, k.done) << k.stopAt;
  }
}

// A stop asked for while the recipes of repeated titles are read ends the search there, not
// after reading them all.
TEST_F(DuplicateBooks, StoppingWhileTheRecipesAreReadEndsTheSearch) {
  std::string bok = RecordFileHeader();
  for (int i = 0; i < 9000; ++i) {
    REZBLOCK r = Dish(i % 2 ? "Apfelkuchen" : "Kartoffelsalat", "Backen.", kFour);
    r.lines[0].amount = std::to_string(i);  // no two alike
    r.number = i + 1;
    std::string rec;
    EncodeRecipeRecord(r, rec);
    bok += rec;
  }
  test::WriteAll(b.Bok("Hauptbuch"), bok);
  DuplicateFinder f = Finder({"Hauptbuch"});
  int reads = 0, asked = 0;
  f.readRecipe = [&](const DUPESBOOK&, const DUPESENTRY& e, REZBLOCK& out) {
    ++reads;
    DecodeRecipeRecord(std::string_view(bok).substr(e.offset, e.length), out);
    return true;
  };
  f.keepGoing = [&] { return ++asked < 2; };
  EXPECT_EQ(f.CompareDupes(), 0);
  EXPECT_EQ(asked, 2);
  EXPECT_LT(reads, 9000);
  EXPECT_EQ(f.done, 0);
}

// Reading records through a window of the file gives what reading each record gives: whole
// records, one longer than the window, entries in any order, and entries that cannot be records
// (before the first record, past the end, reaching past the end, no record's start, no length).
TEST_F(DuplicateBooks, ReadingThroughAWindowGivesWhatReadingEachRecordGives) {
  std::vector<REZINDEX> entries;
  for (int i = 0; i < 12; ++i)
    entries.push_back(
        b.Put("Hauptbuch", Dish("Eintopf " + std::to_string(i),
                                std::string(i == 5 ? 400000 : 50 + 40 * i, 't'), kFour)));
  const long long size = static_cast<long long>(test::ReadAll(b.Bok("Hauptbuch")).size());
  const REZINDEX last = entries.back();
  auto entry = [](long long offset, int32_t length) {
    REZINDEX e;
    e.offset = static_cast<int32_t>(offset);
    e.length = length;
    return e;
  };
  std::vector<REZINDEX> table(entries.rbegin(), entries.rend());  // backwards
  table.insert(table.end(), entries.begin(), entries.end());
  table.insert(table.end(),
               {entry(3, 100), entry(size, 60), entry(size + 9000, 60),
                entry(last.offset, last.length + 5000), entry(last.offset + 1, 80),
                entry(entries[2].offset, 0), entry(entries[2].offset, -7), entries[5], entries[4]});
  RawFile file;
  ASSERT_TRUE(file.Open(b.Bok("Hauptbuch"), RawFile::kRead));
  RecordWindow window;
  ASSERT_TRUE(window.Open(b.Bok("Hauptbuch")));
  int readable = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    REZBLOCK one, through;
    const bool ok = b.store.ReadRecordFrom(file, table[i], one, "Hauptbuch");
    EXPECT_EQ(b.store.ReadRecordFrom(window, table[i], through, "Hauptbuch"), ok) << i;
    std::string a, c;
    EncodeRecipeRecord(one, a);
    EncodeRecipeRecord(through, c);
    EXPECT_EQ(a, c) << i;
    readable += ok;
  }
  EXPECT_EQ(readable, 2 * 12 + 1 + 2);  // the one reaching past the end is cut at the end
}

TEST(ChooseCopiesToDelete, KeepsThePriorityBooksCopyAndNeverDeleteBooks) {
  // Book order: 10 first, then 20 (never delete), then 30; book 40 is not in the order.
  const std::map<int16_t, std::pair<int, bool>> order = {
      {10, {0, false}}, {20, {1, true}}, {30, {2, false}}};
  auto position = [&order](int16_t id, bool& never) {
    const auto it = order.find(id);
    if (it == order.end()) return 9999;
    never = it->second.second;
    return it->second.first;
  };
  std::vector<AUTODELLIST> hits = {
      {30, 1, 1, 1}, {10, 2, 1, 1}, {20, 3, 1, 1}, {30, 4, 1, 1},  // group 1
      {30, 5, 2, 1}, {30, 6, 2, 1},                                // group 2: one book
      {40, 7, 3, 1}, {30, 8, 3, 1},                                // group 3: an unknown book
      {10, 9, 4, 1}, {10, 9, 4, 1},                                // group 4: one recipe twice
  };
  const auto gone = ChooseCopiesToDelete(hits, position);
  const std::vector<std::pair<int16_t, int32_t>> want = {{30, 1}, {30, 4}, {30, 6}};
  EXPECT_EQ(gone, want);
  const std::vector<uint8_t> keep = {0, 1, 1, 0, 1, 0, 1, 1, 1, 0};
  for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].keep, keep[i]) << i;
  // Deciding again gives the same answer: nothing is turned over.
  EXPECT_EQ(ChooseCopiesToDelete(hits, position), want);
}

}  // namespace
}  // namespace tav

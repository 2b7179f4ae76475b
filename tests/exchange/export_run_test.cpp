#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "export_test_support.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "recipedb/servings.h"
#include "recipes/recipe_picture.h"
#include "services/text_tools.h"
#include "support/file_failure_text.h"
#include "support/read_faults.h"

namespace tav {
namespace {

using test::Ansi;
using test::PlainRecipe;

size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

class Export : public ::testing::Test {
 protected:
  void AddPlain(int n) {
    std::vector<REZBLOCK> recipes;
    for (int i = 1; i <= n; ++i) recipes.push_back(PlainRecipe(i));
    e.AddRecipes(recipes);
  }
  std::string File(const std::string& name) { return test::ReadAll(e.Path(name)); }
  std::vector<std::string> Log() const { return e.exporter.Log(); }
  test::ExportEnv e;
};

TEST_F(Export, TwoHundredFiftyRecipesSplitEveryHundredGiveFilesOfHundredHundredAndFifty) {
  AddPlain(250);
  e.exporter.Split = true;
  e.exporter.TileText = "100";
  struct Case {
    uint8_t format;
    const char* name;
    const char* second;
    const char* third;
    const char* recipeMark;
  } cases[] = {{kFormatMealMaster, "liste.mm", "liste_2.mm", "liste_3.mm", "MMMMM----- "},
               {kFormatRezKonv, "liste.rk", "liste_2.rk", "liste_3.rk", "========== "},
               {kFormatCookML, "liste.cml", "liste_2.cml", "liste_3.cml", "<recipe "}};
  for (const Case& c : cases) {
    e.Export(c.format, kSetAll, c.name);
    EXPECT_EQ(e.exporter.WrittenFiles(),
              (std::vector<std::string>{e.Path(c.name), e.Path(c.second), e.Path(c.third)}));
    EXPECT_EQ(CountOf(File(c.name), c.recipeMark), 100u) << c.name;
    EXPECT_EQ(CountOf(File(c.second), c.recipeMark), 100u) << c.name;
    EXPECT_EQ(CountOf(File(c.third), c.recipeMark), 50u) << c.name;
    EXPECT_NE(File(c.third).find("Rezept 00250"), std::string::npos);
    EXPECT_EQ(Log().back(), GetLangText(134));
  }
  // Every CookML file is a whole document.
  for (const char* name : {"liste.cml", "liste_2.cml", "liste_3.cml"}) {
    EXPECT_EQ(File(name).rfind("<?xml", 0), 0u) << name;
    EXPECT_EQ(File(name).substr(File(name).size() - 11), "</cookml>\r\n") << name;
  }
}

TEST_F(Export, ASplitAfterTheLastRecipeOpensNoFurtherFile) {
  AddPlain(200);
  e.exporter.TileText = "100";
  e.Export(kFormatCookML, kSetAll, "zwei.cml");
  EXPECT_EQ(e.exporter.WrittenFiles(),
            (std::vector<std::string>{e.Path("zwei.cml"), e.Path("zwei_2.cml")}));
  EXPECT_FALSE(FileExists(e.Path("zwei_3.cml")));
}

TEST_F(Export, ASplitCountThatIsNoPositiveNumberWritesOneFile) {
  AddPlain(7);
  for (const char* text : {"0", "", "Alle", "-5"}) {
    e.exporter.Split = true;
    e.exporter.TileText = text;
    e.Export(kFormatMealMaster, kSetAll, "eine.mm");
    EXPECT_EQ(e.exporter.WrittenFiles(), (std::vector<std::string>{e.Path("eine.mm")})) << text;
    EXPECT_EQ(CountOf(File("eine.mm"), "MMMMM----- "), 7u) << text;
  }
  e.exporter.Split = false;  // the count does not matter without the split
  e.exporter.TileText = "1";
  e.Export(kFormatMealMaster, kSetAll, "ohne.mm");
  EXPECT_EQ(e.exporter.WrittenFiles().size(), 1u);
}

TEST_F(Export, SplitNumbersGoBeforeTheExtensionOfTheFileNeverIntoAFolder) {
  AddPlain(3);
  ASSERT_TRUE(MakeDirs(e.env.Root() + "Export/alte_liste.v2"));
  e.exporter.TileText = "1";
  e.Export(kFormatRezKonv, kSetAll, "alte_liste.v2/rezepte");
  const std::string folder = e.Path("alte_liste.v2/");
  EXPECT_EQ(e.exporter.WrittenFiles(),
            (std::vector<std::string>{folder + "rezepte.rk", folder + "rezepte_2.rk",
                                      folder + "rezepte_3.rk"}));
}

TEST_F(Export, AChosenNameGetsTheExtensionUnlessItHoldsItAlready) {
  AddPlain(1);
  e.Export(kFormatCookML, kSetAll, "rezepte");
  EXPECT_TRUE(FileExists(e.Path("rezepte.cml")));
  e.Export(kFormatCookML, kSetAll, "rezepte.cml.alt");
  EXPECT_TRUE(FileExists(e.Path("rezepte.cml.alt")));
}

TEST_F(Export, TheCurrentRecipeWithNothingSelectedWritesNothing) {
  AddPlain(2);
  test::WriteAll(e.Path("aktuell.cml"), "alter Inhalt");
  e.exporter.list = e.AllRows();
  e.exporter.list.currentRow = 1;  // current but not selected
  e.Export(kFormatCookML, kSetCurrent, "aktuell.cml");
  EXPECT_EQ(File("aktuell.cml"), "alter Inhalt");  // no header, no empty file
  EXPECT_EQ(Log(),
            (std::vector<std::string>{GetLangText(137), "", GetLangText(133), GetLangText(134)}));

  e.exporter.list.selected[0] = 1;  // a selection: the current row is taken
  e.Export(kFormatCookML, kSetCurrent, "aktuell.cml");
  EXPECT_EQ(CountOf(File("aktuell.cml"), "<recipe "), 1u);
  EXPECT_NE(File("aktuell.cml").find("title=\"Rezept 00002\""), std::string::npos);
}

TEST_F(Export, TheCurrentRecipeIsScaledToTheChosenServings) {
  REZBLOCK r = PlainRecipe(1);
  r.lines = {{"250", "g", "Mehl", "", 0, 0}, {"0,3333", "TL", "Salz", "", 0, 0}};
  e.AddRecipes({r});
  e.exporter.list = e.AllRows();
  e.exporter.list.selected[0] = 1;
  SetChosenServings(8);
  e.Export(kFormatRezKonv, kSetCurrent, "doppelt.rk");
  const std::string text = File("doppelt.rk");
  EXPECT_NE(text.find("     Menge: 8 Portionen"), std::string::npos);
  EXPECT_NE(text.find("    500         g  Mehl"), std::string::npos) << text;
  // A worked-out amount is cut to two decimals.
  EXPECT_NE(text.find(FormatFixed(0.67, 2) + "        TL  Salz"), std::string::npos) << text;
  SetChosenServings(4);  // the recipe's own: every amount as stored
  e.Export(kFormatRezKonv, kSetCurrent, "eigen.rk");
  EXPECT_NE(File("eigen.rk").find("  0,3333        TL  Salz"), std::string::npos)
      << File("eigen.rk");
}

TEST_F(Export, TheClipboardGetsCrLfLinesButNeverCookML) {
  AddPlain(2);
  e.exporter.Ziel = kTargetClipboard;
  e.Export(kFormatMealMaster, kSetAll, "");
  const std::string& clip = e.env.clipboard.text;
  EXPECT_EQ(CountOf(clip, "MMMMM----- "), 2u);
  EXPECT_EQ(CountOf(clip, "\r\n"), CountOf(clip, "\n"));
  EXPECT_EQ(Log().back(), GetLangText(134));
  EXPECT_EQ(Log()[Log().size() - 2], GetLangText(132));
  EXPECT_TRUE(e.exporter.ClipText.empty());

  e.env.clipboard.text = "vorher";
  e.Export(kFormatCookML, kSetAll, "");
  EXPECT_EQ(e.env.clipboard.text, "vorher");
  EXPECT_EQ(Log().back(), GetLangText(131));
}

TEST_F(Export, TheSetsTakeMarkedSelectedOrAllLiveEntries) {
  std::vector<REZBLOCK> recipes;
  for (int i = 1; i <= 6; ++i) recipes.push_back(PlainRecipe(i));
  recipes[1].flags = kRecipeMarked;
  recipes[2].flags = kRecipeMenu | kRecipeMarked;  // a marked menu is marked
  recipes[3].flags = kRecipeMenu;                  // a menu alone is not
  e.AddRecipes(recipes);
  REZINDEX& gone = const_cast<REZINDEX&>(e.store.BookIndex()[4]);
  gone.deleted = 1;  // deleted entries are never exported
  gone.flags = kRecipeMarked;
  RecipeListSnapshot rows = e.AllRows();
  rows.selected = {1, 0, 1, 0, 1, 1};
  struct Case {
    uint8_t set;
    std::vector<const char*> titles;
  } cases[] = {{kSetAll, {"00001", "00002", "00003", "00004", "00006"}},
               {kSetMarked, {"00002", "00003"}},
               {kSetSelected, {"00001", "00003", "00006"}}};
  for (const Case& c : cases) {
    e.exporter.list = rows;
    e.Export(kFormatCookML, c.set, "menge.cml");
    const std::string text = File("menge.cml");
    EXPECT_EQ(CountOf(text, "<recipe "), c.titles.size()) << int(c.set);
    for (const char* t : c.titles)
      EXPECT_NE(text.find(std::string("Rezept ") + t), std::string::npos) << t;
  }
}

// Stores the recipe in a new book "Andere" and opens "Ziel" again; the recipe's entry.
REZINDEX RecipeInAnotherBook(test::ExportEnv& e, REZBLOCK recipe) {
  KBOOK other;
  other.name = "Andere";
  EXPECT_TRUE(e.books.CreateKBook(other));
  e.books.SelectKBook("Andere");
  ctx().options->SetParaString(6, "Andere");
  (void)e.store.ReloadBookIndex();
  e.AddRecipe(recipe);
  const REZINDEX entry = e.store.BookIndex()[0];
  e.books.SelectKBook("Ziel");
  ctx().options->SetParaString(6, "Ziel");
  (void)e.store.ReloadBookIndex();
  return entry;
}

TEST_F(Export, TheSearchListTakesRecipesOfAnyBookByBookAndNumber) {
  AddPlain(3);
  REZBLOCK elsewhere = PlainRecipe(9);
  elsewhere.title = "Aus dem anderen Buch";
  const REZINDEX fromOther = RecipeInAnotherBook(e, elsewhere);
  e.store.ClearSearchResult();
  e.store.AddSearchEntry(e.store.BookIndex()[2]);
  e.store.AddSearchEntry(fromOther);
  e.store.AddSearchEntry(e.store.BookIndex()[0]);

  e.Export(kFormatRezKonv, kSetSearchList, "suche.rk");
  const std::string text = File("suche.rk");
  const size_t third = text.find("Titel: Rezept 00003");
  const size_t other_ = text.find("Titel: Aus dem anderen Buch");
  const size_t first = text.find("Titel: Rezept 00001");
  ASSERT_NE(third, std::string::npos);
  ASSERT_NE(other_, std::string::npos);
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(third, other_);
  EXPECT_LT(other_, first);
  EXPECT_EQ(CountOf(text, "========== "), 3u);
}

// A record of another book that cannot be read is said of that book, and the current book's
// own damaged record is said afterwards all the same: each book once.
TEST_F(Export, ADamagedRecordOfTheSearchListIsSaidOfItsOwnBook) {
  AddPlain(2);
  const REZINDEX fromOther = RecipeInAnotherBook(e, PlainRecipe(9));
  // The other book's record head overwritten (a damaged disk block).
  std::string bok = test::ReadAll(e.env.DataFolder() + "Andere.bok");
  bok[static_cast<size_t>(fromOther.offset)] = 'X';
  test::WriteAll(e.env.DataFolder() + "Andere.bok", bok);
  e.store.ClearSearchResult();
  e.store.AddSearchEntry(e.store.BookIndex()[0]);
  e.store.AddSearchEntry(fromOther);
  e.env.messages.shown.clear();
  e.Export(kFormatRezKonv, kSetSearchList, "suche.rk");
  ASSERT_EQ(e.env.messages.shown.size(), 1u);
  EXPECT_EQ(e.env.messages.shown[0].text, FormatLangText(GetLangText(831), {"Andere"}));

  std::string own = test::ReadAll(e.env.DataFolder() + "Ziel.bok");
  own[static_cast<size_t>(e.store.BookIndex()[1].offset)] = 'X';
  test::WriteAll(e.env.DataFolder() + "Ziel.bok", own);
  REZBLOCK r;
  EXPECT_FALSE(e.store.ReadRezBlock("", nullptr, 1, r));
  ASSERT_EQ(e.env.messages.shown.size(), 2u);
  EXPECT_EQ(e.env.messages.shown[1].text, FormatLangText(GetLangText(831), {"Ziel"}));
}

// A recipe of the run whose record cannot be read: the log names it and says the export failed,
// and the earlier export of that name stays as it was, whichever set the run takes.
TEST_F(Export, ARecipeThatCannotBeReadIsNamedAndFailsTheRun) {
  AddPlain(3);
  std::string bok = test::ReadAll(e.env.DataFolder() + "Ziel.bok");
  bok[static_cast<size_t>(e.store.BookIndex()[1].offset)] = 'X';
  test::WriteAll(e.env.DataFolder() + "Ziel.bok", bok);
  const std::string title = e.store.BookIndex()[1].Title();
  e.store.ClearSearchResult();
  for (const REZINDEX& entry : e.store.BookIndex()) e.store.AddSearchEntry(entry);
  for (const int set : {kSetCurrent, kSetAll, kSetSearchList}) {
    SCOPED_TRACE(set);
    test::WriteAll(e.Path("rezepte.cml"), "alter Inhalt");
    e.exporter.list = e.AllRows();
    e.exporter.list.currentRow = 1;
    e.exporter.list.selected[1] = 1;
    e.Export(kFormatCookML, set, "rezepte.cml");
    EXPECT_EQ(File("rezepte.cml"), "alter Inhalt");
    const std::vector<std::string> log = Log();
    EXPECT_NE(std::find(log.begin(), log.end(), FormatLangText(GetLangText(1363), {title})),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), GetLangText(131)), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), GetLangText(133)), log.end());
  }
}

// The current book's index with a read error at each of its reads in turn when the book is
// opened: the load says so, the record file keeps every record, no entry is written by a
// position that may not be the file's, and an export of all recipes replaces no earlier export.
TEST(ExportOfAnUnreadBook, AReadErrorAtEachReadOfTheIndexExportsNothing) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE("read " + std::to_string(n));
    test::ExportEnv e;
    std::vector<REZBLOCK> recipes;
    for (int i = 1; i <= 12; ++i) recipes.push_back(PlainRecipe(i));
    e.AddRecipes(recipes);
    e.Export(kFormatCookML, kSetAll, "alle.cml");
    const std::string earlier = test::ReadAll(e.Path("alle.cml"));
    ASSERT_EQ(CountOf(earlier, "<recipe "), 12u);
    const std::string index = e.File("Ziel", ".idx"), records = e.File("Ziel", ".bok");
    const std::string indexBytes = test::ReadAll(index), recordBytes = test::ReadAll(records);
    e.env.messages.shown.clear();
    test::NthReadFault fault(n, [&](const std::string& path) { return path == index; });
    (void)e.store.ReloadBookIndex();
    fault.Off();
    if (!fault.Hit()) break;
    const std::string unread = FormatLangText(GetLangText(1091), {"Ziel"});
    ASSERT_EQ(e.env.messages.shown.size(), 1u);
    EXPECT_EQ(e.env.messages.shown[0].text, unread);
    EXPECT_FALSE(e.store.IndexReadWhole());
    EXPECT_EQ(test::ReadAll(records), recordBytes);

    e.exporter.list = e.AllRows();
    e.Export(kFormatCookML, kSetAll, "alle.cml");
    EXPECT_EQ(test::ReadAll(e.Path("alle.cml")), earlier);
    EXPECT_EQ(e.env.messages.shown.back().text, FormatLangText(GetLangText(1093), {"Ziel"}));
    EXPECT_EQ(e.exporter.Log().back(), GetLangText(131));

    REZINDEX entry = test::BookEnv::EntryFor(PlainRecipe(13), 19, 60);
    EXPECT_FALSE(e.store.WriteIndexEntry(entry, -1));
    EXPECT_EQ(e.env.messages.shown.back().text, unread);
    EXPECT_EQ(test::ReadAll(index), indexBytes);

    // Read whole again, the book is what it was.
    (void)e.store.ReloadBookIndex();
    EXPECT_TRUE(e.store.IndexReadWhole());
    EXPECT_EQ(e.list.items.size(), 12u);
  }
}

// A search result with recipes of another book whose index fails at each of its reads in
// turn: nothing is exported, and the message names that book.
TEST(ExportOfAnUnreadBook, ASearchResultWithABookThatCannotBeReadExportsNothing) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE("read " + std::to_string(n));
    test::ExportEnv e;
    e.AddRecipes({PlainRecipe(1), PlainRecipe(2)});
    const REZINDEX fromOther = RecipeInAnotherBook(e, PlainRecipe(9));
    e.store.ClearSearchResult();
    e.store.AddSearchEntry(e.store.BookIndex()[1]);
    e.store.AddSearchEntry(fromOther);
    const std::string index = e.File("Andere", ".idx");
    test::WriteAll(e.Path("suche.rk"), "earlier\r\n");
    test::NthReadFault fault(n, [&](const std::string& path) { return path == index; });
    e.Export(kFormatRezKonv, kSetSearchList, "suche.rk");
    fault.Off();
    if (!fault.Hit()) {
      EXPECT_EQ(CountOf(test::ReadAll(e.Path("suche.rk")), "========== "), 2u);
      break;
    }
    EXPECT_EQ(test::ReadAll(e.Path("suche.rk")), "earlier\r\n");
    ASSERT_FALSE(e.env.messages.shown.empty());
    EXPECT_EQ(e.env.messages.shown.back().text, FormatLangText(GetLangText(1093), {"Andere"}));
  }
}

// A picture that cannot be read would go out as nothing: the CookML export stops, names the file
// and the reason after 131, says no success, and the earlier export stays as it was.
TEST_F(Export, APictureThatCannotBeReadStopsTheCookMLExport) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<test::NthReadFault>(const std::string& picture)> damage;
  };
  const std::vector<Case> cases = {
      {"a read error",
       [](const std::string& picture) {
         return std::make_unique<test::NthReadFault>(
             1, [picture](const std::string& path) { return path == picture; });
       }},
      {"a folder in its place",
       [](const std::string& picture) {
         EXPECT_TRUE(RemoveFile(picture));
         EXPECT_TRUE(MakeDirs(picture + "/"));
         return nullptr;
       }},
  };
  ctx().options->SetParaBool(49, true);
  REZBLOCK pictured = PlainRecipe(2);
  pictured.pictures = {{'F', "k\xE4sekuchen.jpg"}};
  e.AddRecipes({PlainRecipe(1), pictured, PlainRecipe(3)});
  const std::string picture = RecipePicturePath("k\xE4sekuchen.jpg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteAll(picture, "\xFF\xD8\xFF\xE0JFIF");
    e.Export(kFormatCookML, kSetAll, "bilder.cml");
    const std::string earlier = File("bilder.cml");
    ASSERT_NE(earlier.find("<picbin format=\"JPG\">/9j/4EpGSUY=</picbin>"), std::string::npos);
    {
      const auto fault = c.damage(picture);
      e.Export(kFormatCookML, kSetAll, "bilder.cml");
      if (fault) {
        EXPECT_TRUE(fault->Hit());
      }
    }
    EXPECT_EQ(File("bilder.cml"), earlier);
    std::vector<std::string> want = {std::string(), GetLangText(131)};
    // (A folder in the picture's place is named as such.)
    const bool folder = std::string(c.what) == "a folder in its place";
    for (const std::string& line :
         test::FailureLogLines(picture, folder ? test::kFolderThere : test::kIoError))
      want.push_back(line);
    const std::vector<std::string> log = Log();
    ASSERT_GE(log.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<long>(want.size()), log.end()),
              want);
    for (const int success : {133, 134})
      EXPECT_EQ(std::count(log.begin(), log.end(), GetLangText(success)), 0) << success;
    std::filesystem::remove_all(picture);
  }
}

// Categories that could not be read would leave every exported recipe without its categories:
// the read says so at once, and an export replaces no earlier one until they are read.
TEST_F(Export, CategoriesThatCouldNotBeReadExportNothing) {
  AddPlain(3);
  e.Export(kFormatCookML, kSetAll, "alle.cml");
  const std::string earlier = File("alle.cml");
  ASSERT_NE(earlier.find("<cat>"), std::string::npos);
  const std::string gattung = e.categories.FilePath();
  const std::string gattungBytes = test::ReadAll(gattung);
  e.env.messages.shown.clear();
  {
    test::NthReadFault fault(2, [&](const std::string& path) { return path == gattung; });
    e.categories.ReadGattungen();
    ASSERT_TRUE(fault.Hit());
  }
  ASSERT_EQ(e.env.messages.shown.size(), 1u);
  EXPECT_EQ(e.env.messages.shown[0].text, FormatLangText(GetLangText(1131), {gattung}));
  e.Export(kFormatCookML, kSetAll, "alle.cml");
  EXPECT_EQ(File("alle.cml"), earlier);
  EXPECT_EQ(e.env.messages.shown.back().text, FormatLangText(GetLangText(1132), {gattung}));
  EXPECT_FALSE(e.categories.WriteGattungen());
  EXPECT_EQ(test::ReadAll(gattung), gattungBytes);

  e.categories.ReadGattungen();
  e.Export(kFormatRezKonv, kSetAll, "alle.rk");
  EXPECT_EQ(CountOf(File("alle.rk"), "========== "), 3u);
}

// Categories saved in UTF-16 or with a UTF-8 mark, or larger than any such table, are no
// categories either (not an empty table): said at once, never written over, and an export
// replaces no earlier one (1132).
TEST(ExportCategories, CategoriesNotReadWholeExportNothing) {
  const auto utf16 = [](const std::string& text, bool mark) {
    std::string out = mark ? "\xFF\xFE" : "";
    for (const char c : text) out += std::string{c, '\0'};
    return out;
  };
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> bytes;
    long long size;  // sparse size; 0: as written
    std::function<std::string(const std::string&)> said;
  };
  const auto otherEncoding = [](const std::string& path) {
    return FormatLangText(GetLangText(1160), {path});
  };
  const Case cases[] = {
      {"UTF-16 with its mark", [&](const std::string& s) { return utf16(s, true); }, 0,
       otherEncoding},
      {"UTF-16 without a mark", [&](const std::string& s) { return utf16(s, false); }, 0,
       otherEncoding},
      {"a UTF-8 mark", [](const std::string& s) { return "\xEF\xBB\xBF" + s; }, 0, otherEncoding},
      {"100 MB", [](const std::string& s) { return s; }, 100LL << 20,
       [](const std::string& path) {
         return FormatLangText(GetLangText(1079), {path, "100", "4"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ExportEnv e;
    e.AddRecipes({PlainRecipe(1), PlainRecipe(2), PlainRecipe(3)});
    e.Export(kFormatCookML, kSetAll, "alle.cml");
    const std::string earlier = test::ReadAll(e.Path("alle.cml"));
    ASSERT_NE(earlier.find("<cat>"), std::string::npos);
    const std::string gattung = e.categories.FilePath();
    test::WriteAll(gattung, c.bytes(test::ReadAll(gattung)));
    if (c.size > 0) {
      ASSERT_EQ(truncate(gattung.c_str(), c.size), 0);
    }
    const std::string spoilt = test::ReadAll(gattung);
    e.env.messages.shown.clear();
    e.categories.ReadGattungen();
    ASSERT_EQ(e.env.messages.shown.size(), 1u);
    EXPECT_EQ(e.env.messages.shown[0].text, c.said(gattung));
    e.Export(kFormatCookML, kSetAll, "alle.cml");
    EXPECT_EQ(test::ReadAll(e.Path("alle.cml")), earlier);
    EXPECT_EQ(e.env.messages.shown.back().text, FormatLangText(GetLangText(1132), {gattung}));
    EXPECT_NE(e.exporter.Log().back(), GetLangText(134));
    EXPECT_FALSE(e.categories.WriteGattungen());
    EXPECT_EQ(test::ReadAll(gattung), spoilt);
  }
}

// A table the program never writes empty, read empty (a copy cut to nothing): the categories
// (every recipe's categories line), RkKonvert.dat (every unit spelled out in the text). The
// export stops naming the file (1260), reports no success and leaves the earlier export as it
// was; once the file is sound again the export runs.
TEST(ExportTables, AnEmptyTableStopsTheExportWithItsName) {
  struct Case {
    const char* name;
    int format;
    const char* file;
    std::function<std::string(test::ExportEnv&)> path;
  };
  const Case cases[] = {
      {"Gattung.dat", kFormatCookML, "alle.cml",
       [](test::ExportEnv& e) { return e.categories.FilePath(); }},
      {"RkKonvert.dat", kFormatRezKonv, "alle.rk",
       [](test::ExportEnv& e) { return e.Data() + "RkKonvert.dat"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ExportEnv e;
    e.AddRecipes({PlainRecipe(1), PlainRecipe(2), PlainRecipe(3)});
    const std::string table = c.path(e);
    ASSERT_TRUE(FileExists(table));
    const std::string sound = test::ReadAll(table);
    e.Export(c.format, kSetAll, c.file);
    const std::string earlier = test::ReadAll(e.Path(c.file));
    ASSERT_FALSE(earlier.empty());
    test::WriteAll(table, "");
    e.tools.unitNameForms.clear();
    e.categories.ReadGattungen();
    e.env.messages.shown.clear();
    e.Export(c.format, kSetAll, c.file);
    EXPECT_EQ(test::ReadAll(e.Path(c.file)), earlier);
    ASSERT_EQ(e.env.messages.shown.size(), 1u);
    EXPECT_EQ(e.env.messages.shown[0].text, FormatLangText(GetLangText(1260), {table}));
    EXPECT_EQ(e.exporter.Log().back(), GetLangText(131));
    EXPECT_TRUE(e.exporter.WrittenFiles().empty());
    // Said at every try, not once per run: each export stops.
    e.Export(c.format, kSetAll, c.file);
    EXPECT_EQ(e.env.messages.shown.size(), 2u);
    EXPECT_EQ(test::ReadAll(table), "");

    test::WriteAll(table, sound);
    e.categories.ReadGattungen();
    e.Export(c.format, kSetAll, c.file);
    EXPECT_EQ(test::ReadAll(e.Path(c.file)), earlier);
    EXPECT_EQ(e.exporter.Log().back(), GetLangText(134));
  }
}

TEST_F(Export, ASecondClickStopsTheRunAfterTheRecipeInHand) {
  AddPlain(30);
  e.exporter.Split = false;
  e.exporter.onProcess = [&] {
    if (e.exporter.processCalls == 2) e.exporter.StartExport();  // the click on "Abbrechen"
  };
  e.Export(kFormatCookML, kSetAll, "halt.cml");
  const std::string text = File("halt.cml");
  EXPECT_EQ(CountOf(text, "<recipe "), 6u);  // the second progress point comes after recipe 6
  EXPECT_EQ(CountOf(text, "</recipe>"), 6u);
  EXPECT_EQ(text.substr(text.size() - 11), "</cookml>\r\n");
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{GetLangText(133), GetLangText(134), GetLangText(135)}));
  EXPECT_FALSE(e.exporter.IsRunning());
  EXPECT_EQ(e.exporter.states, (std::vector<ExportRun::RunState>{
                                   ExportRun::kStarting, ExportRun::kWriting, ExportRun::kIdle}));
}

TEST_F(Export, TheProgressLineIsReplacedAndAWritersLinesStayAboveIt) {
  std::vector<REZBLOCK> recipes;
  for (int i = 1; i <= 10; ++i) recipes.push_back(PlainRecipe(i));
  for (int slot = 0; slot < 6; ++slot)
    recipes[4].categories[slot] = static_cast<uint16_t>(slot + 1);
  e.AddRecipes(recipes);
  e.Export(kFormatMealMaster, kSetAll, "zehn.mm");
  EXPECT_EQ(Log(),
            (std::vector<std::string>{
                "Exportiert: 3 Rezepte", GetLangText(852) + "Rezept 00005':", GetLangText(146),
                "Exportiert: 10 Rezepte", "", GetLangText(133), GetLangText(134)}));
  // Nothing taken yet: every entry shows "noch kein Rezept".
  e.Export(kFormatMealMaster, kSetMarked, "keins.mm");
  EXPECT_EQ(Log().front(), GetLangText(145));
  EXPECT_FALSE(FileExists(e.Path("keins.mm")));  // nothing written: no empty file
}

TEST_F(Export, ACancelledChoiceOrAnUnwritableFileFailsTheRun) {
  AddPlain(2);
  e.Export(kFormatMealMaster, kSetAll, "");
  EXPECT_EQ(Log(), (std::vector<std::string>{"", GetLangText(131)}));
  e.Export(kFormatMealMaster, kSetAll, "fehlt/liste.mm");  // no such folder
  // The log names the file and the reason after the run's failure.
  const std::vector<std::string> tail =
      test::FailedRunLog(131, e.Path("fehlt/liste.mm"), test::kNotThere);
  EXPECT_EQ(test::LastLines(Log(), tail.size()), tail);
  EXPECT_TRUE(e.exporter.WrittenFiles().empty());
}

// A full disk under the chosen file, in German and in English: the log says the run failed,
// then the file and the system's reason; an older file of that name keeps its bytes.
TEST_F(Export, AFullDiskIsLoggedWithTheFileAndTheReason) {
  AddPlain(40);
  for (const char* language : {"DE", "EN"}) {
    SCOPED_TRACE(language);
    e.env.LoadLanguage(language);
    test::TmpfsMount disk(1 << 20);
    if (!disk.Mounted()) GTEST_SKIP() << disk.SkipReason();
    const std::string target = disk.Path() + "liste.mm";
    test::WriteAll(target, "alte Liste\r\n");
    ASSERT_TRUE(disk.Fill());
    e.exporter.Format = kFormatMealMaster;
    e.exporter.WhatRez = kSetAll;
    e.exporter.fileName = target;
    e.exporter.list = e.AllRows();
    e.exporter.StartExport();
    const std::vector<std::string> tail = test::FailedRunLog(131, target, test::kDiskFull);
    EXPECT_EQ(test::LastLines(Log(), tail.size()), tail);
    disk.Free();
    EXPECT_EQ(test::ReadAll(target), "alte Liste\r\n");
  }
}

TEST_F(Export, TheChoicesAreKeptInSectionExport) {
  ExportRun fresh;
  fresh.LoadChoices();  // defaults
  EXPECT_EQ(fresh.WhatRez, kSetCurrent);
  EXPECT_EQ(fresh.Ziel, kTargetFile);
  EXPECT_TRUE(fresh.Split);
  EXPECT_EQ(fresh.Format, kFormatCookML);
  EXPECT_EQ(fresh.TileText, "100");

  fresh.WhatRez = kSetSelected;
  fresh.Ziel = kTargetClipboard;
  fresh.Split = false;
  fresh.Format = kFormatRezKonv;
  fresh.TileText = "25 Rezepte";
  fresh.SaveChoices();
  const std::string key = "Software\\Brimo\\Tavolin\\Export";
  EXPECT_EQ(e.env.userSettings.Read(key, "WhatRez"), "4");
  EXPECT_EQ(e.env.userSettings.Read(key, "Format"), "1");
  EXPECT_EQ(e.env.userSettings.Read(key, "TileAnz"), "25 Rezepte");
  ExportRun again;
  again.LoadChoices();
  EXPECT_EQ(again.WhatRez, kSetSelected);
  EXPECT_EQ(again.Ziel, kTargetClipboard);
  EXPECT_FALSE(again.Split);
  EXPECT_EQ(again.Format, kFormatRezKonv);
  EXPECT_EQ(again.TileAnz, 25);
}

}  // namespace
}  // namespace tav

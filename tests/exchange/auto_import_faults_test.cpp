// The watched folder's import killed before any one file change: the next run imports every
// recipe of the file once (never again those the book took already) and puts the file away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>

#include "exchange/auto_import.h"
#include "import_test_support.h"
#include "platform/paths.h"
#include "recipedb/kill_points.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "support/read_faults.h"

namespace tav {
namespace {

// A watched folder holding one Meal-Master file of a few recipes, imported into "Ziel" and
// renamed ".OK" afterwards.
struct WatchedFolder : test::ImportEnv {
  WatchedFolder() {
    ctx().options->SetParaString(43, "Ziel");
    ctx().options->SetParaBool(44, false);
    EXPECT_TRUE(MakeDirs(AutoImport::WatchedFolder()));
    test::WriteAll(AutoImport::WatchedFolder() + "rezepte.mm",
                   test::ReadAll(test::Fixture("mealmaster_cp437_crlf.mm")));
  }
  // A fresh run over the folder, as the next start makes it.
  void RunAgain() {
    AutoImport next;
    test::ImportThrough(next, importer);
    next.RunAutoImport();
  }
  std::map<std::string, int> Titles() {
    std::map<std::string, int> titles;
    for (const REZINDEX& e : Entries("Ziel"))
      if (e.deleted == 0) ++titles[e.Title()];
    return titles;
  }
};

TEST(AutoImportFaults, AKilledRunNeverImportsARecipeTwice) {
  std::map<std::string, int> whole;
  test::ForEachKillPoint<WatchedFolder>(
      [](WatchedFolder& w) { return [&w] { w.RunAgain(); }; },
      [&whole](WatchedFolder& w, int step) {
        if (step < 0) {
          whole = w.Titles();
          ASSERT_FALSE(whole.empty());
          for (const auto& [title, count] : whole) EXPECT_EQ(count, 1) << title;
        } else {
          w.RunAgain();
        }
        EXPECT_EQ(w.Titles(), whole);
        EXPECT_FALSE(FileExists(AutoImport::WatchedFolder() + "rezepte.mm"));
        EXPECT_TRUE(FileExists(AutoImport::WatchedFolder() + "rezepte.mm.OK"));
        EXPECT_TRUE(AutoImport::ListWatchedFolder(0).empty());
      });
}

// A claim that cannot be read whole (far over the few bytes a claim holds, in UTF-16, a read
// error) may tell of recipes stored already: it is said, the file stays in the folder and no
// recipe of it is imported, and the claim stays for the user.
TEST(AutoImportFaults, AClaimNotReadWholeIsSaidAndImportsNothing) {
  struct Fault {
    const char* name;
    std::function<void(const std::string& claim)> spoil;
    int failingRead;  // counted from the open; 0: none
    std::function<std::string(const std::string& claim)> said;
  };
  const Fault faults[] = {
      {"100 MB",
       [](const std::string& claim) { ASSERT_EQ(::truncate(claim.c_str(), 100LL << 20), 0); }, 0,
       [](const std::string& claim) {
         return FormatLangText(GetLangText(1079), {claim, "100", "1"});
       }},
      {"UTF-16",
       [](const std::string& claim) {
         std::string utf16 = "\xFF\xFE";
         for (const char c : test::ReadAll(claim)) utf16 += std::string{c, '\0'};
         test::WriteAll(claim, utf16);
       },
       0, [](const std::string& claim) { return FormatLangText(GetLangText(1160), {claim}); }},
      {"a read error at its first read", [](const std::string&) {}, 2,
       [](const std::string& claim) { return FormatLangText(GetLangText(1131), {claim}); }},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    WatchedFolder w;
    const std::string claim = AutoImport::WatchedFolder() + ".import-claim";
    test::WriteAll(claim, "rezepte.mm\r\nZiel\r\n0\r\n");
    f.spoil(claim);
    const long long size = FileSize(claim);
    {
      test::NthReadFault fault(f.failingRead, [&](const std::string& p) { return p == claim; });
      if (f.failingRead == 0) fault.Off();
      w.RunAgain();
    }
    ASSERT_FALSE(w.env.messages.shown.empty());
    EXPECT_EQ(w.env.messages.shown[0].text, f.said(claim));
    EXPECT_TRUE(w.Titles().empty());
    EXPECT_TRUE(FileExists(AutoImport::WatchedFolder() + "rezepte.mm"));
    EXPECT_FALSE(FileExists(AutoImport::WatchedFolder() + "rezepte.mm.OK"));
    EXPECT_EQ(FileSize(claim), size);
  }
}

}  // namespace
}  // namespace tav

// A book rename killed before any of its file changes, or cut by a lost machine at any step: the
// next start lists the book once, under its old name or its new one, with its id (which week
// plans, shopping lists, menus and diaries name it by) and every recipe.
#include <gtest/gtest.h>

#include <memory>

#include "book_test_util.h"
#include "kill_points.h"
#include "platform/file_change.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "recipedb/book_recovery.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "support/file_failure_text.h"
#include "support/power_loss_run.h"
#include "support/test_seams.h"

namespace tav {
namespace {

using test::BookEnv;
using test::WornBook;

// What the program does when the user renames the current book in the cookbook window.
bool RenameCurrentBook(BookEnv& b, const std::string& newName) {
  if (!b.books.RenameKBookFiles("Test", newName)) return false;
  ctx().options->SetParaString(6, newName);
  return true;
}

// The next start: the scan finishes what was left; then exactly one of the two names is listed,
// with the book's id, its three files, and every recipe.
void ExpectOneBookWithItsId(WornBook& b, int id, bool mustBeRenamed) {
  b.books.ScanKBooks();
  const int oldId = b.books.FindKBookId("Test"), newId = b.books.FindKBookId("Umbenannt");
  ASSERT_NE(oldId == -1, newId == -1) << "listed: old " << oldId << ", new " << newId;
  const std::string name = newId != -1 ? "Umbenannt" : "Test";
  if (mustBeRenamed) {
    EXPECT_EQ(name, "Umbenannt");
  }
  EXPECT_EQ(b.books.FindKBookId(name), id);
  for (const char* ext : {".idx", ".bok", ".inf"})
    EXPECT_TRUE(FileExists(b.File(name, ext))) << name << ext;
  EXPECT_TRUE(test::ScratchFilesIn(b.Data()).empty());
  ctx().options->SetParaString(6, name);
  b.books.SelectKBook(name);
  test::ExpectBookOpensWhole(b, b.Wanted());
}

TEST(BookRename, AKillBetweenTheRenamesIsFinishedByTheNextStart) {
  int id = 0;
  test::ForEachKillPoint<WornBook>(
      [&id](WornBook& b) {
        id = b.books.FindKBookId("Test");
        return [&b] { RenameCurrentBook(b, "Umbenannt"); };
      },
      [&id](WornBook& b, int step) {
        // The child's change of the current book is gone with it; the start finds it anew.
        ctx().options->SetParaString(6, "Test");
        ExpectOneBookWithItsId(b, id, step < 0);
      });
}

TEST(BookRename, ALostMachineLeavesTheBookUnderOneNameWithItsId) {
  WornBook b;
  const int id = b.books.FindKBookId("Test");
  const test::PowerLossRun run =
      test::RunUntilLoss(b.Data(), [&b] { return RenameCurrentBook(b, "Umbenannt"); });
  ASSERT_TRUE(run.reported);
  EXPECT_TRUE(run.messages.empty());
  test::ForEachLoss<WornBook>(
      run, [](WornBook& fresh) { return fresh.Data(); },
      [&](WornBook& fresh, bool after) {
        ctx().options->SetParaString(6, "Test");
        ExpectOneBookWithItsId(fresh, id, after);
      });
}

// The current book and the duplicate search's book order in `user.ini`, in a settings folder
// outside the data root, journalled with it: after a loss at any step the next start opens the
// current book by the name it is listed under, and the order keeps the user's choice for it.
struct RenameWithSettings : WornBook {
  RenameWithSettings() {
    settings = std::make_unique<IniSettingsStore>(settingsFolder.Path() + "user.ini", false);
    ctx().userSettings = settings.get();
    settings->Write(kRegParam, "KBook", "Test");
    ctx().options->autoDelBooks = {
        {"Test", static_cast<int16_t>(books.FindKBookId("Test")), false}};
    ctx().options->SaveAutoDelBooks();
  }
  ~RenameWithSettings() { ctx().userSettings = &env.userSettings; }
  test::TempDir settingsFolder;
  std::unique_ptr<IniSettingsStore> settings;
};

TEST(BookRename, ALostMachineLeavesTheSettingsNamingTheBook) {
  RenameWithSettings b;
  const int id = b.books.FindKBookId("Test");
  const test::PowerLossRun run =
      test::RunUntilLoss(std::vector<std::string>{b.Data(), b.settingsFolder.Path()},
                         [&b] { return RenameCurrentBook(b, "Umbenannt"); });
  ASSERT_TRUE(run.reported);
  test::ForEachLossOfTrees<RenameWithSettings>(
      run,
      [](RenameWithSettings& fresh) {
        return std::vector<std::string>{fresh.Data(), fresh.settingsFolder.Path()};
      },
      [&](RenameWithSettings& fresh, bool after) {
        // The next start: the settings as the loss left them, then the scan of the books.
        ASSERT_TRUE(fresh.settings->Reload());
        OptionsStore& options = fresh.env.Options();
        fresh.books.ScanKBooks();
        const std::string current = options.Str(6);
        if (after) {
          EXPECT_EQ(current, "Umbenannt");
        }
        EXPECT_EQ(fresh.books.FindKBookId(current), id) << "the current book: " << current;
        ASSERT_EQ(options.autoDelBooks.size(), 1u);
        EXPECT_EQ(options.autoDelBooks[0].name, current);
        EXPECT_FALSE(options.autoDelBooks[0].neverDelete);
        ExpectOneBookWithItsId(fresh, id, after);
      });
}

// The new names are there but may not be on the disk: said, and the marker stays, so the next
// start makes sure of them.
TEST(BookRename, ARefusedSyncOfTheNewNamesIsSaid) {
  WornBook b;
  const int id = b.books.FindKBookId("Test");
  std::string folder = DiskPath(b.Data());
  folder.pop_back();
  bool renamed = false;
  test::SetFileJournal([&](const FileEvent& e) {
    if (e.kind == FileEvent::kRename && std::string_view(e.newPath).ends_with("Umbenannt.inf"))
      renamed = true;
  });
  test::SetSyncFault([&](std::string_view path) { return renamed && path == folder; });
  EXPECT_TRUE(RenameCurrentBook(b, "Umbenannt"));
  test::SetSyncFault({});
  test::SetFileJournal({});
  ASSERT_EQ(b.env.messages.shown.size(), 1u);
  EXPECT_EQ(b.env.messages.shown[0].text,
            test::WithFailure(FormatLangText(GetLangText(1127), {"Umbenannt"}),
                              b.Data().substr(0, b.Data().size() - 1), test::kIoError));
  EXPECT_TRUE(FileExists(b.Data() + kBookRenameMarker));
  ExpectOneBookWithItsId(b, id, true);
  EXPECT_FALSE(FileExists(b.Data() + kBookRenameMarker));
}

}  // namespace
}  // namespace tav

// Writes the disk refuses or a kill cuts short, where the program once went on as if they had
// been done: a book's new id that never reached its description, a recipe picture whose copy
// failed or was cut short, and the pictures folder a copy made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "kitchen/menus/menu_plan.h"
#include "kitchen/shopping/shopping_list.h"
#include "kitchen/weekplan/week_plan.h"
#include "platform/file_change.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "recipedb/book_test_util.h"
#include "recipedb/kill_points.h"
#include "recipes/recipe_picture.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "support/power_loss_disk.h"
#include "support/test_env.h"
#include "support/test_seams.h"

namespace tav {
namespace {

using test::ReadAll;
using test::WriteAll;

// A book without a description gets a new id at the scan. When the description cannot be
// written, that id names no book after the next start: the scan says so (message 1172 with the
// file and the reason), and no recipe of the book is put on the shopping list, the week plan or
// a menu's courses under it, until a scan has written the description.
TEST(RefusedWrites, ABookWhoseNewIdIsNotOnTheDiskStaysOffTheLists) {
  test::BookEnv b("Hausbuch");
  KBOOK omas;
  omas.name = "Omas Backbuch";
  ASSERT_TRUE(b.books.CreateKBook(omas));
  const std::string inf = b.Data() + "Omas Backbuch.inf";
  ASSERT_TRUE(RemoveFile(inf));
  b.env.Options().SetParaString(6, "Omas Backbuch");
  b.books.ScanKBooks();
  b.books.SelectKBook("Omas Backbuch");
  (void)b.store.ReloadBookIndex();
  REZBLOCK apple = test::RichRecipe(2);
  apple.title = "Apfelkuchen vom Blech";
  b.AddRecipe(apple);
  ASSERT_TRUE(RemoveFile(inf));

  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "the description refused" : "the description written");
    b.env.messages.shown.clear();
    // A failing disk: the sync of the description's temporary file fails.
    test::SetSyncFault([refused](std::string_view path) {
      return refused && path.find("Omas Backbuch.inf.$$$") != std::string_view::npos;
    });
    b.books.ScanKBooks();
    test::SetSyncFault({});
    b.books.SelectKBook("Omas Backbuch");
    (void)b.store.ReloadBookIndex();
    const int16_t id = b.books.GetAktKBookId();
    ASSERT_NE(id, 0);
    if (refused) {
      ASSERT_EQ(b.env.messages.shown.size(), 1u);
      EXPECT_EQ(b.env.messages.shown[0].text,
                FormatLangText(GetLangText(1172), {"Omas Backbuch"}) + "\n\n" +
                    FormatLangText(GetLangText(1170), {inf, GetLangText(1223)}));
      EXPECT_FALSE(EntryExists(inf));
    } else {
      EXPECT_TRUE(b.env.messages.shown.empty());
      EXPECT_EQ(ReadAll(inf), "\r\n" + std::to_string(static_cast<uint16_t>(id)) + "\r\n0\r\n\r\n");
    }
    b.env.messages.shown.clear();
    ASSERT_EQ(b.store.BookIndex().size(), 1u);
    ShoppingList list;
    list.LoadKaufList();
    EXPECT_EQ(list.AddToKaufList(b.store.BookIndex()[0], 4), !refused);
    WeekPlan plan;
    plan.dropCol = 0;
    EXPECT_EQ(plan.AddRecipeToWeekPlan(apple, id, 1), !refused);
    EXPECT_EQ(plan.entries.size(), refused ? 0u : 1u);
    MenuPlan menu;
    menu.StartNewMenu(id);
    EXPECT_EQ(menu.AddRecipeToMenu(b.store, b.store.BookIndex()[0], "Omas Backbuch"), !refused);
    if (refused) {
      ASSERT_EQ(b.env.messages.shown.size(), 3u);
      for (const auto& shown : b.env.messages.shown)
        EXPECT_EQ(shown.text, FormatLangText(GetLangText(1172), {"Omas Backbuch"}));
      EXPECT_FALSE(EntryExists(ShoppingList::FilePath()));
    }
  }
}

const std::string kPicture = "\xFF\xD8\xFF\xE0 JPEG eines Apfelkuchens \xFF\xD9";

struct PictureWorld {
  PictureWorld() {
    env.LoadLanguage("DE");
    env.Options();
    WriteAll(Source(), kPicture);
  }
  std::string Pics() const { return env.Root() + "Pics/"; }
  std::string Source() const { return env.Root() + "Import/kuchen.jpg"; }
  test::TestEnv env;
};

// A copy killed at any step leaves no picture file that is not whole: the name is taken only
// by the finished copy, and what the kill left is a temporary file the next start removes.
TEST(RefusedWrites, AKilledPictureCopyLeavesNoPartOfItAfterTheNextStart) {
  test::ForEachKillPoint<PictureWorld>(
      [](PictureWorld& w) {
        return [&w] {
          std::string path = w.Source();
          (void)CopyRecipePicture(path);  // the parent looks at the folder
        };
      },
      [](PictureWorld& w, int step) {
        const std::string copy = w.Pics() + "kuchen.jpg";
        if (step < 0) {
          EXPECT_TRUE(FileExists(copy));
        }
        if (FileExists(copy)) {
          EXPECT_EQ(ReadAll(copy), kPicture);
        }
        RemoveStaleTemporaryFiles(w.env.Root(), 6);
        for (const std::string& f : ListFolder(w.Pics()))
          EXPECT_TRUE(f == "kuchen.jpg" || !FileExists(w.Pics() + f)) << f;
      });
}

// The pictures folder a copy makes is on the disk with its name before the recipe names a
// picture in it: a lost machine keeps the picture with the folder.
TEST(RefusedWrites, APicturesFolderMadeByTheCopyLastsALostMachine) {
  PictureWorld w;
  std::filesystem::remove_all(w.Pics());
  const test::PowerLossDisk disk(w.env.Root());
  std::string path = w.Source();
  ASSERT_TRUE(CopyRecipePicture(path));
  EXPECT_EQ(path, "kuchen.jpg");
  const test::PowerLossDisk::Files after = disk.AfterLossNow();
  ASSERT_TRUE(after.count("Pics/kuchen.jpg"));
  EXPECT_EQ(after.at("Pics/kuchen.jpg"), kPicture);
}

}  // namespace
}  // namespace tav

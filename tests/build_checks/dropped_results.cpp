// Built only by the build checks (tests/CMakeLists.txt): each DROP case drops the result of one
// file change or store save, which must not build; case 0 keeps every result and builds.
#include "kitchen/weekplan/week_plan.h"
#include "platform/file_change.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/raw_file.h"
#include "platform/settings_store.h"
#include "platform/staged_file.h"
#include "platform/text_file.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/dealer_access.h"
#include "recipedb/recipe_store.h"

namespace tav {

bool Kept(SettingsStore& settings, RawFile& file, StagedFile& staged, CookbookList& books,
          TdbList& store, WeekPlan& plan, DealerAccess& dealers) {
  KBOOK book;
#if DROP == 1
  WriteFileAtomic("a", "b");
#elif DROP == 2
  AppendTextLines("a", "b\r\n");
#elif DROP == 3
  RemoveFile("a");
#elif DROP == 4
  RenameDurably("a", "b");
#elif DROP == 5
  MakeDirsDurably("a");
#elif DROP == 6
  SyncFolder("a");
#elif DROP == 7
  file.WriteAt(0, "b");
#elif DROP == 8
  staged.Commit(true);
#elif DROP == 9
  settings.WriteString("k", "n", "v");  // through the interface: a virtual call
#elif DROP == 10
  books.CreateKBook(book);
#elif DROP == 11
  store.RebuildIndex();
#elif DROP == 12
  plan.SaveWeekPlan();
#elif DROP == 13
  dealers.SaveHaendler();
#elif DROP == 14
  WriteNewFile("a", "b");
#else
  return WriteFileAtomic("a", "b") && AppendTextLines("a", "b\r\n") && RemoveFile("a") &&
         RenameDurably("a", "b") && MakeDirsDurably("a") && SyncFolder("a") &&
         file.WriteAt(0, "b") && staged.Commit(true) && settings.WriteString("k", "n", "v") &&
         books.CreateKBook(book) && store.RebuildIndex() && plan.SaveWeekPlan() &&
         dealers.SaveHaendler() && WriteNewFile("a", "b");
#endif
  return true;
}

}  // namespace tav

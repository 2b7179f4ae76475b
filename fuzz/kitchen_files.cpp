// The kitchen's files and the small lists beside them: Kauflist.dat, Haendler.dat, WPlan.ini,
// Lexika.ldt and Lexika.lbk, MenuTypes.dat, CoolBoxes.dat and CoolTypes.dat, Kenndaten.dat,
// Assist.dat and the header of a picture file. Any file reads without harm, and reading never
// changes it on disk.
#include "fuzz_support.h"
#include "kitchen/freezer/food_types.h"
#include "kitchen/freezer/freezer_records.h"
#include "kitchen/lexicon/lexicon_files.h"
#include "kitchen/menus/menu_courses.h"
#include "kitchen/shopping/dealers.h"
#include "kitchen/shopping/shopping_list.h"
#include "kitchen/weekplan/week_plan.h"
#include "pictures/picture_size.h"
#include "recipes/key_figure_choice.h"
#include "services/tips_file.h"

// The first byte or so picks one of ten file kinds and the rest becomes that file's bytes; each
// case stores the written file in path for the check at the end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav;
  // Begin() removes the previous input's files, so every reader finds only the file written here.
  test::TestEnv& env = fuzz::Begin();
  FuzzedDataProvider in(data, size);
  const int which = in.ConsumeIntegralInRange(0, 9);
  const std::string file = in.ConsumeRemainingBytesAsString();
  const std::string folder = env.DataFolder(), lang = env.DataFolder() + "DE/";
  std::string path;
  switch (which) {
    case 0: {
      // The assignment inside the call sets path for the final comparison.
      fuzz::Write(path = ShoppingList::FilePath(), file);
      ShoppingList list;
      list.LoadKaufList();
      if (list.Rows().size() != list.Entries().size()) fuzz::Fail("rows and entries differ");
      break;
    }
    case 1: {
      fuzz::Write(path = DealerTable::FilePath(), file);
      DealerTable table;
      table.ReadHaendler();
      std::string dealer;
      int position = 0;
      // The position found for "Mehl" is handed on, so the next lookup continues from it.
      table.GetHaendlerOfZutat("Mehl", dealer, position);
      table.GetNextHaendler(dealer, position);
      break;
    }
    case 2: {
      fuzz::Write(path = WeekPlan::IniPath(), file);
      WeekPlan plan;
      plan.weekStart = MondayOf(DayNumber(2024, 6, 3));
      plan.LoadWeekPlan();
      plan.DrawWeekGrid();
      // Every column and row of the drawn grid is asked for its index, with the row count the
      // loaded file gave.
      for (int col = 0; col < WeekPlan::kColumns; ++col)
        for (int row = 0; row < plan.RowCount(); ++row) plan.CellIndex(col, row);
      int count = 0;
      plan.WeekPlanText(count);
      break;
    }
    case 3: {
      fuzz::Write(path = lang + kLexiconDataFile, file);
      LexiconFiles files(lang);
      std::vector<LEXINDEX> index;
      files.LoadLexiconIndex(index);
      for (const LEXINDEX& e : index) {
        (void)files.ReadLexiconEntry(e);
      }
      break;
    }
    case 4: {
      fuzz::Write(path = lang + kLexiconChapterFile, file);
      LexiconFiles files(lang);
      std::vector<LEXBOOKS> chapters;
      // This reader may write the file itself, so it gets its own rule instead of the final one.
      files.LoadLexiconChapters(chapters);
      // A file that holds chapters is only read.
      if (!chapters.empty() && test::ReadAll(path) != file) {
        // A rewritten file is allowed only when it now holds exactly three chapters numbered 1 to
        // 3; anything else counts as damage.
        bool defaults = chapters.size() == 3;
        for (const LEXBOOKS& c : chapters) defaults = defaults && c.number >= 1 && c.number <= 3;
        if (!defaults) fuzz::Fail("a chapter file was written over");
      }
      // Cleared so the final check does not judge this file again.
      path.clear();
      break;
    }
    case 5: {
      fuzz::Write(path = lang + "MenuTypes.dat", file);
      ReadMenuTypes(path);
      // The courses parsed straight from the input are checked too, so a title with the end mark
      // inside would be caught.
      for (const MN_RECIPE& c : ParseCourseList(file))
        if (c.printTitle.find(kPrintTitleEnd) != std::string::npos)
          fuzz::Fail("a print title holds its end mark");
      break;
    }
    case 6: {
      FreezerInventory inventory;
      inventory.folder = lang;
      fuzz::Write(path = inventory.FreezerPath(), file);
      inventory.LoadFreezers();
      for (const CO_SCHRANK& s : inventory.freezers)
        if (s.count < 0 || s.count > static_cast<int>(s.faecher.size()))
          fuzz::Fail("more compartments in use than there are");
      break;
    }
    case 7: {
      FreezerInventory inventory;
      inventory.folder = lang;
      fuzz::Write(path = inventory.TypesPath(), file);
      inventory.LoadFoodTypes();
      const std::vector<int> parents = FoodTypeParents(inventory.types);
      // Each parent index must be lower than its child's: with {-1, 0, 0} every entry passes,
      // while a 1 at index 0 fails.
      for (size_t i = 0; i < parents.size(); ++i)
        if (parents[i] >= static_cast<int>(i)) fuzz::Fail("a parent after its child");
      for (const CO_TYPE& t : inventory.types) FoodTypeNodeText(t);
      break;
    }
    case 8: {
      KeyFigureChoice choice;
      fuzz::Write(path = choice.FilePath(), file);
      choice.ReadKenndaten();
      for (int kind = 0; kind < 4; ++kind) {
        choice.FiguresOfKind(kind);
        choice.GetRemarkShowMode(kind);
      }
      for (const PARA_SHOWDATA& f : choice.keyFigures) KeyFigureChoice::TreeText(f);
      break;
    }
    case 9: {
      fuzz::Write(path = lang + "Assist.dat", file);
      int count = 0;
      std::string text;
      // Tips are read only when a count could be read, and at most 50, so a huge count does not
      // hold up the run.
      if (ReadTipCount(path, count))
        for (int tip = 0; tip < std::min(count, 50); ++tip) ReadTipText(path, tip, count, text);
      int width = 0, height = 0;
      // The same bytes are read as a picture header too.
      ReadPictureSize(path, width, height);
      break;
    }
  }
  // Any case that kept path requires the file on disk to equal the input byte for byte.
  if (!path.empty() && test::ReadAll(path) != file) fuzz::Fail("reading changed the file");
  return 0;
}

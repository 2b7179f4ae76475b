// Saves of the kitchen, nutrient, diary and maintenance stores on a disk that refuses them: a
// full disk, a read-only one, one whose every sync fails. Every box the program shows then
// names the file the disk refused and the system's reason after its own text, in the user's
// language, and the file on the disk is as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "diary/diary_module.h"
#include "diary/intake_tables.h"
#include "kitchen/freezer/freezer_page.h"
#include "kitchen/freezer/freezer_records.h"
#include "kitchen/lexicon/lexicon_files.h"
#include "kitchen/shopping/dealers.h"
#include "kitchen/shopping/shopping_list.h"
#include "kitchen/shopping/shopping_note.h"
#include "kitchen/weekplan/week_plan.h"
#include "nutrients/nutrient_report.h"
#include "nutrients/nutrient_table.h"
#include "platform/file_change.h"
#include "platform/paths.h"
#include "recipedb/recipe_model.h"
#include "services/options_store.h"
#include "store_sessions.h"
#include "support/file_failure_text.h"
#include "support/test_env.h"
#include "support/test_seams.h"

namespace tav {
namespace {

using test::ReadAll;
using test::WriteAll;

const std::string kUsers =
    "#\r\n>NAnna\r\n>G05031970\r\n>W70\r\n>H170\r\n>SF\r\n>TN\r\nVC#N90.00\r\n#\r\n";
const int kMonday = DayNumber(2024, 6, 3);

// A shopping list of exactly one page of 4096 bytes: a line appended to it needs a page of its
// own, which a full disk refuses (a shorter file takes a short line into its last page).
std::string OnePageShoppingList() {
  std::string list;
  for (int n = 1; list.size() < 4000; ++n)
    list += "65533#" + std::to_string(n) + "#4#Gr\xFCner Salat Nr. " + std::to_string(n) + "\r\n";
  const std::string last = "65533#999#4#Apfelkuchen";
  return list + last + std::string(4096 - list.size() - last.size() - 2, 'x') + "\r\n";
}

// One save as the program makes it: `load` reads what the store holds, `save` changes it as the
// user would and saves; its result.
struct Session {
  std::function<void()> load;
  std::function<bool()> save;
};

struct Store {
  const char* name;
  std::string file;   // below the data root: the file the save writes, which the box names
  std::string sound;  // its bytes before the save; "" for a file the save makes
  int message;        // the text the box starts with
  bool pathInText;    // the text is followed by a line break and the file before the reason
  std::function<Session(test::TestEnv&)> open;
};

// The diary of Anna, read from Users.dat, with her folder below Konten.
std::shared_ptr<std::unique_ptr<TENApplogMod>> AnnasDiary(test::TestEnv& env) {
  WriteAll(env.DataFolder() + "Users.dat", kUsers);
  EXPECT_TRUE(MakeDirs(env.DataFolder() + "Konten/Anna"));
  ctx().options->SetParaString(61, "Anna");
  return std::make_shared<std::unique_ptr<TENApplogMod>>();
}

std::vector<Store> Stores() {
  return {
      {"shopping list", "Data/Kauflist.dat", OnePageShoppingList(), 214, false,
       [](test::TestEnv&) {
         auto list = std::make_shared<ShoppingList>();
         return Session{[list] { list->LoadKaufList(); },
                        [list] {
                          REZINDEX r;
                          r.SetTitle("Zwiebelkuchen");
                          r.bookId = -3;
                          r.number = 5;
                          return list->AddToKaufList(r, 4);
                        }};
       }},
      {"shopping note", "Export/Kauflist.txt", "---- alter Zettel ----\r\n", 221, false,
       [](test::TestEnv&) {
         return Session{[] {}, [] { return WriteKaufListText({}, {}, "Backpapier"); }};
       }},
      {"week plan", "Data/WPlan.ini",
       "[03.06.2024]\r\nBook0=65533\r\nRID0=12\r\nPos0=0\r\nServAnz0=4\r\n"
       "Titel0=Gr\xFCner Salat\r\nServArt0=Portionen\r\nBem0=\r\nType0=R\r\n",
       991, false,
       [](test::TestEnv&) {
         auto w = std::make_shared<test::WeekPlanSession>(kMonday);
         return Session{[w] { (void)w->Load(); }, [w] { return w->AddAndSave(); }};
       }},
      {"week plan text", "Export/WPlan.txt", "alter Wochenplan\r\n", 281, false,
       [](test::TestEnv& env) {
         WriteAll(env.DataFolder() + "WPlan.ini",
                  "[04.06.2024]\r\nBook0=65533\r\nRID0=3\r\nPos0=0\r\nServAnz0=2\r\n"
                  "Titel0=Linsensuppe\r\nServArt0=Teller\r\nBem0=\r\nType0=R\r\n");
         auto plan = std::make_shared<WeekPlan>();
         plan->weekStart = kMonday;
         return Session{[plan] { (void)plan->LoadWeekPlan(); },
                        [plan] { return plan->WriteWeekPlanText() > 0; }};
       }},
      {"freezers", "Data/DE/CoolBoxes.dat",
       ReadAll(test::Fixture("coolboxes_two_freezers_cp1252.dat")), 719, false,
       [](test::TestEnv& env) {
         auto inv = std::make_shared<FreezerInventory>();
         inv->folder = env.DataFolder() + "DE/";
         return Session{[inv] { inv->LoadFreezers(); },
                        [inv] {
                          inv->AddDefaultFreezer();
                          return inv->SaveFreezers();
                        }};
       }},
      {"freezer foods", "Data/DE/CoolTypes.dat", "+0#Fleisch\r\n~1#Hackfleisch~500 g\r\n", 719,
       false,
       [](test::TestEnv& env) {
         auto inv = std::make_shared<FreezerInventory>();
         inv->folder = env.DataFolder() + "DE/";
         return Session{[inv] { inv->LoadFoodTypes(); },
                        [inv] {
                          inv->types.push_back({"Fisch", true, 0, 2, ""});
                          return inv->SaveFoodTypes();
                        }};
       }},
      {"freezer overview", "HTML/CoolBoxes.html", "<html>alt</html>\r\n", 1030, true,
       [](test::TestEnv& env) {
         WriteAll(env.DataFolder() + "DE/CoolBoxes.dat",
                  ReadAll(test::Fixture("coolboxes_two_freezers_cp1252.dat")));
         auto inv = std::make_shared<FreezerInventory>();
         inv->folder = env.DataFolder() + "DE/";
         return Session{[inv] { inv->LoadFreezers(); },
                        [inv, path = env.Root() + "HTML/CoolBoxes.html"] {
                          return WriteFreezerOverview(path, inv->freezers[0], 0, true, {});
                        }};
       }},
      {"dealers", "Data/Haendler.dat",
       "|B\xE4"
       "cker\r\nBrot\r\nBr\xF6tchen\r\n|Wochenmarkt\r\nMangold\r\n",
       528, false,
       [](test::TestEnv&) {
         auto t = std::make_shared<DealerTable>();
         return Session{[t] { (void)t->ReadHaendler(); },
                        [t] { return t->AddHaendler("Hofladen") && t->SaveHaendler(); }};
       }},
      {"lexicon chapters", "Data/DE/Lexika.lbk", "Kochtechnik#1\r\nZutaten#2\r\nGer\xE4te#3\r\n",
       1174, false,
       [](test::TestEnv& env) {
         auto c = std::make_shared<test::LexiconChaptersSession>(env.DataFolder() + "DE/");
         return Session{[c] { (void)c->Load(); }, [c] { return c->AddAndSave(); }};
       }},
      {"filter groups", "Data/FiltGrps.bls", "Vitamine#7#0\r\nMineralstoffe#8#1\r\n", 384, false,
       [](test::TestEnv& env) {
         auto t = test::SmallNutrientTable(env);
         return Session{
             [t, path = env.DataFolder() + "FiltGrps.bls"] { (void)t->ReadFilterGroupsFile(path); },
             [t] {
               t->Groups().push_back({"Fette", 9, false});
               return t->SaveFilterGroups();
             }};
       }},
      {"filter group ticks", "Data/Filt_7.bls", "ZE#0#1\r\nGCAL#1#1\r\nMNA#2#0\r\n", 385, false,
       [](test::TestEnv& env) {
         auto t = test::SmallNutrientTable(env);
         t->Groups().push_back({"Vitamine", 7, false});
         t->currentGroup = 0;
         return Session{[t] { (void)t->LoadFilterFields(7); },
                        [t] {
                          t->Stoffe()[2].visible = true;
                          return t->SaveFilterFields();
                        }};
       }},
      {"nutrient report", "HTML/blsvalues.html", "<html>alt</html>\r\n", 1176, false,
       [](test::TestEnv&) {
         return Session{[] {},
                        [] {
                          NutrientReport report;
                          report.title = "Gr\xFCner Salat";
                          report.resultRows.push_back({"Eiwei\xDF", "11,4", "2,9", "", "g"});
                          return OutputNutrientReport(report);
                        }};
       }},
      {"persons", "Data/Users.dat", kUsers, 891, false,
       [](test::TestEnv& env) {
         auto diary = AnnasDiary(env);
         return Session{[diary] { *diary = std::make_unique<TENApplogMod>(); },
                        [diary] {
                          ENPERSON p;
                          p.name = "Clara";
                          return (*diary)->AddPerson(p) && (*diary)->WriteUsers();
                        }};
       }},
      {"weights", "Data/Konten/Anna/Weight.dat", "05012024:073081,5#92#Nach dem Laufen\r\n", 891,
       false,
       [](test::TestEnv& env) {
         auto diary = AnnasDiary(env);
         return Session{[diary] { *diary = std::make_unique<TENApplogMod>(); },
                        [diary] {
                          // Written with the change, and said there.
                          (*diary)->AddWeightEntryAt(6, 0, 2024, 7, 30);
                          return !(*diary)->weightsChanged;
                        }};
       }},
      {"diary month", "Data/Konten/Anna/m062024.dat", "", 478, false,
       [](test::TestEnv& env) {
         auto diary = AnnasDiary(env);
         return Session{[diary] {
                          *diary = std::make_unique<TENApplogMod>();
                          (*diary)->LoadMonth(5, 2024);
                        },
                        [diary] { return (*diary)->SaveMonth(5, 2024); }};
       }},
      {"intake tables", "Data/StoffCalc.dat", "MFE#A999:10.000/15.000#\r\n", 891, false,
       [](test::TestEnv&) {
         auto t = std::make_shared<IntakeTables>();
         return Session{[t] { (void)t->ReadStoffCalc(); },
                        [t] {
                          t->tables.push_back({"MJ", "", {{999, 150, 150}}});
                          return t->WriteStoffCalc();
                        }};
       }},
  };
}

// How the disk refuses: made once the store has read its file, taken back after the save.
struct Refusal {
  const char* name;
  test::FailureReason reason;  // the reason text the boxes must name
  std::function<bool(test::TmpfsMount&)> refuse;
  std::function<void(test::TmpfsMount&)> allow;
};

std::vector<Refusal> Refusals() {
  return {
      {"a full disk", test::kDiskFull, [](test::TmpfsMount& disk) { return disk.Fill(); },
       [](test::TmpfsMount& disk) { disk.Free(); }},
      {"a read-only disk", test::kReadOnly,
       [](test::TmpfsMount& disk) { return disk.MakeReadOnly(); }, [](test::TmpfsMount&) {}},
      {"a disk whose every sync fails", test::kIoError,
       [](test::TmpfsMount&) {
         test::SetSyncFault([](std::string_view) { return true; });
         return true;
       },
       [](test::TmpfsMount&) { test::SetSyncFault({}); }},
  };
}

void SaveOnARefusingDisk(const Store& s, const Refusal& r, const std::string& lang) {
  SCOPED_TRACE(std::string(s.name) + " on " + r.name + ", " + lang);
  test::TmpfsMount disk(8 << 20);
  if (!disk.Mounted()) GTEST_SKIP() << disk.SkipReason();
  test::TestEnv env(disk.Path());
  env.LoadLanguage(lang);
  env.Options();
  const std::string path = env.Root() + s.file;
  if (!s.sound.empty()) WriteAll(path, s.sound);
  Session session = s.open(env);
  session.load();
  ASSERT_TRUE(env.messages.shown.empty()) << env.messages.shown[0].text;
  ASSERT_TRUE(r.refuse(disk));
  const bool saved = session.save();
  r.allow(disk);
  EXPECT_FALSE(saved);
  // Every box names the file and the reason after its own text.
  ASSERT_FALSE(env.messages.shown.empty());
  const std::string line = "\n\n" + test::FailureLine(path, r.reason);
  for (const auto& shown : env.messages.shown) {
    EXPECT_TRUE(shown.text.ends_with(line)) << shown.text;
  }
  const std::string text = GetLangText(s.message) + (s.pathInText ? "\n" + path : "");
  EXPECT_EQ(env.messages.shown[0].text, test::WithFailure(text, path, r.reason));
  // Nothing on the disk changed.
  if (s.sound.empty())
    EXPECT_FALSE(EntryExists(path));
  else
    EXPECT_EQ(ReadAll(path), s.sound);
}

TEST(RefusedSaves, EveryBoxNamesTheFileAndTheReason) {
  for (const Store& s : Stores())
    for (const Refusal& r : Refusals()) SaveOnARefusingDisk(s, r, "DE");
}

TEST(RefusedSaves, InEnglishTheBoxesAreEnglish) {
  for (const Store& s : Stores()) SaveOnARefusingDisk(s, Refusals()[0], "EN");
}

}  // namespace
}  // namespace tav

// The watched folder's import resumed after a run cut short: the recipes the run stored are
// counted in the books it actually wrote (whatever book option 43 names, a renamed book, the
// follow-on books), so that the next run stores each recipe of the file once. A claim that
// cannot be read whole is said and its file stays in the folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exchange/auto_import.h"
#include "import_test_support.h"
#include "platform/file_change.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "recipedb/book_appender.h"
#include "recipedb/book_compression.h"
#include "recipedb/index_file.h"
#include "recipedb/kill_points.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "support/file_failure_text.h"
#include "support/power_loss_run.h"
#include "support/test_env.h"
#include "support/test_seams.h"

namespace tav {
namespace {

const std::vector<std::string> kFive = {"Eins", "Zwei", "Drei", "Vier", "F\xFCnf"};

// The data root of a new installation as far as the watched folder goes: option 43 names
// "Auto-Import", and no book has that name, so the recipes go into the first book, "Ziel".
struct Folder : test::ImportEnv {
  Folder() {
    EXPECT_TRUE(MakeDirs(AutoImport::WatchedFolder()));
    Put("rezepte.mm", test::MealMasterRecipes(kFive));
  }
  std::string Path(const std::string& name) const { return AutoImport::WatchedFolder() + name; }
  void Put(const std::string& name, const std::string& bytes) { test::WriteAll(Path(name), bytes); }
  // The watched folder's run as the window's timer makes it.
  void Run(AutoImport& run) {
    test::ImportThrough(run, importer);
    run.RunAutoImport();
  }
  // The next start of the program: the books listed anew, the current one opened, a new run.
  void RunAfterRestart() {
    books.ScanKBooks();
    books.SelectKBook(ctx().options->Str(6));
    (void)store.ReloadBookIndex();
    AutoImport next;
    Run(next);
  }
  // Each live title of every book, with its count.
  std::map<std::string, int> Titles() {
    books.ScanKBooks();
    std::map<std::string, int> titles;
    for (const KBOOK& book : books.Books())
      for (const REZINDEX& e : Entries(book.name))
        if (e.deleted == 0) ++titles[e.Title()];
    return titles;
  }
  std::vector<std::string> Said() const {
    std::vector<std::string> out;
    for (const auto& m : env.messages.shown) out.push_back(m.text);
    return out;
  }
};

std::map<std::string, int> Once(const std::vector<std::string>& titles) {
  std::map<std::string, int> once;
  for (const std::string& t : titles) once[t] = 1;
  return once;
}

// The next start stores the recipes of rezepte.mm a run left, each of the five once, puts the
// file away with its claim, and says nothing.
void TheNextStartStoresTheRest(Folder& f) {
  f.env.messages.shown.clear();
  f.RunAfterRestart();
  EXPECT_EQ(f.Titles(), Once(kFive));
  EXPECT_FALSE(EntryExists(f.Path("rezepte.mm")));
  EXPECT_FALSE(EntryExists(f.Path(".import-claim")));
  EXPECT_TRUE(f.Said().empty());
}

// What happens between the run cut short and the next one.
struct Between {
  const char* what;
  int followOnLimit;  // option 74; 0: none
  std::function<void(Folder&)> act;
  std::vector<std::string> ownRecipes;  // saved by the user meanwhile
};

// Killed before any one of its file changes, the run is resumed by the next start: every recipe
// of the file is in a book once, and the file is put away.
TEST(AutoImportResume, ARunCutShortIsResumedAfterTheRecipesItsBooksTook) {
  const std::vector<Between> cases = {
      {"nothing", 0, nullptr, {}},
      {"the book renamed",
       0,
       [](Folder& f) {
         f.books.ScanKBooks();
         ASSERT_TRUE(f.books.RenameKBookFiles("Ziel", "Familie"));
         ctx().options->SetParaString(6, "Familie");
       },
       {}},
      {"a recipe saved into the book",
       0,
       [](Folder& f) {
         f.books.ScanKBooks();
         (void)f.store.ReloadBookIndex();
         REZBLOCK own = test::RichRecipe(1);
         own.title = "Eigenes";
         f.AddRecipe(own);
       },
       {"Eigenes"}},
      {"follow-on books of two", 2, nullptr, {}},
  };
  for (const Between& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> want = kFive;
    want.insert(want.end(), c.ownRecipes.begin(), c.ownRecipes.end());
    test::ForEachKillPoint<Folder>(
        [&c](Folder& f) {
          if (c.followOnLimit) f.env.Options().SetParaInt(74, c.followOnLimit);
          return [&f] {
            AutoImport run;
            f.Run(run);
          };
        },
        [&](Folder& f, int step) {
          std::set<std::string> before;
          if (step >= 0) {
            if (c.act) c.act(f);
            f.books.ScanKBooks();
            for (const KBOOK& book : f.books.Books()) before.insert(book.name);
            f.RunAfterRestart();
          } else if (c.act) {
            c.act(f);
          }
          EXPECT_EQ(f.Titles(), Once(want));
          EXPECT_FALSE(EntryExists(f.Path("rezepte.mm")));
          EXPECT_FALSE(EntryExists(f.Path(".import-claim")));
          EXPECT_TRUE(f.Said().empty()) << f.Said().front();
          // A follow-on book the next run makes takes recipes (one the run cut short made may
          // stay empty: its recipes' entries never reached it).
          for (const KBOOK& book : f.books.Books())
            if (step >= 0 && !before.count(book.name)) {
              EXPECT_GT(CountIndexEntries(f.File(book.name, ".idx"), false), 0) << book.name;
            }
        });
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Another file of the name the run took, with other recipes, that reaches the folder after the
// run (killed or not, a lost machine or not) put its own away.
const std::vector<std::string> kLater = {"Sechs", "Sieben"};

// The next start over what a run of rezepte.mm left: the run's own file, where it is still
// there, is resumed; then a later file of that name is stored whole, none of its recipes taken
// for one the first run stored, and put away with its claim.
void TheNextFileOfTheNameIsStoredWhole(Folder& f) {
  f.env.messages.shown.clear();
  if (FileExists(f.Path("rezepte.mm"))) f.RunAfterRestart();
  ASSERT_FALSE(EntryExists(f.Path("rezepte.mm")));
  ASSERT_EQ(f.Titles(), Once(kFive));
  f.Put("rezepte.mm", test::MealMasterRecipes(kLater));
  f.RunAfterRestart();
  std::vector<std::string> all = kFive;
  all.insert(all.end(), kLater.begin(), kLater.end());
  EXPECT_EQ(f.Titles(), Once(all));
  EXPECT_FALSE(EntryExists(f.Path("rezepte.mm")));
  EXPECT_FALSE(EntryExists(f.Path(".import-claim")));
  EXPECT_TRUE(f.Said().empty()) << f.Said().front();
}

TEST(AutoImportResume, AfterARunKilledAtAnyStepTheNextFileOfItsNameIsStoredWhole) {
  test::ForEachKillPoint<Folder>(
      [](Folder& f) {
        return [&f] {
          AutoImport run;
          f.Run(run);
        };
      },
      [](Folder& f, int) { TheNextFileOfTheNameIsStoredWhole(f); });
}

// A lost machine at any step of the run, or right after it reported its file imported: the
// claim's removal is on the disk before the run is done, and a claim a loss brings back is
// never taken for the resume of a later file of the name. Each state is put into the data
// root the run had (a claim names its root).
TEST(AutoImportResume, AfterALostMachineAtAnyStepTheNextFileOfItsNameIsStoredWhole) {
  Folder f;
  const std::string root = f.env.Root();
  const test::PowerLossRun run = test::RunUntilLoss(root, [&f] {
    AutoImport auto_import;
    f.Run(auto_import);
    return !EntryExists(f.Path("rezepte.mm"));
  });
  ASSERT_TRUE(run.reported);
  ASSERT_TRUE(run.journalWhole);
  EXPECT_TRUE(run.messages.empty());
  for (const bool after : {false, true}) {
    for (const test::PowerLossDisk::LossState& state : after ? run.after : run.during) {
      SCOPED_TRACE(std::string(after ? "after the run, " : "") + "lost at step " +
                   std::to_string(state.step) + ", " + state.kind);
      // Reported done: its file and its claim are gone for good.
      if (after) {
        EXPECT_FALSE(state.files.count("Auto-Import/rezepte.mm"));
        EXPECT_FALSE(state.files.count("Auto-Import/.import-claim"));
      }
      test::PowerLossDisk::Put(root, state.files);
      TheNextFileOfTheNameIsStoredWhole(f);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// A recipe saved after an import was killed never continues the import's numbers, also when the
// import had used every number it had raised the counter for: the resume counts only the
// import's own recipes, and none of the file is lost.
TEST(AutoImportResume, ARecipeSavedAfterAKilledImportIsNotTakenForOneOfIt) {
  Folder f;
  const test::ChildRun run = test::RunInChild(
      [&f] {
        BookAppender import(f.store);
        if (!import.Open("Ziel")) return;
        for (int i = 0; i < 256; ++i) {
          REZBLOCK r = test::RichRecipe(i);
          REZINDEX e;
          e.SetTitle(r.title);
          if (!import.Append(r, e)) return;
        }
        if (import.Flush()) raise(SIGKILL);  // before the counter is given back
      },
      -1);
  ASSERT_TRUE(run.killed);
  (void)f.store.ReloadBookIndex();
  ASSERT_EQ(f.store.BookIndex().size(), 256u);
  REZBLOCK own = test::RichRecipe(300);
  own.title = "Eigenes";
  f.AddRecipe(own);
  AutoImport::Claim claim;
  claim.file = "rezepte.mm";
  claim.books.push_back({static_cast<int16_t>(f.books.FindKBookId("Ziel")), 1, 0, "Ziel"});
  int stored = 0;
  ASSERT_TRUE(AutoImport::CountStored(claim, stored));
  EXPECT_EQ(stored, 256);
}

// The store refuses the run's third recipe, as a full disk would.
void RefuseTheThirdRecipe(Folder& f) {
  auto stored = std::make_shared<int>(0);
  f.importer.saveOverride = [&f, stored](const std::string& book, REZBLOCK& r, REZINDEX& e) {
    if (++*stored == 3) {
      ShowError(49);
      return false;
    }
    return f.importer.SaveInStore(book, r, e);
  };
}

// A run whose storing fails, or whose file cannot be read, leaves the file with its claim and
// says so; the next start stores the rest, none of the recipes twice.
TEST(AutoImportResume, AFileNotImportedWholeStaysAndTheNextStartStoresTheRest) {
  struct Case {
    const char* what;
    std::function<void(Folder&)> fault;
    std::function<void(Folder&)> mend;
  };
  const std::vector<Case> cases = {
      {"the third recipe cannot be stored", [](Folder& f) { RefuseTheThirdRecipe(f); },
       [](Folder& f) { f.importer.saveOverride = nullptr; }},
      {"the file cannot be read",
       [](Folder& f) {
         const std::string source = f.Path("rezepte.mm");
         test::SetReadFault([source](const std::string& path) { return path == source; });
       },
       [](Folder&) { test::SetReadFault({}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    c.fault(f);
    AutoImport run;
    f.Run(run);
    f.Run(run);  // the timer again: the file is left alone
    c.mend(f);
    EXPECT_TRUE(FileExists(f.Path("rezepte.mm")));
    EXPECT_TRUE(FileExists(f.Path(".import-claim")));
    const std::string said = FormatLangText(GetLangText(1144), {f.Path("rezepte.mm")});
    const std::vector<std::string> shown = f.Said();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), said), 1);
    for (const auto& [title, count] : f.Titles()) EXPECT_EQ(count, 1) << title;
    TheNextStartStoresTheRest(f);
  }
}

// The claim cannot take the follow-on book (the watched folder's disk ran full after the first
// book's recipes): the run stops before storing into it, says which file was not imported whole
// with the claim's file and the reason, and the next start stores the rest once.
TEST(AutoImportResume, AClaimThatCannotTakeTheNextBookStopsTheRunAndSaysWhy) {
  Folder f;
  test::TmpfsMount disk(1 << 20);
  if (!disk.Mounted()) GTEST_SKIP() << disk.SkipReason();
  f.env.userSettings.Write(kRegParam, "AUTOIMPPATH", disk.Path());
  f.env.Options().SetParaInt(74, 2);
  f.Put("rezepte.mm", test::MealMasterRecipes(kFive));
  auto stored = std::make_shared<int>(0);
  f.importer.saveOverride = [&f, &disk, stored](const std::string& book, REZBLOCK& r, REZINDEX& e) {
    const bool saved = f.importer.SaveInStore(book, r, e);
    if (++*stored == 2) {
      EXPECT_TRUE(disk.Fill());
    }
    return saved;
  };
  AutoImport run;
  f.Run(run);
  f.importer.saveOverride = nullptr;
  EXPECT_EQ(f.Said(), std::vector<std::string>{test::WithFailure(
                          FormatLangText(GetLangText(1144), {f.Path("rezepte.mm")}),
                          f.Path(".import-claim"), test::kDiskFull)});
  EXPECT_EQ(f.Titles(), Once({"Eins", "Zwei"}));
  EXPECT_TRUE(FileExists(f.Path("rezepte.mm")));
  disk.Free();
  TheNextStartStoresTheRest(f);
}

// A second program on a data root of its own whose watched folder is the first one's: run in a
// child process of its own, as a second start is. Its book "Ziel" holds its own recipes
// "Eigenes 1" and "Eigenes 2", numbered as the first root's run numbered its first two.
// `act` runs there; what its book holds and what it said come back.
struct OtherRoot {
  std::map<std::string, int> titles;
  std::vector<std::string> said;
};
OtherRoot InOtherRoot(const std::string& watched, const std::function<void(Folder&)>& act) {
  test::TempDir out;
  const std::string file = out.Path() + "result";
  const test::ChildRun child = test::RunInChild(
      [&] {
        Folder g;
        for (const char* title : {"Eigenes 1", "Eigenes 2"}) {
          REZBLOCK own = test::RichRecipe(1);
          own.title = title;
          g.AddRecipe(own);
        }
        ASSERT_TRUE(RemoveFile(g.Path("rezepte.mm")));
        g.env.userSettings.Write(kRegParam, "AUTOIMPPATH", watched);
        (void)g.env.Options();  // read again
        act(g);
        std::string lines;
        for (const auto& [title, count] : g.Titles())
          lines += title + '\t' + std::to_string(count) + '\n';
        for (const std::string& said : g.Said()) lines += "!" + said + '\n';
        test::WriteAll(file, lines);
      },
      -1);
  EXPECT_FALSE(child.killed);
  OtherRoot result;
  std::string text = test::ReadAll(file), line;
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    line = text.substr(at, end - at);
    if (line[0] == '!')
      result.said.push_back(line.substr(1));
    else
      result.titles[line.substr(0, line.find('\t'))] = std::stoi(line.substr(line.find('\t') + 1));
  }
  return result;
}

// Two data roots, each its own program, name one watched folder. The first one's run of
// rezepte.mm ended before its file's end; the second never takes that claim for its own
// resume (its own recipes of a book of the same name are no recipes of the file): it leaves the
// file to the first, says so once, and the first one's next start stores the rest.
TEST(AutoImportResume, AnotherDataRootNeverResumesARunOfTheFirst) {
  Folder f;
  RefuseTheThirdRecipe(f);
  AutoImport run;
  f.Run(run);
  f.importer.saveOverride = nullptr;
  ASSERT_EQ(f.Titles(), Once({"Eins", "Zwei"}));
  ASSERT_TRUE(FileExists(f.Path(".import-claim")));
  f.env.messages.shown.clear();

  const OtherRoot other = InOtherRoot(AutoImport::WatchedFolder(), [](Folder& g) {
    AutoImport second;
    g.Run(second);
    g.Run(second);  // the timer again
  });
  EXPECT_EQ(other.titles, Once({"Eigenes 1", "Eigenes 2"}));
  EXPECT_EQ(other.said, std::vector<std::string>{FormatLangText(
                            GetLangText(1284), {f.Path("rezepte.mm"), f.env.Root()})});
  EXPECT_TRUE(FileExists(f.Path("rezepte.mm")));

  TheNextStartStoresTheRest(f);
}

// While the first program imports a file (here held after its second recipe), the second finds
// the folder's work lock taken: its timer's run does nothing, its window's import of one file
// says so, and neither reads or writes a claim; the first ends its run undisturbed.
TEST(AutoImportResume, TwoProgramsOnOneWatchedFolderTakeTurns) {
  Folder f;
  int go[2], held[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(held), 0);
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    auto stored = std::make_shared<int>(0);
    f.importer.saveOverride = [&, stored](const std::string& book, REZBLOCK& r, REZINDEX& e) {
      if (++*stored == 3) {
        char c = 1;
        (void)!write(held[1], &c, 1);
        (void)!read(go[0], &c, 1);
      }
      return f.importer.SaveInStore(book, r, e);
    };
    AutoImport run;
    f.Run(run);
    _exit(f.Said().empty() && !EntryExists(f.Path("rezepte.mm")) ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(read(held[0], &c, 1), 1);
  const std::string claim = test::ReadAll(f.Path(".import-claim"));
  const OtherRoot other = InOtherRoot(AutoImport::WatchedFolder(), [&f](Folder& g) {
    AutoImport second;
    g.Run(second);
    test::ImportThrough(second, g.importer);
    EXPECT_EQ(second.AutoImportFile(f.Path("rezepte.mm")), -1);
  });
  EXPECT_EQ(test::ReadAll(f.Path(".import-claim")), claim);
  (void)!write(go[1], &c, 1);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(other.titles, Once({"Eigenes 1", "Eigenes 2"}));
  EXPECT_EQ(other.said, std::vector<std::string>{
                            FormatLangText(GetLangText(1285), {AutoImport::WatchedFolder()})});
  EXPECT_EQ(f.Titles(), Once(kFive));
  EXPECT_FALSE(EntryExists(f.Path(".import-claim")));
}

// A file that could not be put away keeps its claim while the next files are imported: the
// next start finds its recipes in the book and stores none of them again.
TEST(AutoImportResume, AFileThatCouldNotBePutAwayIsNotImportedAgainByTheNextStart) {
  Folder f;
  f.env.Options().SetParaBool(44, false);          // renamed ".OK" ...
  ASSERT_TRUE(MakeDirs(f.Path("rezepte.mm.OK")));  // ... where a folder stands
  test::WriteAll(f.Path("rezepte.mm.OK/belegt"), "x");
  f.Put("weitere.mm", test::MealMasterRecipes({"Sechs"}));
  AutoImport run;
  f.Run(run);
  f.Run(run);
  EXPECT_TRUE(FileExists(f.Path("weitere.mm.OK")));
  EXPECT_TRUE(FileExists(f.Path("rezepte.mm")));
  std::vector<std::string> all = kFive;
  all.push_back("Sechs");
  EXPECT_EQ(f.Titles(), Once(all));
  std::filesystem::remove_all(f.Path("rezepte.mm.OK"));
  f.env.messages.shown.clear();
  f.RunAfterRestart();
  EXPECT_EQ(f.Titles(), Once(all));
  EXPECT_TRUE(FileExists(f.Path("rezepte.mm.OK")));
  EXPECT_FALSE(EntryExists(f.Path(".import-claim")));
  EXPECT_TRUE(f.Said().empty());
}

// A run cut short, then its book compressed after a recipe before the run's was deleted: the
// run's entries are no longer where the claim says, and the resume finds them by their numbers,
// so the next start stores each recipe of the file once.
TEST(AutoImportResume, ARunResumedAfterItsBookWasCompressedStoresEachRecipeOnce) {
  Folder f;
  for (const char* title : {"Alt", "Eigenes"}) {
    REZBLOCK own = test::RichRecipe(1);
    own.title = title;
    f.AddRecipe(own);
  }
  RefuseTheThirdRecipe(f);
  AutoImport run;
  f.Run(run);
  f.importer.saveOverride = nullptr;
  ASSERT_EQ(f.Titles(), Once({"Alt", "Eigenes", "Eins", "Zwei"}));
  ASSERT_TRUE(FileExists(f.Path(".import-claim")));
  (void)f.store.ReloadBookIndex();
  REZINDEX gone = f.store.BookIndex()[0];
  ASSERT_EQ(gone.Title(), "Alt");
  gone.deleted = 1;
  ASSERT_TRUE(f.store.WriteIndexEntry(gone, 0));
  ASSERT_TRUE(f.store.WriteRecordFlag(gone, f.store.BookId(), 0));
  BookCompression compression;
  ASSERT_EQ(compression.ReorgKBook("Ziel"), CompressionOutcome::kDone);
  ASSERT_EQ(f.Entries("Ziel").size(), 3u);
  f.env.messages.shown.clear();
  f.RunAfterRestart();
  std::vector<std::string> all = kFive;
  all.push_back("Eigenes");
  EXPECT_EQ(f.Titles(), Once(all));
  EXPECT_FALSE(EntryExists(f.Path("rezepte.mm")));
  EXPECT_FALSE(EntryExists(f.Path(".import-claim")));
  EXPECT_TRUE(f.Said().empty());
}

// The claim of a run that ended cannot be removed: the file held busy by a bind mount over it
// where the test has the rights of root, else the watched folder made read-only. A later file
// of that name is no run cut short: its run stops, says so once with the claim's file and the
// reason, also after a restart, and leaves the file; once the claim can go the file's recipes
// are stored, none passed over as stored already.
TEST(AutoImportResume, AClaimThatCouldNotBeRemovedStopsTheNextRunOfThatName) {
  Folder f;
  const std::string claim = f.Path(".import-claim");
  const std::string folder = AutoImport::WatchedFolder();
  const bool root = ::geteuid() == 0;
  bool held = false;
  const auto hold = [&] {
    held = root ? ::mount(claim.c_str(), claim.c_str(), nullptr, MS_BIND, nullptr) == 0
                : ::chmod(folder.c_str(), 0555) == 0;
  };
  const auto release = [&] {
    if (held)
      held = root ? ::umount2(claim.c_str(), MNT_DETACH) != 0 : ::chmod(folder.c_str(), 0755) != 0;
  };
  struct Release {
    std::function<void()> release;
    ~Release() { release(); }
  } atEnd{release};
  test::SetFileChangeHook([&] {
    // The run's file is put away: its claim's removal comes next.
    if (held || EntryExists(f.Path("rezepte.mm")) || !FileExists(claim)) return;
    hold();
  });
  AutoImport run;
  f.Run(run);
  test::SetFileChangeHook({});
  ASSERT_TRUE(held);
  ASSERT_EQ(f.Titles(), Once(kFive));
  ASSERT_FALSE(EntryExists(f.Path("rezepte.mm")));
  ASSERT_TRUE(f.Said().empty());

  const std::vector<std::string> later = {"Sechs", "Sieben"};
  // The user drops the next file.
  ASSERT_TRUE(root || ::chmod(folder.c_str(), 0755) == 0);
  f.Put("rezepte.mm", test::MealMasterRecipes(later));
  ASSERT_TRUE(root || ::chmod(folder.c_str(), 0555) == 0);
  const std::vector<std::string> said = {
      test::WithFailure(FormatLangText(GetLangText(1283), {f.Path("rezepte.mm")}), claim,
                        root ? test::kInUse : test::kAccessDenied)};
  f.Run(run);
  f.Run(run);  // the timer again
  EXPECT_EQ(f.Said(), said);
  f.env.messages.shown.clear();
  f.RunAfterRestart();
  EXPECT_EQ(f.Said(), said);
  EXPECT_EQ(f.Titles(), Once(kFive));
  EXPECT_TRUE(FileExists(f.Path("rezepte.mm")));

  release();
  ASSERT_FALSE(held);
  f.env.messages.shown.clear();
  f.RunAfterRestart();
  std::vector<std::string> all = kFive;
  all.insert(all.end(), later.begin(), later.end());
  EXPECT_EQ(f.Titles(), Once(all));
  EXPECT_FALSE(EntryExists(f.Path("rezepte.mm")));
  EXPECT_FALSE(EntryExists(claim));
  EXPECT_TRUE(f.Said().empty());
}

// A claim that cannot be read whole never leads to the file's recipes being stored again: it is
// said once, the file stays, and nothing else is imported until the user has decided (deleting
// the file, or the claim where its file cannot be told).
TEST(AutoImportResume, AClaimThatCannotBeReadWholeIsSaidAndItsFileStays) {
  struct Case {
    const char* what;
    std::function<std::string(const std::string& whole)> damage;  // the claim's bytes
    bool fileKnown;
    bool readError = false;
    int said = 1143;  // where the file is not known: 1143, or the read's own message
  };
  const std::vector<Case> cases = {
      {"its book line cut off", [](const std::string& w) { return w.substr(0, w.find('\t') + 3); },
       true},
      {"its end line missing",
       [](const std::string& w) { return w.substr(0, w.size() - std::string("Ende\r\n").size()); },
       true},
      {"its end line cut off", [](const std::string& w) { return w.substr(0, w.size() - 3); },
       true},
      {"the form of an older build",
       [](const std::string&) { return std::string("rezepte.mm\r\nAuto-Import\r\n0\r\n"); }, true},
      {"UTF-16",
       [](const std::string& w) {
         std::string u = "\xFF\xFE";
         for (char ch : w) u += std::string{ch, '\0'};
         return u;
       },
       false, false, 1160},
      {"a UTF-8 mark before it", [](const std::string& w) { return "\xEF\xBB\xBF" + w; }, false,
       false, 1160},
      {"a read error", [](const std::string& w) { return w; }, false, true, 1131},
      {"a file name cut off", [](const std::string& w) { return w + "ande"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    // The state a run cut short after two of the five recipes leaves.
    f.Put("rezepte.mm", test::MealMasterRecipes({"Eins", "Zwei"}));
    ASSERT_EQ(f.importer.ImportFileIntoBook(f.Path("rezepte.mm"), "Ziel"), 2);
    f.Put("rezepte.mm", test::MealMasterRecipes(kFive));
    const std::string id = std::to_string(f.books.FindKBookId("Ziel"));
    const std::string whole = "rezepte.mm\r\n" + id + "\t1\t0\tZiel\r\nEnde\r\n";
    f.Put(".import-claim", c.damage(whole));
    f.Put("andere.mm", test::MealMasterRecipes({"Sechs"}));
    const std::string claim = f.Path(".import-claim");
    if (c.readError) test::SetReadFault([claim](const std::string& p) { return p == claim; });
    AutoImport run;
    f.Run(run);
    f.Run(run);
    const std::string said = c.fileKnown ? FormatLangText(GetLangText(1142), {f.Path("rezepte.mm")})
                                         : FormatLangText(GetLangText(c.said), {claim});
    EXPECT_EQ(f.Said(), std::vector<std::string>{said});
    EXPECT_EQ(f.Titles(), Once({"Eins", "Zwei"}));
    EXPECT_TRUE(FileExists(f.Path("rezepte.mm")));
    EXPECT_TRUE(FileExists(f.Path("andere.mm")));
    EXPECT_TRUE(EntryExists(claim));
    test::SetReadFault({});
    // The user decides.
    ASSERT_TRUE(RemoveFile(c.fileKnown ? f.Path("rezepte.mm") : claim));
    f.Run(run);
    EXPECT_FALSE(EntryExists(f.Path("andere.mm")));
    EXPECT_FALSE(EntryExists(claim));
    std::vector<std::string> stored = {"Eins", "Zwei", "Sechs"};
    if (!c.fileKnown) stored = {"Eins", "Zwei", "Drei", "Vier", "F\xFCnf", "Sechs"};
    std::map<std::string, int> want = Once(stored);
    if (!c.fileKnown) want["Eins"] = want["Zwei"] = 2;  // the user let it import again
    EXPECT_EQ(f.Titles(), want);
  }
}

}  // namespace
}  // namespace tav

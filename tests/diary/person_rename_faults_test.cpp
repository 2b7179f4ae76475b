// A person's rename killed before any one file change, and persons whose stored names would
// lead out of "Konten": the diary always finds the person's months and weights under the name
// Users.dat gives, and nothing outside "Konten" moves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string_view>

#include "diary/diary_env.h"
#include "diary/person_store.h"
#include "platform/file_change.h"
#include "platform/paths.h"
#include "recipedb/kill_points.h"
#include "services/text_tools.h"
#include "support/file_failure_text.h"
#include "support/power_loss_run.h"
#include "support/read_faults.h"
#include "support/test_seams.h"

namespace tav {
namespace {

using test::DiaryEnv;
using test::ReadAll;

PersonForm RenamedForm(const std::string& name) {
  PersonForm f;
  f.name = name;
  f.birthDate = "5.3.1970";
  f.height = "170";
  f.weight = "70";
  f.female = true;
  return f;
}

int Rename(TENApplogMod& d, const std::string& from, const std::string& to) {
  ENPERSON* p = nullptr;
  if (!d.FindPerson(from, &p)) return -1;
  PersonEditState state{p, false, from};
  PersonField focus = PersonField::None;
  return StorePersonForm(d, state, RenamedForm(to), focus);
}

// Anna with a month of the diary and a weight entry, Bert without a folder.
struct AnnaWithDiary : DiaryEnv {
  AnnaWithDiary() {
    WritePersons({"Anna", "Bert"});
    TENApplogMod& d = Start();
    EXPECT_TRUE(d.AddFoodToDay(10, 4, 2024, "G101000"));
    d.AddWeightEntryAt(10, 4, 2024, 8, 15);
    EXPECT_TRUE(d.WriteWeightList());
    diary.reset();
  }
  // The one of the two names Users.dat holds, read through a fresh start of the diary: its
  // month and its weight are there, under its own folder.
  std::string ExpectWholePerson() {
    TENApplogMod& d = Start();
    ENPERSON* p = nullptr;
    const bool anna = d.FindPerson("Anna", &p), annika = d.FindPerson("Annika", &p);
    EXPECT_NE(anna, annika) << "exactly one of the two names";
    const std::string name = annika ? "Annika" : "Anna";
    d.SwitchPerson(name);
    EXPECT_TRUE(d.LoadMonth(4, 2024));
    const ENDAY* day = d.GetDay(10, 4, 2024);
    EXPECT_TRUE(day && day->entries.size() == 1u) << name << ": the month reads empty";
    GEWICHTLIST* w = nullptr;
    EXPECT_TRUE(d.GetWeightEntry(0, &w)) << name << ": the weights read empty";
    EXPECT_FALSE(std::filesystem::exists(DataFolder() + "Users.ren"));
    for (const auto& e : std::filesystem::directory_iterator(DataFolder() + "Konten"))
      EXPECT_EQ(e.path().filename().string(), name) << "a folder no person owns";
    return name;
  }
};

TEST(PersonRenameFaults, AKilledRenameLeavesThePersonWholeAndRenamableAgain) {
  test::ForEachKillPoint<AnnaWithDiary>(
      [](AnnaWithDiary& env) {
        return [&env] {
          TENApplogMod& d = env.Start();
          Rename(d, "Anna", "Annika");
        };
      },
      [](AnnaWithDiary& env, int step) {
        const std::string name = env.ExpectWholePerson();
        if (step < 0) {
          EXPECT_EQ(name, "Annika");
        }
        // The rename can be done (or undone) now.
        const std::string other = name == "Anna" ? "Annika" : "Anna";
        EXPECT_EQ(Rename(*env.diary, name, other), 0);
        EXPECT_TRUE(std::filesystem::exists(env.MonthFile(other, "m052024.dat")));
      });
}

// A rename cut short after the folder moved: a read error in "Users.ren" at the next start
// (at the open or at a later read) leaves it for the start after, which undoes the rename.
TEST(PersonRenameFaults, AnUnreadRenameNoteStaysForTheNextStart) {
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE("read " + std::to_string(n));
    AnnaWithDiary env;
    std::filesystem::rename(env.DataFolder() + "Konten/Anna", env.DataFolder() + "Konten/Annika");
    const std::string note = env.DataFolder() + "Users.ren";
    test::WriteAll(note, "Anna\r\nAnnika\r\n");
    {
      test::NthReadFault fault(n, [&](const std::string& p) { return p == NativePath(note); });
      env.Start();
      fault.Off();
      ASSERT_TRUE(fault.Hit());
    }
    env.diary.reset();
    EXPECT_EQ(ReadAll(note), "Anna\r\nAnnika\r\n");
    EXPECT_EQ(env.ExpectWholePerson(), "Anna");
  }
}

// A rename note cut inside its last line (or in UTF-16) is damage: the start says so, once, and
// leaves it and the folders as they are; a cut name would send the rename nowhere.
TEST(PersonRenameFaults, ADamagedRenameNoteStaysAndIsSaid) {
  for (const std::string& damaged : {std::string("Anna\r\nAnn"), std::string("\xFF\xFE"
                                                                             "A\0n\0n\0a\0\r\0\n\0",
                                                                             14)}) {
    AnnaWithDiary env;
    std::filesystem::rename(env.DataFolder() + "Konten/Anna", env.DataFolder() + "Konten/Annika");
    const std::string note = env.DataFolder() + "Users.ren";
    test::WriteAll(note, damaged);
    env.messages.shown.clear();
    env.Start();
    env.diary.reset();
    env.Start();
    ASSERT_EQ(env.messages.shown.size(), 1u);
    EXPECT_EQ(env.messages.shown[0].text, FormatLangText(GetLangText(1150), {note}));
    EXPECT_EQ(ReadAll(note), damaged);
    EXPECT_TRUE(std::filesystem::exists(env.DataFolder() + "Konten/Annika"));
    EXPECT_FALSE(std::filesystem::exists(env.DataFolder() + "Konten/Anna"));
  }
}

// A rename note far larger than the two names it holds (100 MB) is not read at every start: it
// is said, and left with the person's folder as it is.
TEST(PersonRenameFaults, ARenameNoteOfMegabytesIsSaidAndLeft) {
  AnnaWithDiary env;
  std::filesystem::rename(env.DataFolder() + "Konten/Anna", env.DataFolder() + "Konten/Annika");
  const std::string note = env.DataFolder() + "Users.ren";
  test::WriteAll(note, "Anna\r\nAnnika\r\n");
  ASSERT_EQ(::truncate(note.c_str(), 100LL << 20), 0);
  env.messages.shown.clear();
  env.Start();
  ASSERT_EQ(env.messages.shown.size(), 1u);
  EXPECT_EQ(env.messages.shown[0].text,
            FormatLangText(GetLangText(1079), {NativePath(note), "100", "1"}));
  EXPECT_EQ(FileSize(note), 100LL << 20);
  EXPECT_TRUE(std::filesystem::exists(env.DataFolder() + "Konten/Annika"));
  EXPECT_FALSE(std::filesystem::exists(env.DataFolder() + "Konten/Anna"));
}

// A lost machine while a person is renamed, or a new person gets a first day of the diary:
// the months and weights stay with the name Users.dat gives, and once the work was reported,
// the new name and the new person's month are there.
TEST(PersonRenameFaults, ALostMachineKeepsThePersonsMonthsAndWeights) {
  const auto dataOf = [](AnnaWithDiary& env) { return env.DataFolder(); };
  {
    SCOPED_TRACE("renamed");
    AnnaWithDiary env;
    const test::PowerLossRun run = test::RunUntilLoss(
        env.DataFolder(), [&env] { return Rename(env.Start(), "Anna", "Annika") == 0; });
    ASSERT_TRUE(run.reported);
    test::ForEachLoss<AnnaWithDiary>(run, dataOf, [](AnnaWithDiary& fresh, bool after) {
      const std::string name = fresh.ExpectWholePerson();
      if (after) {
        EXPECT_EQ(name, "Annika");
      }
    });
  }
  {
    SCOPED_TRACE("new");
    AnnaWithDiary env;
    const test::PowerLossRun run = test::RunUntilLoss(env.DataFolder(), [&env] {
      TENApplogMod& d = env.Start();
      ENPERSON temporary;
      PersonEditState state{&temporary, true, ""};
      PersonField focus = PersonField::None;
      return StorePersonForm(d, state, RenamedForm("Carla"), focus) == 0 &&
             d.AddFoodToDay(12, 4, 2024, "G102000");
    });
    ASSERT_TRUE(run.reported);
    test::ForEachLoss<AnnaWithDiary>(run, dataOf, [](AnnaWithDiary& fresh, bool after) {
      TENApplogMod& d = fresh.Start();
      ENPERSON* p = nullptr;
      if (!d.FindPerson("Carla", &p)) {
        EXPECT_FALSE(after) << "the new person is gone";
        return;
      }
      d.SwitchPerson("Carla");
      EXPECT_TRUE(d.LoadMonth(4, 2024));
      const ENDAY* day = d.GetDay(12, 4, 2024);
      if (after) {
        EXPECT_TRUE(day && day->entries.size() == 1u) << "the new person's month reads empty";
      }
    });
  }
}

// A hand-edited or restored Users.dat: names that would lead out of "Konten".
TEST(PersonRenameFaults, AStoredNameLeadingOutOfKontenIsDamagedAndNeverMoved) {
  const char* hostile[] = {"../DE", "..\\DE", "..", "."};
  for (const char* stored : hostile) {
    SCOPED_TRACE(stored);
    DiaryEnv env;
    test::WriteAll(env.DataFolder() + "DE/GUI.klf.probe", "language folder");
    env.WritePersons({"Anna", stored});
    TENApplogMod& d = env.Start();
    // Read, kept, and named as damaged once.
    ASSERT_EQ(d.persons.size(), 2u);
    ASSERT_FALSE(env.messages.shown.empty());
    EXPECT_EQ(env.messages.shown.back().text, GetLangText(1070) + "\"" + stored + "\"");
    env.messages.shown.clear();
    EXPECT_EQ(Rename(d, stored, "Neu"), 1069);
    EXPECT_EQ(env.messages.shown.back().text, GetLangText(1069) + stored);
    EXPECT_EQ(ReadAll(env.DataFolder() + "DE/GUI.klf.probe"), "language folder");
    EXPECT_FALSE(std::filesystem::exists(env.DataFolder() + "Konten/Neu"));
    EXPECT_NE(ReadAll(env.DataFolder() + "Users.dat").find(std::string(">N") + stored),
              std::string::npos);
  }
}

// A rename the disk refuses says which file or folder failed and why, after message 895 with the
// person's folder; nothing moves and Users.dat keeps the old name.
TEST(PersonRenameFaults, ARefusedMoveNamesTheFileAndTheReason) {
  struct Case {
    const char* name;
    std::function<std::string(DiaryEnv&)> refuse;  // the path the box names
    test::FailureReason reason;
  };
  const Case cases[] = {
      {"a folder of the new name is there",
       [](DiaryEnv& env) {
         std::filesystem::create_directories(env.PersonDir("Annika"));
         return env.DataFolder() + "Konten/Annika";
       },
       test::kNotEmpty},
      {"the folder above refuses its sync",
       [](DiaryEnv& env) {
         const std::string konten = env.DataFolder() + "Konten";
         test::SetSyncFault([konten](std::string_view path) { return path == konten; });
         return konten;
       },
       test::kIoError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnnaWithDiary env;
    TENApplogMod& d = env.Start();
    const std::string users = ReadAll(env.DataFolder() + "Users.dat");
    const std::string path = c.refuse(env);
    env.messages.shown.clear();
    EXPECT_EQ(Rename(d, "Anna", "Annika"), 895);
    test::SetSyncFault({});
    ASSERT_EQ(env.messages.shown.size(), 1u);
    EXPECT_EQ(
        env.messages.shown[0].text,
        test::WithFailure(GetLangText(895) + env.DataFolder() + "Konten/Anna", path, c.reason));
    EXPECT_EQ(ReadAll(env.DataFolder() + "Users.dat"), users);
    EXPECT_TRUE(std::filesystem::exists(env.MonthFile("Anna", "m052024.dat")));
  }
}

// A link named like the person in Konten is no folder of its own: the rename moves nothing.
TEST(PersonRenameFaults, ALinkInPlaceOfThePersonsFolderIsNotMoved) {
  DiaryEnv env;
  env.WritePersons({"Anna"});
  std::filesystem::create_directories(env.DataFolder() + "Konten");
  std::filesystem::create_directory_symlink(env.DataFolder() + "DE",
                                            env.DataFolder() + "Konten/Anna");
  TENApplogMod& d = env.Start();
  EXPECT_EQ(Rename(d, "Anna", "Annika"), 895);
  EXPECT_TRUE(std::filesystem::is_symlink(env.DataFolder() + "Konten/Anna"));
  EXPECT_FALSE(std::filesystem::exists(env.DataFolder() + "Konten/Annika"));
  EXPECT_TRUE(std::filesystem::is_directory(env.DataFolder() + "DE"));
}

}  // namespace
}  // namespace tav

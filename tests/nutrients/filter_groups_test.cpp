// The filter groups' list and files on the disk: a group is removed from FiltGrps.bls before its
// Filt_<id>.bls goes, and no name breaks a line of the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "food_env.h"
#include "nutrients/filter_group_edit.h"
#include "platform/file_change.h"
#include "platform/paths.h"
#include "recipedb/kill_points.h"
#include "services/text_tools.h"
#include "support/test_seams.h"

namespace tav {
namespace {

using test::FoodEnv;
using test::ReadAll;

struct FixtureGroups : FoodEnv {
  FixtureGroups() : FoodEnv(test::FixtureTable()) {}
  std::string List() const { return ReadAll(DataFolder() + "FiltGrps.bls"); }
  std::string MineralFile() const { return DataFolder() + "Filt_7.bls"; }
};

bool Listed(const std::string& list, const std::string& name) {
  for (const std::string& line : SplitLines(list))
    if (line.rfind(name + "#", 0) == 0) return true;
  return false;
}

// Killed before each file change of a deletion: a group still listed has its nutrients, and the
// next start reads it without a word; once the list went through, the group's file goes too.
TEST(FilterGroupKillPoints, ADeletedGroupIsNeverListedWithoutItsFile) {
  std::string mineralBytes;
  {
    FixtureGroups before;
    mineralBytes = ReadAll(before.MineralFile());
    ASSERT_FALSE(mineralBytes.empty());
  }
  test::ForEachKillPoint<FixtureGroups>(
      [](FixtureGroups& env) {
        return [&env] { EXPECT_TRUE(env.table.DeleteFilterGroup("Mineralstoffe")); };
      },
      [&](FixtureGroups& env, int step) {
        const std::string list = env.List();
        EXPECT_TRUE(Listed(list, "Energie und Hauptn\xE4hrstoffe")) << list;
        if (Listed(list, "Mineralstoffe")) {
          EXPECT_NE(step, -1) << "a deletion that went through left the group listed";
          EXPECT_EQ(ReadAll(env.MineralFile()), mineralBytes) << "listed without its nutrients";
        } else if (step == -1) {
          EXPECT_FALSE(EntryExists(env.MineralFile()));
        }
        // The next start: every listed group opens with its own nutrients, nothing said.
        env.messages.shown.clear();
        NutrientTable again;
        ASSERT_TRUE(again.LoadNutrientTable());
        for (const FILTGRP& g : again.Groups()) EXPECT_TRUE(again.LoadFilterFields(g.id)) << g.name;
        for (const auto& m : env.messages.shown) ADD_FAILURE() << "message: " << m.text;
      });
}

// A list that cannot be written keeps the group, in the window and on the disk, with its file.
TEST(FilterGroups, ADeletionWhoseListIsNotWrittenKeepsTheGroupAndItsFile) {
  FixtureGroups env;
  const std::string list = env.List(), mineral = ReadAll(env.MineralFile());
  // The new list's own sync fails: it never takes the old one's place.
  test::SetSyncFault([](std::string_view path) { return path.find("$$$") != path.npos; });
  EXPECT_FALSE(env.table.DeleteFilterGroup("Mineralstoffe"));
  test::SetSyncFault({});
  EXPECT_TRUE(
      test::ShownFailure(env.messages, 384, env.DataFolder() + "FiltGrps.bls", test::kIoError));
  ASSERT_EQ(env.table.Groups().size(), 2u);
  EXPECT_EQ(env.table.Groups()[0].name, "Mineralstoffe");
  EXPECT_EQ(env.List(), list);
  EXPECT_EQ(ReadAll(env.MineralFile()), mineral);
}

// "Obst#Gemüse" would come back as "Obst" with id 0 and the day-values flag: no way into the
// list gives a name its lines cannot hold, and what was refused leaves both files as they were.
TEST(FilterGroups, ANameTheListCannotHoldNeverReachesIt) {
  FixtureGroups env;
  const std::string list = env.List();
  const size_t groups = env.table.Groups().size();
  for (const std::string name : {"Obst#Gem\xFCse", "Obst\tGem\xFCse", "Obst\r\nGem\xFCse", "#"}) {
    SCOPED_TRACE(name);
    env.messages.shown.clear();
    EXPECT_EQ(AppendFilterGroup(env.table.Groups(), name), -1);
    EXPECT_EQ(env.table.Groups().size(), groups);
    ASSERT_EQ(env.messages.shown.size(), 1u);
    // Around the entry: the writer refuses the list rather than split a line.
    env.table.Groups().push_back({name, 99, false});
    env.messages.shown.clear();
    EXPECT_EQ(env.table.SaveFilterGroups(), name.find('\t') != std::string::npos);
    env.table.Groups().pop_back();
    if (name.find('\t') == std::string::npos) {
      ASSERT_EQ(env.messages.shown.size(), 1u);
      EXPECT_EQ(env.messages.shown[0].text.rfind(
                    FormatLangText(GetLangText(1182), {name, "FiltGrps.bls"}) + "\n", 0),
                0u)
          << env.messages.shown[0].text;
    }
    ASSERT_TRUE(env.table.SaveFilterGroups());
    EXPECT_EQ(env.List(), list);
  }
  // A name the file can hold is taken and reads back as it was.
  ASSERT_EQ(AppendFilterGroup(env.table.Groups(), "Obst & Gem\xFCse"), 2);
  ASSERT_TRUE(env.table.SaveFilterGroups());
  NutrientTable again;
  ASSERT_TRUE(again.ReadFilterGroupsFile(env.DataFolder() + "FiltGrps.bls"));
  ASSERT_EQ(again.Groups().size(), 3u);
  EXPECT_EQ(again.Groups()[2].name, "Obst & Gem\xFCse");
  EXPECT_EQ(again.Groups()[2].id, 8);
  EXPECT_FALSE(again.Groups()[2].forDayValues);
}

}  // namespace
}  // namespace tav

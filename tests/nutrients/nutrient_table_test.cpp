/*
 * Tests NutrientTable against the fixture and shipped data: parsing Fields.bls into nutrient
 * entries, reading the group list FiltGrps.bls (name#id#dayflag) and each group's Filt_<id>.bls
 * (code#position#visible), and building the browser and day-value views from them. FoodEnv copies
 * the data into a fresh folder, and passing false skips loading so a test can damage a file before
 * LoadNutrientTable. A missing, unreadable, cut, zero-padded or oversized file must show its
 * message and leave the table empty. The file-damage tests then check that SaveFilterFields
 * refuses and the group file on disk keeps its bytes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "food_env.h"
#include "nutrients/filter_group_edit.h"
#include "platform/paths.h"
#include "services/text_tools.h"
#include "support/read_faults.h"

namespace tav {
namespace {

using test::FoodEnv;
using test::ReadAll;
using test::WriteAll;

std::vector<std::string> Codes(const std::vector<ISTOFF>& table) {
  std::vector<std::string> codes;
  for (const ISTOFF& s : table) codes.push_back(s.code);
  return codes;
}

// The visible nutrients in display order, as every view walks them.
std::vector<std::string> Shown(NutrientTable& table, bool dayTable = false) {
  std::vector<std::string> shown;
  // GetStoffAtPos and GetDayStoffAtPos return false for a position with no visible nutrient. Only
  // positions below the count are walked, so a nutrient placed past the end is never listed.
  for (int pos = 0; pos < table.GetStoffCount(); ++pos) {
    ISTOFF s;
    const bool visible = dayTable ? table.GetDayStoffAtPos(pos, &s) : table.GetStoffAtPos(pos, &s);
    if (visible) shown.push_back(s.code);
  }
  return shown;
}

TEST(FieldsFile, ParsesTheFixtureLineByLine) {
  NutrientTable table;
  ASSERT_TRUE(table.ReadFieldsFile(test::FixtureTable() + "/DE/Fields.bls"));
  const auto& t = table.Stoffe();
  // The empty line and the line without a closing quote take no position.
  EXPECT_EQ(Codes(t), (std::vector<std::string>{"SBLS", "ST", "BEM", "ZW", "GCAL", "GJ", "ZE", "ZF",
                                                "MNA", "VC"}));
  // Positions follow the order of accepted lines. The first three fixture lines are text fields,
  // the rest numeric.
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].position, static_cast<int>(i));
    EXPECT_EQ(t[i].isText, i < 3) << i;
  }
  EXPECT_EQ(t[6].name, "Eiwei\xDF");  // Windows-1252 kept as it is
  EXPECT_STREQ(t[4].unit, "kcal/100g");
  EXPECT_EQ(t[4].kind, 'E');
  EXPECT_EQ(t[7].name, "Fett");  // doubled quotes and ";;" around the name are skipped
  EXPECT_STREQ(t[7].unit, "g/100g");
  EXPECT_STREQ(t[0].unit, "");
}

TEST(FieldsFile, LineShapes) {
  struct Case {
    std::string line;
    bool accepted;
    std::string code, name, unit;
    bool isText;
  };
  // A line needs a code, a ';' and at least two more characters. A code is cut to 7 characters and
  // a unit to 19. "myg" becomes the Windows-1252 micro sign, and a text line may carry a name
  // without a unit. A name with no closing quote is refused.
  const Case cases[] = {
      {"GCAL;NE;\"Energie\";\"kcal/100g\"", true, "GCAL", "Energie", "kcal/100g", false},
      // Micrograms as the food files spell them read as the sign people know.
      {"VD;NV;\"Vitamin D\";\"myg/100g\"", true, "VD", "Vitamin D", "\xB5g/100g", false},
      {"SBLS;CK \"Schl\xFCssel\"", true, "SBLS", "Schl\xFCssel", "", true},
      {"LONGCODE99;NX;\"N\";\"unit longer than nineteen chars\"", true, "LONGCOD", "N",
       "unit longer than ni", false},
      {"ZE;NH;\"Eiwei\xDF", false, "", "", "", false},
      {"no separator", false, "", "", "", false},
      {"", false, "", "", "", false},
      {"X;", false, "", "", "", false},
      {"X;C", false, "", "", "", false},
  };
  for (const Case& c : cases) {
    ISTOFF s;
    ASSERT_EQ(ParseFieldsLine(c.line, s), c.accepted) << c.line;
    if (!c.accepted) continue;
    EXPECT_EQ(std::string(s.code), c.code);
    EXPECT_EQ(s.name, c.name);
    EXPECT_EQ(std::string(s.unit), c.unit);
    EXPECT_EQ(s.isText, c.isText);
  }
}

TEST(NutrientTable, MissingFieldsFileShowsMessage382AndLeavesTheTableEmpty) {
  // The damaged table must also leave the filter entries and the day table empty, so not even the
  // all-nutrients entry stays.
  FoodEnv env(test::FixtureTable(), false);
  ASSERT_TRUE(RemoveFile(env.LangFolder() + "Fields.bls"));
  EXPECT_FALSE(env.table.LoadNutrientTable());
  EXPECT_EQ(env.table.GetStoffCount(), 0);
  EXPECT_TRUE(
      test::ShownFailure(env.messages, 382, env.LangFolder() + "Fields.bls", test::kNotThere));
  EXPECT_TRUE(env.table.FilterEntries().empty());
  EXPECT_TRUE(env.table.DayStoffe().empty());
}

TEST(NutrientTable, QueriesByCodeAndIndex) {
  FoodEnv env(test::FixtureTable());
  NutrientTable& t = env.table;
  ISTOFF s;
  EXPECT_TRUE(t.FindStoffByCode("GJ", &s));
  EXPECT_STREQ(s.unit, "kJ/100g");
  // Lookup by code is exact and StoffIndexOfCode gives -1 for a miss. GetStoffPtr sets the pointer
  // to null for an index at the count. IsTextStoff is false past the end (99).
  EXPECT_FALSE(t.FindStoffByCode("gj", &s));  // case counts
  EXPECT_EQ(t.StoffIndexOfCode("MNA"), 8);
  EXPECT_EQ(t.StoffIndexOfCode("NONE"), -1);
  ISTOFF* p = nullptr;
  t.GetStoffPtr(5, &p);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->code, "GJ");
  t.GetStoffPtr(t.GetStoffCount(), &p);
  EXPECT_EQ(p, nullptr);
  EXPECT_TRUE(t.IsTextStoff(0));
  EXPECT_FALSE(t.IsTextStoff(4));
  EXPECT_FALSE(t.IsTextStoff(99));
}

TEST(FilterGroups, ReadingRules) {
  struct Case {
    std::string file;
    std::vector<std::string> names;
    std::vector<long> ids;
    std::vector<bool> dayFlags;
  };
  // With no day flag in the file, the first group takes it, and a flag of 5 counts as set. An
  // empty line yields a group with an empty name and id 0, while a line with no '#' is skipped.
  // "42abc" reads as 42, and a missing flag field reads as unset.
  const Case cases[] = {
      {"", {}, {}, {}},
      {"A#1#0\r\nB#2#0\r\n", {"A", "B"}, {1, 2}, {true, false}},  // first takes the flag
      {"A#1#0\r\nB#2#1\r\nC#3#5\r\n", {"A", "B", "C"}, {1, 2, 3}, {false, true, true}},
      {"\r\nno hash\r\nD#42abc#1\r\nE#7\r\n", {"", "D", "E"}, {0, 42, 7}, {false, true, false}},
  };
  for (const Case& c : cases) {
    FoodEnv env(test::FixtureTable(), false);
    WriteAll(env.DataFolder() + "FiltGrps.bls", c.file);
    env.table.LoadNutrientTable();
    const auto& g = env.table.Groups();
    ASSERT_EQ(g.size(), c.names.size()) << c.file;
    for (size_t i = 0; i < g.size(); ++i) {
      EXPECT_EQ(g[i].name, c.names[i]);
      EXPECT_EQ(g[i].id, c.ids[i]);
      EXPECT_EQ(g[i].forDayValues, c.dayFlags[i]) << c.file << " group " << i;
    }
    // The all-nutrients entry always stands first.
    ASSERT_EQ(env.table.FilterEntries().size(), g.size() + 1);
    EXPECT_EQ(env.table.FilterEntries()[0], GetLangText(380));
  }
}

TEST(FilterGroups, MissingGroupFileShowsMessage381AndGoesOn) {
  FoodEnv env(test::FixtureTable(), false);
  ASSERT_TRUE(RemoveFile(env.DataFolder() + "FiltGrps.bls"));
  // A missing group list is not fatal: the load still succeeds with all 10 nutrients, only without
  // groups.
  EXPECT_TRUE(env.table.LoadNutrientTable());
  EXPECT_TRUE(
      test::ShownFailure(env.messages, 381, env.DataFolder() + "FiltGrps.bls", test::kNotThere));
  EXPECT_TRUE(env.table.Groups().empty());
  EXPECT_EQ(env.table.GetStoffCount(), 10);
}

TEST(FilterGroups, ListsAreSortedWithoutRegardToCaseOrAccents) {
  FoodEnv env(test::FixtureTable(), false);
  WriteAll(env.DataFolder() + "FiltGrps.bls",
           "zink#1#1\r\n\xC4pfel#2#0\r\nBasis#3#0\r\napfel#4#0\r\n");
  env.table.LoadNutrientTable();
  // Ä and A sort together, so "apfel" and "\xC4pfel" stand ahead of "Basis" even though the file
  // listed "\xC4pfel" first. The all-nutrients entry stays in front.
  EXPECT_EQ(env.table.FilterEntries(),
            (std::vector<std::string>{GetLangText(380), "apfel", "\xC4pfel", "Basis", "zink"}));
}

TEST(FilterFields, PrepareFilterShowsTheChosenGroupInItsOrder) {
  FoodEnv env(test::FixtureTable());
  NutrientTable& t = env.table;
  const auto& entries = t.FilterEntries();
  // Selects a group by its place in the sorted entries, which is the index SetChosenFilter takes.
  const auto pick = [&](const std::string& name) {
    t.SetChosenFilter(
        static_cast<int>(std::find(entries.begin(), entries.end(), name) - entries.begin()));
  };
  pick("Energie und Hauptn\xE4hrstoffe");
  t.PrepareFilter(false);
  // The energy group shows its own order, and position 1 holds GJ, whose table index is 5.
  EXPECT_EQ(Shown(t), (std::vector<std::string>{"GCAL", "GJ", "ZE", "ZF", "ZW"}));
  ISTOFF s;
  ASSERT_TRUE(t.GetStoffAtPos(1, &s));
  EXPECT_EQ(s.index, 5);  // the value is taken by table index
  EXPECT_FALSE(t.GetStoffAtPos(99, &s));

  // The all-nutrients entry: false keeps the view, true shows every nutrient in table order.
  t.SetChosenFilter(0);
  t.PrepareFilter(false);
  EXPECT_EQ(Shown(t), (std::vector<std::string>{"GCAL", "GJ", "ZE", "ZF", "ZW"}));
  t.PrepareFilter(true);
  EXPECT_EQ(Shown(t), Codes(t.Stoffe()));

  pick("Mineralstoffe");
  t.PrepareFilter(false);
  EXPECT_EQ(Shown(t), std::vector<std::string>{"MNA"});
}

// The day table is built from the group flagged for day values, the energy group in the fixture.
// Building it changes neither the browser's chosen entry nor the browser view.
TEST(FilterFields, DayValueTableUsesTheDayGroupAndKeepsTheBrowserChoice) {
  FoodEnv env(test::FixtureTable());
  NutrientTable& t = env.table;
  EXPECT_EQ(Shown(t, true), (std::vector<std::string>{"GCAL", "GJ", "ZE", "ZF", "ZW"}));
  t.SetChosenFilter(2);  // "Mineralstoffe"
  t.BuildDayStoffTable();
  EXPECT_EQ(t.ChosenFilter(), 2);
  EXPECT_EQ(Shown(t), std::vector<std::string>{"MNA"});
  EXPECT_EQ(Shown(t, true), (std::vector<std::string>{"GCAL", "GJ", "ZE", "ZF", "ZW"}));
}

TEST(FilterFields, ACodeThatNoLongerMatchesStopsWithMessage387) {
  FoodEnv env(test::FixtureTable());
  NutrientTable& t = env.table;
  t.PrepareFilter(true);
  WriteAll(env.DataFolder() + "Filt_9.bls",
           ReadAll(test::Fixture("filter_file_code_mismatch.bls")));
  // Loading stops at the first code that differs from the table and shows 387, without resetting.
  // The lines read before the mismatch stay applied, and every later nutrient keeps the state set
  // by PrepareFilter(true).
  EXPECT_FALSE(t.LoadFilterFields(9));
  EXPECT_TRUE(test::ShownText(env.messages, 387));
  const auto& s = t.Stoffe();
  EXPECT_FALSE(s[0].visible);  // read before the mismatch
  EXPECT_EQ(s[1].position, 1);
  EXPECT_TRUE(s[1].visible);
  for (size_t i = 2; i < s.size(); ++i) {  // kept from before
    EXPECT_TRUE(s[i].visible);
    EXPECT_EQ(s[i].position, static_cast<int>(i));
  }
}

TEST(FilterFields, AFileLongerThanTheTableIsReadSafely) {
  FoodEnv env(test::FixtureTable());
  NutrientTable& t = env.table;
  // This fixture file has more lines than the table; the extra ones are ignored and its lines
  // place the table in reverse order.
  WriteAll(env.DataFolder() + "Filt_9.bls",
           ReadAll(test::Fixture("filter_file_longer_than_table.bls")));
  EXPECT_TRUE(t.LoadFilterFields(9));
  EXPECT_TRUE(env.messages.shown.empty());
  EXPECT_EQ(t.GetStoffCount(), 10);
  std::vector<std::string> shown = Shown(t);
  std::vector<std::string> reversed = Codes(t.Stoffe());
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(shown, reversed);
  // A position past the table's end: that nutrient is simply never shown.
  WriteAll(env.DataFolder() + "Filt_9.bls", "SBLS#0#1\r\nST#250#1\r\nBEM#-3#1\r\n");
  EXPECT_TRUE(t.LoadFilterFields(9));
  shown = Shown(t);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "ST"), 0);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "BEM"), 0);
  EXPECT_EQ(shown.front(), "SBLS");
}

TEST(FilterFields, MissingFileShowsMessage386AndResets) {
  FoodEnv env(test::FixtureTable());
  NutrientTable& t = env.table;
  t.PrepareFilter(true);
  // A missing group file shows 386 and resets the view, leaving no nutrient visible and each
  // position back at its table index. An id of -1 is refused before any file is opened.
  EXPECT_FALSE(t.LoadFilterFields(55));
  EXPECT_TRUE(
      test::ShownFailure(env.messages, 386, env.DataFolder() + "Filt_55.bls", test::kNotThere));
  EXPECT_TRUE(Shown(t).empty());
  EXPECT_EQ(t.Stoffe()[3].position, 3);
  env.messages.shown.clear();
  EXPECT_FALSE(t.LoadFilterFields(-1));  // reads nothing, says nothing
  EXPECT_TRUE(env.messages.shown.empty());
}

TEST(FilterFields, SavingWritesBothFilesInTheirFormat) {
  FoodEnv env(test::FixtureTable());
  NutrientTable& t = env.table;
  // Only a current group makes SaveFilterFields write anything, so the first call writes nothing.
  EXPECT_FALSE(t.SaveFilterFields());  // no current group: nothing written
  t.Groups().push_back({"Neu", 12, false});
  // currentGroup indexes Groups() in file order: Mineralstoffe, Energie, then the new "Neu" with
  // id 12. Its file is therefore Filt_12.bls.
  t.currentGroup = 2;
  t.ResetFilterFields();
  t.Stoffe()[8].visible = true;
  t.Stoffe()[8].position = 0;
  t.Stoffe()[0].position = 8;
  ASSERT_TRUE(t.SaveFilterFields());
  // One line per nutrient in table order as code#position#visible, so MNA reads "#0#1" and SBLS
  // moves to position 8.
  EXPECT_EQ(ReadAll(env.DataFolder() + "Filt_12.bls"),
            "SBLS#8#0\r\nST#1#0\r\nBEM#2#0\r\nZW#3#0\r\nGCAL#4#0\r\nGJ#5#0\r\nZE#6#0\r\nZF#7#0\r\n"
            "MNA#0#1\r\nVC#9#0\r\n");
  ASSERT_TRUE(t.SaveFilterGroups());
  EXPECT_EQ(ReadAll(env.DataFolder() + "FiltGrps.bls"),
            "Mineralstoffe#7#0\r\nEnergie und Hauptn\xE4hrstoffe#3#1\r\nNeu#12#0\r\n");
  // Read back, the group shows what was saved.
  t.FillFilterGroupCombos();
  // "Neu" sorts after the other two groups, so it is the last entry. PrepareFilter(false) reads
  // back Filt_12.bls and shows only MNA.
  t.SetChosenFilter(static_cast<int>(t.FilterEntries().size()) - 1);
  ASSERT_EQ(t.ChosenFilterText(), "Neu");
  t.PrepareFilter(false);
  EXPECT_EQ(Shown(t), std::vector<std::string>{"MNA"});
}

TEST(FilterFields, UnwritableGroupFileShowsMessage384AndKeepsTheGroups) {
  FoodEnv env(test::FixtureTable());
  ASSERT_TRUE(RemoveFile(env.DataFolder() + "FiltGrps.bls"));
  ASSERT_TRUE(
      MakeDirs(env.DataFolder() + "FiltGrps.bls/"));  // a folder in its place cannot be replaced
  EXPECT_FALSE(env.table.SaveFilterGroups());
  EXPECT_TRUE(
      test::ShownFailure(env.messages, 384, env.DataFolder() + "FiltGrps.bls", test::kFolderThere));
  EXPECT_EQ(env.table.Groups().size(), 2u);
}

// A table cut by a read error would shift every nutrient of a group's file written after it:
// the load says so at once and no group file is written from it.
TEST(NutrientTable, AReadErrorInTheFieldsFileWritesNoGroupFile) {
  // n counts the Fields.bls read the fault breaks. The loop ends at the first n past the last
  // read, when the fault is no longer hit.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    FoodEnv env(test::FixtureTable(), false);
    const std::string group = env.DataFolder() + "Filt_7.bls";
    const std::string before = ReadAll(group);
    bool hit = false;
    {
      test::NthReadFault fault(
          n, [](const std::string& path) { return path.ends_with("/Fields.bls"); });
      const bool loaded = env.table.LoadNutrientTable();
      // hit is taken inside the block while the fault object still exists.
      hit = fault.Hit();
      EXPECT_EQ(loaded, !hit);
    }
    if (!hit) break;
    EXPECT_TRUE(
        test::ShownFailure(env.messages, 382, env.LangFolder() + "Fields.bls", test::kIoError));
    EXPECT_EQ(env.table.GetStoffCount(), 0);
    // Index 0 is Mineralstoffe, id 7, so a save would target the very file compared below.
    env.table.currentGroup = 0;
    EXPECT_FALSE(env.table.SaveFilterFields());
    EXPECT_EQ(ReadAll(group), before);
  }
}

// A Fields.bls cut inside a line (a copy cut short) or whose end is NUL bytes (a lost machine)
// is no whole table: the nutrients after the cut would be missing from every group file written
// from it. The table stays empty (1261 or 1264, then 382), and no group file is written.
TEST(NutrientTable, AFieldsFileCutShortOrZeroedWritesNoGroupFile) {
  for (const bool zeroed : {false, true}) {
    SCOPED_TRACE(zeroed ? "zeroed end" : "cut inside a line");
    FoodEnv env(test::FixtureTable(), false);
    const std::string fields = env.LangFolder() + "Fields.bls";
    const std::string sound = ReadAll(fields);
    // The cut falls 6 bytes into the line after the first newline past a third of the file. The
    // zeroed variant pads with NULs up to the next 4096-byte boundary; a cut at 200 adds 3896
    // NULs, and a cut already on a boundary adds a full 4096.
    const size_t cut = sound.find('\n', sound.size() / 3) + 6;
    WriteAll(fields, zeroed ? sound.substr(0, cut) + std::string(4096 - cut % 4096, '\0')
                            : sound.substr(0, cut));
    const std::string group = env.DataFolder() + "Filt_7.bls";
    const std::string before = ReadAll(group);
    EXPECT_FALSE(env.table.LoadNutrientTable());
    EXPECT_EQ(env.table.GetStoffCount(), 0);
    ASSERT_EQ(env.messages.shown.size(), 2u);
    // The damage box comes first with the file path (1264 for the zeroed end, 1261 for the cut),
    // and then 382.
    EXPECT_EQ(env.messages.shown[0].text,
              FormatLangText(GetLangText(zeroed ? 1264 : 1261), {fields}));
    EXPECT_EQ(env.messages.shown[1].text, GetLangText(382));
    env.table.currentGroup = 0;
    EXPECT_FALSE(env.table.SaveFilterFields());
    EXPECT_EQ(ReadAll(group), before);
  }
}

// A nutrient table of megabytes is no table (every view walks it position by position): it is
// refused at once with 1079, said once however often the table is loaded, and 382.
TEST(NutrientTable, AFieldsFileFarLargerThanAnyIsRefused) {
  FoodEnv env(test::FixtureTable(), false);
  const std::string fields = env.LangFolder() + "Fields.bls";
  // truncate grows the file to 3 MiB (3 << 20 = 3145728 bytes), which adds NUL bytes after the
  // real lines.
  ASSERT_EQ(truncate(fields.c_str(), 3LL << 20), 0);
  EXPECT_FALSE(env.table.LoadNutrientTable());
  EXPECT_EQ(env.table.GetStoffCount(), 0);
  ASSERT_EQ(env.messages.shown.size(), 2u);
  EXPECT_EQ(env.messages.shown[0].text, FormatLangText(GetLangText(1079), {fields, "3", "2"}));
  EXPECT_EQ(env.messages.shown[1].text, GetLangText(382));
  // The second load repeats only 382, so 1079 appears once in all.
  EXPECT_FALSE(env.table.LoadNutrientTable());
  ASSERT_EQ(env.messages.shown.size(), 3u);
  EXPECT_EQ(env.messages.shown[2].text, GetLangText(382));
  env.table.currentGroup = 0;
  const std::string group = env.DataFolder() + "Filt_7.bls";
  const std::string before = ReadAll(group);
  EXPECT_FALSE(env.table.SaveFilterFields());
  EXPECT_EQ(ReadAll(group), before);
}

// A group list that could not be read still has its groups' files on disk: a new group never
// takes the id of one of them.
TEST(FilterGroups, ANewGroupNeverTakesTheFileOfAGroupNotRead) {
  FoodEnv env(test::FixtureTable(), false);
  const std::string mineral = env.DataFolder() + "Filt_7.bls";
  const std::string before = ReadAll(mineral);
  ASSERT_FALSE(before.empty());
  {
    // The first read of FiltGrps.bls fails, so no group is known although Filt_3.bls and
    // Filt_7.bls exist.
    test::NthReadFault fault(
        1, [](const std::string& path) { return path.ends_with("/FiltGrps.bls"); });
    env.table.LoadNutrientTable();
  }
  EXPECT_TRUE(env.table.Groups().empty());
  EXPECT_TRUE(
      test::ShownFailure(env.messages, 381, env.DataFolder() + "FiltGrps.bls", test::kIoError));
  // The first free id past every group file there is.
  for (int i = 0; i < 8; ++i) AppendFilterGroup(env.table.Groups(), "Neu " + std::to_string(i));
  for (const FILTGRP& g : env.table.Groups()) {
    EXPECT_NE(g.id, 3) << g.name;
    EXPECT_NE(g.id, 7) << g.name;
  }
  // Saving the seventh new group's file must leave Filt_7.bls unchanged.
  env.table.currentGroup = 6;  // the seventh new group
  env.table.ResetFilterFields();
  ASSERT_TRUE(env.table.SaveFilterFields());
  EXPECT_EQ(ReadAll(mineral), before);
}

TEST(ShippedTable, NutrientTableAndFilterGroupsAreConsistent) {
  // The shipped data must be a consistent table: at least 40 nutrients, fixed codes at 0, 4 and 5,
  // and each code unique.
  FoodEnv env(test::ShippedTable());
  NutrientTable& t = env.table;
  ASSERT_GE(t.GetStoffCount(), 40);
  EXPECT_STREQ(t.Stoffe()[0].code, "SBLS");
  EXPECT_STREQ(t.Stoffe()[4].code, "GCAL");
  EXPECT_STREQ(t.Stoffe()[5].code, "GJ");
  std::set<std::string> codes;
  for (const ISTOFF& s : t.Stoffe()) EXPECT_TRUE(codes.insert(s.code).second) << s.code;
  ASSERT_FALSE(t.Groups().empty());
  for (const FILTGRP& g : t.Groups()) {
    ASSERT_TRUE(t.LoadFilterFields(g.id)) << g.name;
    std::set<int> positions;
    for (const ISTOFF& s : t.Stoffe()) positions.insert(s.position);
    // A set the size of the table whose highest member is count-1 proves each group file gives
    // every position from 0 up exactly once.
    EXPECT_EQ(positions.size(), t.Stoffe().size()) << g.name;  // each position once
    EXPECT_EQ(*positions.rbegin(), t.GetStoffCount() - 1);
  }
  EXPECT_TRUE(env.messages.shown.empty());
  // The English names come from the English language folder.
  NutrientTable en;
  ASSERT_TRUE(en.ReadFieldsFile(test::ShippedTable() + "/EN/Fields.bls"));
  ASSERT_EQ(en.GetStoffCount(), t.GetStoffCount());
  EXPECT_EQ(en.Stoffe()[7].name, "Protein");
}

}  // namespace
}  // namespace tav

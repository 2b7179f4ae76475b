#pragma once
// Stores the robustness tests open as the program does, each between its read and its save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kitchen/lexicon/lexicon_files.h"
#include "kitchen/weekplan/week_plan.h"
#include "nutrients/nutrient_table.h"
#include "support/test_env.h"

namespace tav::test {

// The nutrient table of a small Fields.bls, as the filter files and bsl.snc name its codes.
inline std::shared_ptr<NutrientTable> SmallNutrientTable(TestEnv& env) {
  const std::string fields = env.DataFolder() + "DE/Fields.bls";
  WriteAll(fields,
           "ZE;NE;\"Eiwei\xDF\";\"g/100g\"\r\nGCAL;NE;\"Energie (Kilokalorien)\";\"kcal/100g\"\r\n"
           "MNA;NE;\"Natrium\";\"mg/100g\"\r\nMCA;NE;\"Calcium\";\"mg/100g\"\r\n");
  auto table = std::make_shared<NutrientTable>();
  EXPECT_TRUE(table->ReadFieldsFile(fields));
  return table;
}

// The lexicon's chapter list as its window holds it: the files of one language folder, the
// guard of the read, the chapters read.
struct LexiconChaptersSession {
  explicit LexiconChaptersSession(const std::string& languageFolder) : files(languageFolder) {}
  int Load() {
    files.LoadLexiconChapters(chapters, &guard);
    return static_cast<int>(chapters.size());
  }
  // A chapter added as the window adds one, and the list saved.
  [[nodiscard]] bool AddAndSave() {
    chapters.push_back({"Saucen", 4});
    return files.SaveLexiconChapters(chapters, &guard);
  }

  LexiconFiles files;
  StoreFileGuard guard;
  std::vector<LEXBOOKS> chapters;
};

// The week plan of the week from `monday` as the planner holds it; a shopping trip is added on
// its Wednesday.
struct WeekPlanSession {
  explicit WeekPlanSession(int monday) { plan.weekStart = monday; }
  int Load() {
    (void)plan.LoadWeekPlan();
    return static_cast<int>(plan.entries.size());
  }
  [[nodiscard]] bool AddAndSave() {
    WPLAN e;
    e.text = "Einkaufen";
    e.day = plan.weekStart + 2;
    plan.entries.push_back(e);
    return plan.SaveWeekPlan();
  }

  WeekPlan plan;
};

}  // namespace tav::test

// The shipped language files against the program: every message number the code asks for is
// present and worded in both languages, and both files have the same numbering.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <vector>

#include "platform/text_file.h"
#include "services/lang_table.h"
#include "support/test_env.h"

namespace tav {
namespace {

LangTable LoadShipped(const std::string& lang) {
  LangTable t;
  EXPECT_TRUE(t.Load(std::string(TAVOLIN_SHIPPED_DATA) + "/Data/" + lang + "/GUI.klf")) << lang;
  return t;
}

// Numbers passed as literals to GetLangText, ShowError and the other text helpers.
std::set<int> NumbersUsedBySources() {
  std::set<int> used;
  const std::regex call(R"((GetLangText|ShowError|LangText|LangMessage)\s*\(\s*(\d+)\s*[,)])");
  for (const auto& e :
       std::filesystem::recursive_directory_iterator(std::string(TAVOLIN_SOURCE_DIR) + "/src")) {
    const auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string text = test::ReadAll(e.path().string());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call);
         it != std::sregex_iterator(); ++it)
      used.insert(std::stoi((*it)[2].str()));
  }
  return used;
}

TEST(LanguageFiles, BothLanguagesHaveTheSameMessages) {
  const LangTable de = LoadShipped("DE"), en = LoadShipped("EN");
  EXPECT_GE(de.MessageCount(), 762u);
  EXPECT_EQ(de.MessageCount(), en.MessageCount());
  for (size_t n = 0; n < de.MessageCount(); ++n)
    EXPECT_EQ(de.GetLangText(static_cast<int>(n)).empty(),
              en.GetLangText(static_cast<int>(n)).empty())
        << "message " << n;
}

// The files as shipped, byte for byte: every line ends in CR LF, and the number column of each
// message line is its position after the "~" line, which is what the program reads it by.
TEST(LanguageFiles, EveryLineEndsInCrLfAndCarriesItsOwnNumber) {
  for (const char* lang : {"DE", "EN"}) {
    SCOPED_TRACE(lang);
    const std::string bytes =
        test::ReadAll(std::string(TAVOLIN_SHIPPED_DATA) + "/Data/" + lang + "/GUI.klf");
    ASSERT_FALSE(bytes.empty());
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
      const size_t end = bytes.find('\n', at);
      ASSERT_NE(end, std::string::npos) << "last line without its end";
      ASSERT_GT(end, at) << "a bare line feed at byte " << end;
      ASSERT_EQ(bytes[end - 1], '\r') << "a bare line feed at byte " << end;
      lines.push_back(bytes.substr(at, end - 1 - at));
      at = end + 1;
    }
    size_t first = 0;
    while (first < lines.size() && (lines[first].empty() || lines[first][0] != '~')) ++first;
    ASSERT_LT(first, lines.size()) << "no ~ line";
    for (size_t i = first + 1; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (line.size() < 7 || line[0] != '0') continue;
      EXPECT_EQ(line.substr(0, 7), std::string(7 - std::to_string(i - first - 1).size(), '0') +
                                       std::to_string(i - first - 1))
          << "line " << i + 1;
    }
  }
}

TEST(LanguageFiles, EveryNumberTheCodeAsksForIsWorded) {
  const LangTable de = LoadShipped("DE"), en = LoadShipped("EN");
  const std::set<int> used = NumbersUsedBySources();
  ASSERT_FALSE(used.empty());
  for (int n : used) {
    EXPECT_FALSE(de.GetLangText(n).empty()) << "DE message " << n;
    EXPECT_NE(de.GetLangText(n), "{" + std::to_string(n) + "}") << "DE message " << n;
    EXPECT_FALSE(en.GetLangText(n).empty()) << "EN message " << n;
    EXPECT_NE(en.GetLangText(n), "{" + std::to_string(n) + "}") << "EN message " << n;
  }
}

TEST(LanguageFiles, MonthNamesAreTheTwelveMonths) {
  const LangTable de = LoadShipped("DE");
  EXPECT_EQ(de.GetLangText(236), "Januar");
  EXPECT_EQ(de.GetLangText(247), "Dezember");
  EXPECT_EQ(de.GetLangText(15), "Fehler");
}

}  // namespace
}  // namespace tav

// Every help page a window opens is shipped in German and English and reaches the data root of a
// new installation. The page names are collected from the windows' sources, as the program asks
// for them, and looked up in the one table that turns them into file names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/paths.h"
#include "services/help_pages.h"
#include "support/test_env.h"

namespace tav {
namespace {

using test::ReadAll;
using test::TempDir;

std::string SourceText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file of every page the sources ask for, by the enum names of services/help_pages.h.
std::map<std::string, std::string> PagesAskedFor() {
  const std::string src = std::string(TAVOLIN_SOURCE_DIR) + "/src";
  const std::string header = SourceText(src + "/services/help_pages.h");
  std::vector<std::string> names;
  const std::string body = header.substr(header.find("enum class HelpPage {"));
  const std::regex enumerator(R"(\n  (\w+),)");
  for (auto it = std::sregex_iterator(body.begin(), body.begin() + body.find("};"), enumerator);
       it != std::sregex_iterator(); ++it)
    names.push_back((*it)[1]);
  EXPECT_EQ(names.size(), kHelpPageFiles.size());

  std::map<std::string, std::string> asked;
  const std::regex use(R"(HelpPage::(\w+))");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string text = SourceText(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), use);
         it != std::sregex_iterator(); ++it) {
      const auto at = std::find(names.begin(), names.end(), (*it)[1].str());
      if (at == names.end()) {
        ADD_FAILURE() << entry.path() << " asks for " << (*it)[0] << ", which the table lacks";
        continue;
      }
      asked[*at] = kHelpPageFiles[at - names.begin()];
    }
  }
  return asked;
}

const char* const kLanguages[] = {"DE", "EN"};

TEST(HelpPages, EveryPageAWindowAsksForIsShippedInBothLanguages) {
  const auto asked = PagesAskedFor();
  // Every page of the table is one a window opens, and the windows open many.
  EXPECT_EQ(asked.size(), kHelpPageFiles.size());
  std::set<std::string> files;
  for (const auto& [name, file] : asked) {
    EXPECT_TRUE(files.insert(file).second) << file << " named twice";
    for (const char* lang : kLanguages) {
      const std::string path =
          std::string(TAVOLIN_SHIPPED_DATA) + "/Data/" + lang + "/Help/" + file;
      const std::string page = ReadAll(path);
      ASSERT_FALSE(page.empty()) << path << " (HelpPage::" << name << ") is missing";
      // A page of its language, read as UTF-8, with a title the browser shows.
      const std::string langAttr = std::string("<html lang=\"") + (lang[0] == 'D' ? "de" : "en");
      EXPECT_NE(page.find(langAttr), std::string::npos) << path;
      EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos) << path;
      EXPECT_TRUE(std::regex_search(page, std::regex("<title>[^<]+</title>"))) << path;
      EXPECT_NE(page.find("</html>"), std::string::npos) << path << " is cut short";
    }
  }
}

TEST(HelpPages, ANewDataRootHoldsEveryPageInBothLanguages) {
  TempDir dir;
  const std::string root = dir.Path() + "Tavolin";
  test::CommandOutput("TAVOLIN_DATA_ROOT='" + root + "' TAVOLIN_CONFIG_DIR='" + dir.Path() +
                      "config' '" + std::string(TAVOLIN_SOURCE_DIR) + "/scripts/install-data'");
  for (const char* file : kHelpPageFiles)
    for (const char* lang : kLanguages) {
      const std::string tail = std::string("/Data/") + lang + "/Help/" + file;
      EXPECT_TRUE(FileExists(root + tail)) << tail;
      EXPECT_EQ(ReadAll(root + tail), ReadAll(std::string(TAVOLIN_SHIPPED_DATA) + tail)) << tail;
    }
}

}  // namespace
}  // namespace tav

// Names the rule refuses (platform/names.h), given to every way the core takes a name that
// becomes a file or folder name or a field of a separated line: each is refused with the rule's
// reason, and not a byte of the data root changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "diary/diary_env.h"
#include "diary/person_store.h"
#include "kitchen/shopping/dealers.h"
#include "nutrients/filter_group_edit.h"
#include "platform/charset.h"
#include "platform/paths.h"
#include "services/file_functions.h"
#include "services/name_check.h"
#include "services/text_tools.h"
#include "support/name_tripwire.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Every file of the data root with its bytes, every folder with a mark.
std::map<std::string, std::string> Disk(const std::string& root) {
  std::map<std::string, std::string> disk;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = e.path().string().substr(root.size());
    disk[rel] = e.is_directory() ? std::string("<folder>") : test::ReadAll(e.path().string());
  }
  return disk;
}

// The name as a trace can show it: control characters as \xNN.
std::string Printable(const std::string& name) {
  std::string out;
  for (const unsigned char c : name) {
    if (c >= 0x20 && c != 0x7F) {
      out += static_cast<char>(c);
      continue;
    }
    const char* hex = "0123456789ABCDEF";
    out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
  }
  return out;
}

struct BadName {
  BadName(std::string n, int r, std::string s = std::string())
      : name(std::move(n)), reason(r), sign(std::move(s)) {}
  std::string name;
  int reason;        // the message of the rule's reason
  std::string sign;  // a control character as the reason names it
};

// What no name may hold anywhere: each control character a paste or a file brings.
std::vector<BadName> Controls() {
  return {{"Tab\tName", 1181, "\\t"},
          {"Zeile\nNeu", 1181, "\\n"},
          {"Wagen\rR\xFC"
           "ck",
           1181, "\\r"},
          {"Windows\r\nZeile", 1181, "\\r"},
          {"Esc\x1B"
           "ape",
           1181, "\\x1B"},
          {"Del\x7F", 1181, "\\x7F"},
          {"L\xFC"
           "cke\x81",
           1181, "\\x81"},
          {std::string("Nul\0Byte", 8), 1181, "\\0"}};
}

// A world of a book "Test", the food table with its filter groups, a diary with Anna.
struct World : test::DiaryEnv {
  World() {
    WritePersons({"Anna"});
    Start();
    EXPECT_TRUE(MakeDirs(Root() + "Import/"));
  }
};

struct Entry {
  const char* what;
  // Gives the name as the program does (the store's save included); true when it was taken.
  std::function<bool(World&, const std::string&)> give;
  std::vector<BadName> refused;       // besides the control characters
  std::vector<std::string> accepted;  // what the rule of this place lets through
};

std::string Long(size_t bytes) {
  return std::string(bytes, 'x');
}

std::vector<Entry> Entries() {
  const size_t nameMax = LongestNameIn(fs::temp_directory_path().string());
  const std::vector<BadName> fileNames = {
      {"a/b", 764}, {"a\\b", 764}, {".", 1180}, {"..", 1180}, {"../Nachbar", 764}};
  std::vector<BadName> book = fileNames;
  book.insert(book.end(), {{"Buch\xA7"
                            "2",
                            764},
                           {Long(nameMax - 20), 1103}});
  std::vector<BadName> person = fileNames;
  person.insert(
      person.end(),
      {{"C:x", 764}, {Long(nameMax + 1), 1103}, {std::string(nameMax / 2 + 1, '\xFC'), 1103}});
  const auto form = [](const std::string& name) {
    PersonForm f;
    f.name = name;
    f.birthDate = "1.1.1980";
    f.height = "170";
    f.weight = "70";
    return f;
  };
  return {
      {"CreateKBook",
       [](World& w, const std::string& name) {
         KBOOK b;
         b.name = name;
         return w.books.CreateKBook(b);
       },
       book,
       {"Obst#Gem\xFC"
        "se",
        "Hof|laden"}},
      {"RenameKBookFiles",
       [](World& w, const std::string& name) { return w.books.RenameKBookFiles("Test", name); },
       book,
       {"Rezepte: Omas"}},
      {"StorePersonForm, a new person",
       [form](World& w, const std::string& name) {
         ENPERSON p;
         PersonEditState state{&p, true, ""};
         PersonField focus = PersonField::None;
         return StorePersonForm(*w.diary, state, form(name), focus) == 0;
       },
       person,
       {"Obst#Gem\xFC"
        "se",
        Long(nameMax - 1)}},
      {"StorePersonForm, a rename",
       [form](World& w, const std::string& name) {
         ENPERSON* anna = nullptr;
         if (!w.diary->FindPerson("Anna", &anna)) return true;  // renamed already
         PersonEditState state{anna, false, "Anna"};
         PersonField focus = PersonField::None;
         return StorePersonForm(*w.diary, state, form(name), focus) == 0;
       },
       person,
       {"Hof|laden"}},
      {"TENApplogMod::AddPerson",
       [](World& w, const std::string& name) {
         ENPERSON p;
         p.name = name;
         return w.diary->AddPerson(p) && w.diary->WriteUsers();
       },
       person,
       {"Hof|laden"}},
      {"AppendFilterGroup",
       [](World& w, const std::string& name) {
         return AppendFilterGroup(w.table.Groups(), name) >= 0 && w.table.SaveFilterGroups();
       },
       {{"Obst#Gem\xFC"
         "se",
         764},
        {"#", 764}},
       {"a/b", "Hof|laden", ".."}},
      {"DealerTable::AddHaendler",
       [](World&, const std::string& name) {
         DealerTable t;
         t.ReadHaendler();
         return t.AddHaendler(name) && t.SaveHaendler();
       },
       {{"Hof|laden", 764}, {"|", 764}},
       {"Obst#Gem\xFC"
        "se",
        "a/b"}},
      {"TakeFileIntoFolder, an ingredient picture",
       [](World& w, const std::string& name) {
         // A file of that name chosen from another folder.
         const std::string from = w.Root() + "Import/";
         if (name.find('\0') != std::string::npos || name.find('/') != std::string::npos)
           return false;
         EXPECT_TRUE(MakeDirs(from));
         test::WriteAll(from + name, "JPEG");
         std::string taken;
         const bool ok =
             TakeFileIntoFolder(from + name, w.Root() + "Pics/Zutaten/", taken, "#", MegaBytes(1));
         EXPECT_TRUE(RemoveFile(from + name));
         return ok;
       },
       {{"Bild#1.jpg", 764}, {Long(nameMax - 4) + ".jpg", 1103}},
       {"Bild|1.jpg", "Omas Apfel.jpg"}},
  };
}

TEST(BadNames, EveryWayIntoTheCoreRefusesThemAndLeavesTheDisk) {
  const test::NameTripwire tripwire;
  for (const Entry& entry : Entries()) {
    SCOPED_TRACE(entry.what);
    World w;
    std::vector<BadName> names = Controls();
    names.insert(names.end(), entry.refused.begin(), entry.refused.end());
    for (const BadName& bad : names) {
      // The picture entry cannot make a file holding NUL.
      if (std::string(entry.what).find("picture") != std::string::npos &&
          bad.name.find('\0') != std::string::npos)
        continue;
      SCOPED_TRACE(Printable(bad.name));
      const std::map<std::string, std::string> before = Disk(w.Root());
      const size_t groups = w.table.Groups().size(), persons = w.diary->persons.size();
      w.messages.shown.clear();
      EXPECT_FALSE(entry.give(w, bad.name));
      EXPECT_EQ(w.messages.shown.size(), 1u);
      if (w.messages.shown.size() == 1) {
        const std::string& text = w.messages.shown[0].text;
        // The reason, with the sign or the length that is refused.
        const std::string reason =
            bad.reason == 764
                ? FormatLangText(GetLangText(764),
                                 {std::string(1, bad.name[bad.name.find_first_of("/\\#|\xA7:")])})
                : GetLangText(bad.reason);
        EXPECT_NE(text.find(reason), std::string::npos) << text;
        if (!bad.sign.empty()) {
          EXPECT_NE(text.find(FormatLangText(GetLangText(1302), {bad.sign})), std::string::npos)
              << text;
          // A name the message shows never brings its control characters into it.
          EXPECT_EQ(text.find(bad.name), std::string::npos) << text;
        }
        if (bad.reason == 1103) {
          EXPECT_NE(text.find(" " + std::to_string(Cp1252ToUtf8(bad.name).size()) + " "),
                    std::string::npos)
              << text;
        }
        for (const char c : text)
          EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << text;
      }
      EXPECT_EQ(Disk(w.Root()), before);
      EXPECT_EQ(w.table.Groups().size(), groups);
      EXPECT_EQ(w.diary->persons.size(), persons);
    }
    for (const std::string& good : entry.accepted) {
      SCOPED_TRACE(good);
      w.messages.shown.clear();
      EXPECT_TRUE(entry.give(w, good));
      for (const auto& m : w.messages.shown) ADD_FAILURE() << "message: " << m.text;
    }
  }
}

}  // namespace
}  // namespace tav

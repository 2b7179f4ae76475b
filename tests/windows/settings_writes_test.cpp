// A user action that stores many settings writes the user settings file once: one synced file
// instead of one per value, and a lost machine cannot leave some of the values.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "app/ui/main_window.h"
#include "app/ui/options_dialog.h"
#include "exchange/ui/export_dialog.h"
#include "maintenance/ui/backup_dialog.h"
#include "platform/qt/qt_text.h"
#include "platform/settings_store.h"
#include "services/options_store.h"
#include "support/test_seams.h"
#include "user_gestures.h"
#include "window_checks.h"
#include "windows/kitchen_program.h"

namespace tav {
namespace {

const char kBackupKey[] = "Software\\Brimo\\Tavolin\\Backup";
const char kExportKey[] = "Software\\Brimo\\Tavolin\\Export";

class SettingsWrites;

// A window action as a user does it in the running program; it runs its click in Counted.
struct WriteCase {
  const char* name;
  std::function<void(SettingsWrites&)> act;
};

class SettingsWrites : public test::KitchenProgram,
                       public ::testing::WithParamInterface<WriteCase> {
 public:
  void SetUp() override {
    KitchenProgram::SetUp();
    MakeBook(
        {test::Dish("Linsensuppe", 4, {test::Line("250", "g", "Linsen")}, "Kochen."),
         test::Dish("K\xE4sesp\xE4tzle", 2, {test::Line("400", "g", "Sp\xE4tzle")}, "Backen.")});
  }
  // How often `click` sent the user settings to their file.
  void Counted(const std::function<void()>& click) {
    const int before = env.userSettings.SaveCount();
    click();
    writes = env.userSettings.SaveCount() - before;
  }
  std::string Root() const { return env.Root(); }
  std::string Stored(const char* key, const char* name) const {
    return env.userSettings.Read(key, name, "<none>");
  }

  int writes = -1;
  using KitchenProgram::EndProgram;
  using KitchenProgram::Start;
  using KitchenProgram::WhileModal;
};

const WriteCase kCases[] = {
    {"OptionsWindowOK",
     [](SettingsWrites& t) {
       t.Start();
       EXPECT_TRUE(t.WhileModal(
           [&] {
             TParaDlg* d = ParaDlg;
             ASSERT_TRUE(d && d->isVisible());
             ASSERT_TRUE(test::TypeInto(d->AutornameEdt, toQ("Hanna M\xFCller")));
             ASSERT_TRUE(test::TypeInto(d->PersAnzEdt, QStringLiteral("6")));
             t.Counted([&] { EXPECT_TRUE(test::Click(d->OKBtn)); });
           },
           [] { MainFrm->OptionenClick(); }));
       EXPECT_EQ(t.Stored(kRegParam, OptionsStore::TextName(10)), "Hanna M\xFCller");
       EXPECT_EQ(t.Stored(kRegParam, OptionsStore::IntName(17)), "6");
       EXPECT_EQ(t.Stored(kRegParam, "AutoDelName0"), "Hausbuch");
     }},
    {"BackupStart",
     [](SettingsWrites& t) {
       t.Start();
       EXPECT_TRUE(t.WhileModal(
           [&] {
             TBackupDlg* d = BackupDlg;
             ASSERT_TRUE(d && d->isVisible());
             d->BPathEdt->setText(toQ(t.Root() + "Sicherungen"));
             ASSERT_TRUE(test::ClickBox(d->BCDBsChk));
             t.Counted([&] { EXPECT_TRUE(test::Click(d->BStartBtn)); });
           },
           [] { MainFrm->BackupMnuClick(); }));
       EXPECT_EQ(t.Stored(kBackupKey, "BackupPath"), t.Root() + "Sicherungen/");
       EXPECT_EQ(t.Stored(kBackupKey, "BKBookAll"), "1");
     }},
    {"ExportStart",
     [](SettingsWrites& t) {
       t.Start();
       TExportDlg* d = ExportDlg;
       ASSERT_TRUE(d);
       test::WhileShown(d, [&] {
         ASSERT_TRUE(test::Click(d->mRKFmtRdb));
         d->FileRdb->setChecked(true);
         test::SetFileChooser([&](std::string& name) {
           name = t.Root() + "Export/rezepte";
           return true;
         });
         t.Counted([&] { EXPECT_TRUE(test::Click(d->OKBtn)); });
       });
       EXPECT_EQ(t.Stored(kExportKey, "Format"), "1");
       EXPECT_EQ(t.Stored(kExportKey, "TileAnz"), "100");
     }},
    {"ProgramEnd",
     [](SettingsWrites& t) {
       t.Start();
       t.Counted([&] { t.EndProgram(); });
       EXPECT_NE(t.Stored(kRegParam, "WinW"), "<none>");
       EXPECT_NE(t.Stored(kRegParam, "WinI"), "<none>");
     }},
};

TEST_P(SettingsWrites, OneActionWritesTheFileOnce) {
  GetParam().act(*this);
  if (HasFatalFailure()) return;
  EXPECT_EQ(writes, 1);
}

INSTANTIATE_TEST_SUITE_P(Actions, SettingsWrites, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tav

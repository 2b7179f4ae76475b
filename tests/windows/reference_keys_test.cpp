// The reference windows (units, categories, ingredients) keep their keys and what the user
// typed. Each is given, as a user types it, a new row whose key another row has, a row without a
// name and a name with a letter Windows-1252 lacks: each is refused with its message before
// anything changes, OK writes the file as it was, and a new start reads it so.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/qt/qt_text.h"
#include "platform/text_file.h"
#include "recipedb/ui/category_dialog.h"
#include "recipedb/ui/category_input_dialog.h"
#include "recipedb/ui/ingredients_dialog.h"
#include "recipedb/ui/unit_input_dialog.h"
#include "recipedb/ui/units_dialog.h"
#include "services/text_tools.h"
#include "services/tools_module.h"
#include "services/ui/context_list_box.h"
#include "support/test_env.h"
#include "user_actions.h"
#include "user_gestures.h"
#include "window_checks.h"
#include "window_test_support.h"

namespace tav {
namespace {

using test::ReadAll;
using test::WriteAll;

// The three windows over small files of their own, each as the program makes it at start-up.
class ReferenceKeys : public ::testing::Test {
 public:
  ReferenceKeys() {
    language = std::make_unique<test::WindowLanguage>(env, "DE");
    ctx().tools = &tools;
    WriteAll(Folder() + "einheit.dat",
             "g  Gramm#Gramm#M\r\nkg Kilogramm#Kilogramm#M#1000#g\r\nl  Liter#Liter#M\r\n");
    WriteAll(Folder() + "Gattung.dat",
             ">0001 Suppen#\r\n>0002 Desserts#\r\n0003 Resteessen\r\n\r\n");
    REZZUTATEN flour, salt;
    flour.plural = "Mehl";
    salt.plural = "Salz";
    WriteAll(Folder() + "zutaten.dat", IngredientCatalogue::FormatLine(flour) + "\r\n" +
                                           IngredientCatalogue::FormatLine(salt) + "\r\n");
    Start();
  }
  ~ReferenceKeys() override { End(); }
  std::string Folder() const { return env.Root() + "Data/DE/"; }
  void Start() {
    unitInput = std::make_unique<TInpEinheitDlg>();
    units = std::make_unique<TEinheitenDlg>();
    categoryInput = std::make_unique<TInpGattDlg>();
    categories = std::make_unique<TGattDlg>();
    ingredients = std::make_unique<TZutatenDlg>();
  }
  void End() {
    ingredients.reset();
    categories.reset();
    categoryInput.reset();
    units.reset();
    unitInput.reset();
  }
  // A modal input that `open` brings up, answered by `inside` and cancelled when it stays.
  void InInput(QDialog* input, const std::function<void()>& inside,
               const std::function<void()>& open) {
    EXPECT_TRUE(test::WhileModal(
        [&] {
          ASSERT_TRUE(test::WhenActive(input));
          inside();
          if (input->isVisible()) {
            auto* cancel = input->findChild<QPushButton*>(QStringLiteral("CancelBtn"));
            ASSERT_NE(cancel, nullptr);
            EXPECT_TRUE(test::Click(cancel));
          }
        },
        open))
        << "no input came";
  }

  test::TestEnv env;
  TToolsMod tools;
  std::unique_ptr<test::WindowLanguage> language;
  std::unique_ptr<TInpEinheitDlg> unitInput;
  std::unique_ptr<TEinheitenDlg> units;
  std::unique_ptr<TInpGattDlg> categoryInput;
  std::unique_ptr<TGattDlg> categories;
  std::unique_ptr<TZutatenDlg> ingredients;
};

// One window as the test drives it: `attempt` is a new row with that name (and, for a unit,
// that code) typed as a user types it, after which the window is left as it was before.
struct Window {
  const char* name;
  const char* file;
  std::function<void(ReferenceKeys&)> show;
  std::function<void(ReferenceKeys&, const QString& name, const QString& code)> attempt;
  std::function<std::vector<std::string>(ReferenceKeys&)> rows;
  std::function<void(ReferenceKeys&)> ok;
};

std::vector<Window> Windows() {
  return {
      {"units", "einheit.dat", [](ReferenceKeys& t) { t.units->show(); },
       [](ReferenceKeys& t, const QString& name, const QString& code) {
         t.InInput(
             t.unitInput.get(),
             [&] {
               test::TypeKeys(name);
               ASSERT_TRUE(test::TypeInto(t.unitInput->AbkEdt, code));
               EXPECT_TRUE(test::Click(t.unitInput->OKBtn));
             },
             [&] { EXPECT_TRUE(test::Click(t.units->NeuBtn)); });
       },
       [](ReferenceKeys& t) {
         std::vector<std::string> rows;
         for (const REZEINHEIT& u : t.units->units.units) rows.push_back(u.code + " " + u.name);
         return rows;
       },
       [](ReferenceKeys& t) { ASSERT_TRUE(test::Click(t.units->OKBtn)); }},
      {"categories", "Gattung.dat", [](ReferenceKeys& t) { t.categories->show(); },
       [](ReferenceKeys& t, const QString& name, const QString&) {
         t.InInput(
             t.categoryInput.get(),
             [&] {
               test::TypeKeys(name);
               EXPECT_TRUE(test::Click(t.categoryInput->OKBtn));
             },
             [&] { EXPECT_TRUE(test::Click(t.categories->NeuBtn)); });
       },
       [](ReferenceKeys& t) {
         std::vector<std::string> rows;
         for (const REZGATT& g : t.categories->categories.gatt) rows.push_back(g.name);
         return rows;
       },
       [](ReferenceKeys& t) { ASSERT_TRUE(test::Click(t.categories->OKBtn)); }},
      {"ingredients", "zutaten.dat", [](ReferenceKeys& t) { t.ingredients->show(); },
       [](ReferenceKeys& t, const QString& name, const QString&) {
         // "Neu" gives "<Neue Zutat>" with its name selected; the name typed over it is taken
         // when the user goes on to another ingredient. Refused, the new one is deleted again.
         TZutatenDlg& w = *t.ingredients;
         ASSERT_TRUE(test::Click(w.NeuBtn));
         ASSERT_TRUE(w.NameEdt->hasFocus());
         QTest::keyClick(w.NameEdt, Qt::Key_Delete);
         test::TypeKeys(name);
         const std::vector<std::string> items = test::ListTexts(w.ZutatLiBo);
         const auto salt = std::find(items.begin(), items.end(), "Salz");
         ASSERT_NE(salt, items.end());
         ASSERT_TRUE(test::ClickCell(w.ZutatLiBo, static_cast<int>(salt - items.begin())));
         ASSERT_NE(w.ZutatLiBo->currentItem(), nullptr);
         EXPECT_EQ(fromQ(w.ZutatLiBo->currentItem()->text()), GetLangText(956));
         ASSERT_TRUE(test::Click(w.DelBtn));
       },
       [](ReferenceKeys& t) {
         std::vector<std::string> rows;
         for (const REZZUTATEN& z : t.ingredients->catalogue.zutaten) rows.push_back(z.plural);
         return rows;
       },
       [](ReferenceKeys& t) { ASSERT_TRUE(test::Click(t.ingredients->OKBtn)); }},
  };
}

// What is typed, and what the one message says, per window (units, categories, ingredients).
struct Shape {
  const char* name;
  QString typed[3], code;
  std::function<std::string(size_t window)> said;
};

std::vector<Shape> Shapes() {
  return {
      // Gramm's code for a unit; a category or an ingredient that differs only in case.
      {"two rows, one key",
       {QStringLiteral("Zgramm"), QStringLiteral("suppen"), QStringLiteral("MEHL")},
       QStringLiteral("g"),
       [](size_t w) {
         return w == 0   ? FormatLangText(GetLangText(1305), {"g", "Gramm"})
                : w == 1 ? FormatLangText(GetLangText(1306), {"Suppen"})
                         : FormatLangText(GetLangText(1307), {"Mehl"});
       }},
      {"empty name",
       {QString(), QString(), QString()},
       QStringLiteral("zz"),
       [](size_t) { return GetLangText(112); }},
      // The box shows the letter itself beside its number; its 8-bit text has "?" for it.
      {"a letter outside Windows-1252",
       {QStringLiteral("Sch\u014Dnes"), QStringLiteral("\u0141\u00F3d\u017A Spezial"),
        QStringLiteral("Sh\u014Dyu")},
       QStringLiteral("Sc"),
       [](size_t w) {
         return FormatLangText(GetLangText(1304), {w == 1 ? "? (U+0141)" : "? (U+014D)"});
       }},
  };
}

TEST_F(ReferenceKeys, EveryWindowRefusesASecondKeyANamelessRowAndALetterItCannotStore) {
  const std::vector<Window> windows = Windows();
  for (const Shape& shape : Shapes()) {
    for (size_t k = 0; k < windows.size(); ++k) {
      const Window& w = windows[k];
      SCOPED_TRACE(std::string(w.name) + ": " + shape.name);
      const std::string file = Folder() + w.file;
      const std::string before = ReadAll(file);
      w.show(*this);
      const std::vector<std::string> rows = w.rows(*this);
      env.messages.shown.clear();
      w.attempt(*this, shape.typed[k], shape.code);
      // Each case goes on after a failure, so that every window and shape is checked.
      EXPECT_EQ(env.messages.shown.size(), 1u);
      if (env.messages.shown.size() == 1u) {
        EXPECT_EQ(env.messages.shown[0].text, shape.said(k));
        if (shape.name == std::string("a letter outside Windows-1252")) {
          const std::string letter =
              (k == 1 ? QStringLiteral("\u0141 (U+0141)") : QStringLiteral("\u014D (U+014D)"))
                  .toStdString();
          EXPECT_NE(env.messages.shown[0].utf8.find(letter), std::string::npos)
              << env.messages.shown[0].utf8;
        }
      }
      EXPECT_EQ(w.rows(*this), rows);
      w.ok(*this);
      EXPECT_EQ(ReadAll(file), before);
      // A new start reads what was there.
      End();
      Start();
      EXPECT_EQ(w.rows(*this), rows);
    }
  }
}

}  // namespace
}  // namespace tav

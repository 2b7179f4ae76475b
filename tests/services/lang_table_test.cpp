/*
 * Checks LangTable, which reads the lines of a language file into dialogs with their controls,
 * menu texts, tool-bar texts and numbered messages. Dialog sections start at '#' header lines,
 * menu sections at '$' and tool-bar sections at '%', each followed by its item lines. A "~" line
 * ends the sections and starts the messages. Control coordinates are turned into pixels with the
 * base units set before Parse, and GetLangText answers every number, giving "{n}" where no message
 * is stored.
 */
#include <gtest/gtest.h>

#include "services/context.h"
#include "services/lang_table.h"
#include "support/lang_lines.h"
#include "support/test_env.h"

namespace tav {
namespace {

using test::CtrlLine;
using test::HeaderLine;
using test::ItemLine;

TEST(LangTable, ParsesDialogsMenusToolBarsAndMessages) {
  LangTable t;
  // Base units 8 and 16 make each horizontal dialog unit 8/4 = 2 pixels and each vertical one 16/8
  // = 2 pixels.
  t.SetDialogBaseUnits(8, 16);
  t.Parse({
      "/ comment",
      HeaderLine('#', "ParaDlg", "\"Optionen"),
      CtrlLine("OKBtn", 5, 4, 11, 2, "TButton", "OK\""),
      CtrlLine("PageCtl", 0, 0, 100, 50, "TPageControl", "Allgemein|Export"),
      HeaderLine('#', "Empty", "\"never stored"),
      HeaderLine('$', "MainFrm", "MainMenu"),
      ItemLine("DateiItem", "&Datei"),
      ItemLine("HelpItem", "&Hilfe\"#\"112\"#\"Hilfe anzeigen"),
      ItemLine("CopyItem", "Kopieren\"#\"67 Ctrl\"#\"Kopiert"),
      ItemLine("EmptyKey", "Neu\"#\"\"#\"Ein neues Rezept"),
      ItemLine("LetterKey", "Suchen\"#\"F Shift Alt\"#\"Suchen"),
      ItemLine("WordsInHint", "Person\"#\"83\"#\"Alter und Gewicht: Shift, Ctrl"),
      ItemLine("Umlaut", "X\"#\"\xC4\"#\""),
      HeaderLine('%', "MainFrm", "ignored"),
      ItemLine("NewBtn", "Neu\"#\"Neues Rezept"),
      ItemLine("CapOnly", "Nur"),
      ItemLine("EmptyBtn", ""),
      "~",
      "not yet a message",
      "0000000Null",
      "",
      "/ a comment between messages",
      "0000009Eins\\nzwei \\x \"",
      "0000002Ende mit Blank \"\"",
      "Z stops reading",
      "0000003never read",
  });
  ASSERT_EQ(t.Dialogs().size(), 1u);  // "Empty" has no controls and is dropped
  const auto* d = t.FindDialog("ParaDlg");
  ASSERT_NE(d, nullptr);
  // The leading quote of the caption and the trailing quote of the control text are both stripped.
  EXPECT_EQ(d->caption, "Optionen");
  ASSERT_EQ(d->controls.size(), 2u);
  EXPECT_EQ(d->controls[0].name, "OKBtn");
  EXPECT_EQ(d->controls[0].className, "TButton");
  EXPECT_EQ(d->controls[0].text, "OK");
  // Left 5 x 8 / 4 = 10, width 11 x 8 / 4 = 22, top 4 x 16 / 8 = 8, height 2 x 16 / 8 = 4.
  EXPECT_EQ(d->controls[0].left, 10);
  EXPECT_EQ(d->controls[0].width, 22);
  EXPECT_EQ(d->controls[0].top, 8);
  EXPECT_EQ(d->controls[0].height, 4);
  EXPECT_EQ(d->controls[1].text, "Allgemein|Export");

  std::string cap, hint;
  // Key and modifiers start as 1 and 9, so the checks below show that the lookup overwrites them.
  uint16_t key = 1;
  uint8_t mods = 9;
  // Item text is split at a quoted "#" into caption, short-cut and hint; a bare number in the
  // short-cut is the key with no modifiers.
  ASSERT_TRUE(t.FindMenuText("MainFrm", "MainMenu", "HelpItem", cap, hint, key, mods));
  EXPECT_EQ(cap, "&Hilfe");
  EXPECT_EQ(hint, "Hilfe anzeigen");
  EXPECT_EQ(key, 112);
  EXPECT_EQ(mods, 0);
  ASSERT_TRUE(t.FindMenuText("MainFrm", "MainMenu", "CopyItem", cap, hint, key, mods));
  EXPECT_EQ(key, 67);
  EXPECT_EQ(mods, LangTable::kCtrl);
  ASSERT_TRUE(t.FindMenuText("MainFrm", "MainMenu", "EmptyKey", cap, hint, key, mods));
  EXPECT_EQ(key, 0);
  EXPECT_EQ(hint, "Ein neues Rezept");
  ASSERT_TRUE(t.FindMenuText("MainFrm", "MainMenu", "LetterKey", cap, hint, key, mods));
  // A single letter gives its character code, and each modifier word after it adds its flag.
  EXPECT_EQ(key, 'F');
  EXPECT_EQ(mods, LangTable::kShift | LangTable::kAlt);
  // Modifier words of the hint are no part of the short-cut.
  ASSERT_TRUE(t.FindMenuText("MainFrm", "MainMenu", "WordsInHint", cap, hint, key, mods));
  EXPECT_EQ(key, 83);
  EXPECT_EQ(mods, 0);
  EXPECT_EQ(hint, "Alter und Gewicht: Shift, Ctrl");
  ASSERT_TRUE(t.FindMenuText("MainFrm", "MainMenu", "Umlaut", cap, hint, key, mods));
  EXPECT_GT(key, 255);  // a character above 127 gives no short-cut
  ASSERT_TRUE(t.FindMenuText("MainFrm", "MainMenu", "DateiItem", cap, hint, key, mods));
  EXPECT_EQ(cap, "&Datei");
  EXPECT_EQ(key, 0);
  // The form name must match too; the menu and item names alone find nothing.
  EXPECT_FALSE(t.FindMenuText("Other", "MainMenu", "DateiItem", cap, hint, key, mods));

  // A tool-bar item holds only caption and hint, and the third text of the '%' header plays no
  // part in finding it.
  ASSERT_TRUE(t.FindToolButtonText("MainFrm", "NewBtn", cap, hint));
  EXPECT_EQ(cap, "Neu");
  EXPECT_EQ(hint, "Neues Rezept");
  ASSERT_TRUE(t.FindToolButtonText("MainFrm", "CapOnly", cap, hint));
  EXPECT_EQ(hint, "");
  // An item line with empty text is not stored as a tool button.
  EXPECT_FALSE(t.FindToolButtonText("MainFrm", "EmptyBtn", cap, hint));

  // Three messages: the line without a number column, the blank line and the '/' comment are
  // skipped, and nothing after the "Z" line is read.
  ASSERT_EQ(t.MessageCount(), 3u);
  // In message text \n becomes a line feed, an unknown escape such as \x is kept as written, and
  // trailing quotes are dropped while the blank before them stays.
  EXPECT_EQ(t.GetLangText(0), "Null");
  EXPECT_EQ(t.GetLangText(1), "Eins\nzwei \\x ");  // numbered by position, not by its column
  EXPECT_EQ(t.GetLangText(2), "Ende mit Blank ");
  EXPECT_EQ(t.GetLangText(3), "{3}");
}

TEST(LangTable, WithoutTildeThereAreNoMessagesAndTheLastDialogIsLost) {
  LangTable t;
  // With no "~" line the one open dialog is never stored and no message is read.
  t.Parse({HeaderLine('#', "A", "\"A"), CtrlLine("X", 0, 0, 1, 1, "TLabel", "x")});
  EXPECT_TRUE(t.Dialogs().empty());
  EXPECT_EQ(t.GetLangText(0), "{0}");
}

TEST(LangTable, ShortLinesGiveEmptyFieldsNotLeftoversOfTheLineBefore) {
  LangTable t;
  t.SetDialogBaseUnits(4, 8);
  // The bare name line "Short" must not inherit class, text or size from "First".
  t.Parse({HeaderLine('#', "Dlg", "\"Caption"),
           CtrlLine("First", 1, 2, 3, 4, "TLabel", "Long text"), "Short", "~"});
  const auto* d = t.FindDialog("Dlg");
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->controls.size(), 2u);
  EXPECT_EQ(d->controls[1].name, "Short");
  EXPECT_EQ(d->controls[1].className, "");
  EXPECT_EQ(d->controls[1].text, "");
  EXPECT_EQ(d->controls[1].width, 0);
}

TEST(LangTable, TwoDialogEntriesFirstWinsTwoMenuEntriesLastWins) {
  LangTable t;
  // A second dialog "D" is ignored, while a second item "I" in the same menu replaces the first.
  t.Parse({HeaderLine('#', "D", "\"First"), CtrlLine("A", 0, 0, 1, 1, "TLabel", "a"),
           HeaderLine('#', "D", "\"Second"), CtrlLine("A", 0, 0, 1, 1, "TLabel", "b"),
           HeaderLine('$', "F", "M"), ItemLine("I", "one"), ItemLine("I", "two"), "~"});
  EXPECT_EQ(t.FindDialog("D")->caption, "First");
  std::string cap, hint;
  uint16_t key;
  uint8_t mods;
  ASSERT_TRUE(t.FindMenuText("F", "M", "I", cap, hint, key, mods));
  EXPECT_EQ(cap, "two");
}

TEST(LangTable, DialogUnitsRoundHalvesAwayFromZeroOnTheEdges) {
  LangTable t;
  t.SetDialogBaseUnits(6, 8);
  // Base 6 makes one unit 6/4 = 1.5 pixels: left 1 rounds to 2 and right 2 gives exactly 3, so the
  // width shrinks to 1.
  int l = 1, top = 0, r = 2, b = 0;
  t.DialogUnitsToPixels(l, top, r, b);
  EXPECT_EQ(l, 2);  // 1.5 rounds up
  EXPECT_EQ(r - l, 1);
  // MulDiv rounds the exact quotient half away from zero: -3/2 = -1.5 gives -2, and 15/4 = 3.75
  // gives 4.
  EXPECT_EQ(LangTable::MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(LangTable::MulDiv(5, 3, 4), 4);
}

TEST(LangTable, MissingMessagesGiveTheirNumberInBraces) {
  LangTable t;
  EXPECT_EQ(t.GetLangText(0), "{0}");
  EXPECT_EQ(t.GetLangText(761), "{761}");
  // A file that does not exist makes Load return false.
  EXPECT_FALSE(t.Load("/nonexistent/GUI.klf"));
}

TEST(LangTable, LanguageChoice) {
  // Primary language 0x07 under either sublanguage gives DE, as does 0x0800, whose primary part is
  // zero; 0x0409 gives EN.
  EXPECT_EQ(LanguageForLocaleId(0x0407), "DE");
  EXPECT_EQ(LanguageForLocaleId(0x0807), "DE");
  EXPECT_EQ(LanguageForLocaleId(0x0800), "DE");
  EXPECT_EQ(LanguageForLocaleId(0x0409), "EN");
  test::TestEnv env;
  // LanguageFromSettings returns the value stored under AktLanguage.
  env.userSettings.Write(kRegParam, "AktLanguage", "EN");
  EXPECT_EQ(LanguageFromSettings(), "EN");
}

}  // namespace
}  // namespace tav

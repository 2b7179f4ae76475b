#pragma once
// Every help page a window opens, in one table: a window names its page by this enum, so the
// pages shipped in each language folder's Help/ can be checked against the whole list.
#include <array>
#include <cstddef>

namespace tav {

enum class HelpPage {
  Start,
  WinChooseRez,
  WinShowView,
  WinNorm,
  WinEditQuick,
  WinEditMore,
  WinEditNext,
  WinHTMLView,
  WinPrintView,
  WinDayCalc,
  WinNahrung,
  WinGewicht,
  TipDayValue,
  TipWeekPlaning,
  BaseKList,
  BaseBLS,
  DlgParam,
  DlgPSearch,
  DlgDupes,
  DlgPortions,
  DlgMultiChange,
  DlgKenndaten,
  DlgInpZutat,
  DlgKBook,
  DlgEinheit,
  DlgAngEinheit,
  DlgGattung,
  DlgZutat,
  DlgReorg,
  DlgStatis,
  DlgImport,
  DlgExport,
  DlgAImport,
  DlgPrint,
  DlgBLSChoose,
  DlgBLSSearch,
  DlgBLSFilter,
  DlgBLSNCalc,
  DlgPersList,
  DlgPerson,
  DlgZufuhr,
  DlgKList,
  DlgHaendler,
  DlgMenu,
  DlgLexShow,
  DlgLexInp,
  DlgLexBook,
  DlgSaison,
  DlgCooler,
  DlgCoolerMHD,
  DlgBackup,
};

inline constexpr std::array<const char*, 51> kHelpPageFiles = {
    "Start.htm",           "Win_ChooseRez.htm",   "Win_ShowView.htm",  "Win_Norm.htm",
    "Win_EditQuick.htm",   "Win_EditMore.htm",    "Win_EditNext.htm",  "Win_HTMLView.htm",
    "Win_PrintView.htm",   "Win_DayCalc.htm",     "Win_Nahrung.htm",   "Win_Gewicht.htm",
    "Tip_DayValue.htm",    "Tip_WeekPlaning.htm", "Base_KList.htm",    "Base_BLS.htm",
    "Dlg_Param.htm",       "Dlg_PSearch.htm",     "Dlg_Dupes.htm",     "Dlg_Portions.htm",
    "Dlg_MultiChange.htm", "Dlg_Kenndaten.htm",   "Dlg_InpZutat.htm",  "Dlg_KBook.htm",
    "Dlg_Einheit.htm",     "Dlg_AngEinheit.htm",  "Dlg_Gattung.htm",   "Dlg_Zutat.htm",
    "Dlg_Reorg.htm",       "Dlg_Statis.htm",      "Dlg_Import.htm",    "Dlg_Export.htm",
    "Dlg_AImport.htm",     "Dlg_Print.htm",       "Dlg_BLSChoose.htm", "Dlg_BLSSearch.htm",
    "Dlg_BLSFilter.htm",   "Dlg_BLSNCalc.htm",    "Dlg_PersList.htm",  "Dlg_Person.htm",
    "Dlg_Zufuhr.htm",      "Dlg_KList.htm",       "Dlg_Haendler.htm",  "Dlg_Menu.htm",
    "Dlg_LexShow.htm",     "Dlg_LexInp.htm",      "Dlg_LexBook.htm",   "Dlg_Saison.htm",
    "Dlg_Cooler.htm",      "Dlg_CoolerMHD.htm",   "Dlg_Backup.htm"};
static_assert(kHelpPageFiles.size() == static_cast<std::size_t>(HelpPage::DlgBackup) + 1,
              "one file name per help page");

// The file name of a page in the language folder's Help/.
constexpr const char* HelpPageFile(HelpPage page) {
  return kHelpPageFiles[static_cast<std::size_t>(page)];
}

}  // namespace tav

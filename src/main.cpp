// The program entry: settings and services, then the start-up and the message loop.
#include <QLocale>
#include <clocale>

#include "app/startup_files.h"
#include "app/ui/application.h"
#include "app/ui/startup.h"
#include "platform/heap.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "services/context.h"
#include "services/lang_table.h"
#include "services/ui/keyboard_rules.h"

int main(int argc, char** argv) {
  tav::SetUpHeap();
  tav::TavolinApplication app(argc, argv);
  // Qt sets the C locale from the environment; number texts must not follow it.
  std::setlocale(LC_NUMERIC, "C");

  // The machine settings name the data root; they are only read.
  auto machineSettings = tav::OpenMachineSettings();
  tav::ctx().machineSettings = machineSettings.get();
  tav::InstallQtServices();
  // Before anything is written, the user settings file included: a second program on these
  // data ends here, its command-line words not acted on.
  if (!tav::MarkDataInUse()) return 1;
  auto userSettings = tav::OpenUserSettings();
  tav::SayFailedSettingsWrites(*userSettings);
  tav::ctx().userSettings = userSettings.get();
  tav::InstallKeyboardRules();
  // The language chosen for the program (read again by the localisation window) also
  // decides Qt's own texts, and the decimal separator where no locale says one.
  const std::string language = tav::LanguageFromSettings();
  const QString point = QLocale::system().decimalPoint();
  tav::SetDecimalSep(tav::DecimalSepForLocale(tav::NumericLocaleName(),
                                              point == QLatin1String(",") ? ',' : '.', language));
  const auto qtTexts = tav::InstallQtTranslations(language);
  return tav::RunProgram(app);
}

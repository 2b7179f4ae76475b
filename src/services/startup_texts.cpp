/*
 * Builds the few start-up messages that cannot come from the language file, each as German then
 * English joined by a blank line and converted from UTF-8 to Windows-1252. DataRootFault explains
 * why no data root was found, using the state of the machine settings file taken from the context.
 * AlreadyRunningText and LockBlockedText first try the language file of the given data root
 * through LoadStartupTexts. They fall back to their own bilingual text when that file cannot serve
 * or lacks a message.
 */
#include "services/startup_texts.h"

#include <unistd.h>

#include <cerrno>

#include "platform/charset.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "services/context.h"
#include "services/text_tools.h"
#include "services/tools_module.h"

namespace tav {

namespace {

// The texts stand here in UTF-8; the program's texts are Windows-1252.
std::string BothLanguages(const std::string& de, const std::string& en) {
  // The two texts are joined first and converted as one, so callers pass both in UTF-8 and get one
  // Windows-1252 string.
  return Utf8ToCp1252(de + "\n\n" + en);
}

// Why a settings file that is there could not be read, as far as the system tells.
void UnreadReason(const SettingsStore::FileState& state, std::string& de, std::string& en) {
  // The checks run in order and the first match wins: a folder in the file's place is named before
  // any read verdict, and the access test only runs when no verdict explained the failure.
  if (DirExists(state.file)) {
    de = "An ihrer Stelle steht ein Ordner.";
    en = "A folder stands in its place.";
  } else if (state.verdict == ReadVerdict::kNotRegular) {
    de = "An ihrer Stelle steht keine gewöhnliche Datei, sondern eine Pipe (FIFO) oder ein Gerät.";
    en = "No regular file stands in its place but a pipe (FIFO) or a device.";
  } else if (state.verdict == ReadVerdict::kTooLarge) {
    // The size is shown in whole megabytes rounded down: 20,000,000 bytes >> 20 gives 19.
    de = "Sie ist " + std::to_string(state.size >> 20) +
         " MB groß, größer als jede Einstellungsdatei, und wird nicht gelesen.";
    en = "It is " + std::to_string(state.size >> 20) +
         " MB large, larger than any settings file, and is not read.";
  } else if (::access(DiskPath(state.file).c_str(), R_OK) != 0 && errno == EACCES) {
    de = "Es fehlt das Recht, sie zu lesen.";
    en = "There is no right to read it.";
  } else {
    de = "Beim Lesen meldete der Datenträger einen Fehler (Lesefehler).";
    en = "The disk reported an error while it was read (read error).";
  }
}

}  // namespace

// Returns "" only for an absolute root that exists as a folder; any other root, including an empty
// one, yields a message naming the program folder's "Data" path.
std::string DataRootFault(const std::string& programFolder, const std::string& root) {
  // A relative root would be the working folder of whoever started the program.
  if (!root.empty() && root[0] == '/' && DirExists(root)) return std::string();
  const std::string data = WithSeparator(programFolder) + "Data";
  // When the environment names the root, that is the only source reported; the machine settings
  // file is not described.
  if (!DataRootFromEnvironment().empty()) {
    return BothLanguages(
        "Tavolin findet seinen Datenordner nicht und wird beendet.\n\n„" + data +
            "“ gibt es nicht, und den in TAVOLIN_DATA_ROOT genannten Datenordner „" + root +
            "“ gibt es nicht oder er ist kein vollständiger Pfad.\n\nBitte richten Sie "
            "Tavolin neu ein.",
        "Tavolin cannot find its data folder and will close.\n\n\"" + data +
            "\" does not exist, and the data folder that TAVOLIN_DATA_ROOT names, \"" + root +
            "\", does not exist or is no full path.\n\nPlease install Tavolin again.");
  }
  SettingsStore::FileState machine;
  // With no machine settings store, a default FileState is used, so the file name falls back to
  // "machine.ini" below.
  if (ctx().machineSettings) machine = ctx().machineSettings->State();
  const std::string file = machine.file.empty() ? "machine.ini" : machine.file;
  std::string de, en;
  // The data folder may be sound: the file that names it is what failed.
  if (machine.unreadable) {
    UnreadReason(machine, de, en);
    return BothLanguages("Tavolin kann seine Einstellungsdatei „" + file +
                             "“ nicht lesen und wird beendet. " + de +
                             "\n\nDie Datei nennt den Datenordner, und „" + data +
                             "“ im Programmordner gibt es nicht. Die Datei bleibt unverändert.",
                         "Tavolin cannot read its settings file \"" + file + "\" and will close. " +
                             en + "\n\nThe file names the data folder, and \"" + data +
                             "\" in the program folder does not exist. The file stays as it is.");
  }
  // After the unreadable case, a missing file is described first, then an empty root by read
  // verdict, then a relative root, and finally an absolute root that does not exist.
  if (machine.missing) {
    de = "Die Datei fehlt.";
    en = "The file is missing.";
  } else if (root.empty()) {
    // What is wrong with the file, when the read told.
    if (machine.verdict == ReadVerdict::kEmpty) {
      de = "Die Datei ist leer, obwohl sie nie leer geschrieben wird: Sie ist beschädigt und "
           "nennt keinen Datenordner (DataPath).";
      en = "The file is empty, though it is never written empty: it is damaged and names no "
           "data folder (DataPath).";
    } else if (machine.verdict == ReadVerdict::kOtherEncoding) {
      de = "Die Datei ist nicht im Zeichensatz des Programms gespeichert (UTF-16), und was sich "
           "von ihr lesen ließ, nennt keinen Datenordner (DataPath).";
      en = "The file is not stored in the program's character set (UTF-16), and what could be "
           "read of it names no data folder (DataPath).";
    } else if (machine.verdict == ReadVerdict::kNulBytes) {
      de = "Die Datei enthält Null-Bytes (ein Teil kam nie auf den Datenträger) und nennt keinen "
           "Datenordner (DataPath).";
      en = "The file holds NUL bytes (a part of it never reached the disk) and names no data "
           "folder (DataPath).";
    } else if (machine.verdict == ReadVerdict::kCutShort) {
      de = "Die Datei endet mitten in ihrer letzten Zeile und nennt keinen Datenordner "
           "(DataPath).";
      en = "The file ends inside its last line and names no data folder (DataPath).";
    } else {
      de = machine.damaged ? "Die Datei ist beschädigt und nennt keinen Datenordner (DataPath)."
                           : "Sie nennt keinen Datenordner (DataPath).";
      en = machine.damaged ? "The file is damaged and names no data folder (DataPath)."
                           : "It names no data folder (DataPath).";
    }
  } else if (root[0] != '/') {
    // Indexing root[0] is sound here: the empty root was handled by the branch before.
    de = "Der dort genannte Datenordner „" + root + "“ ist kein vollständiger Pfad.";
    en = "The data folder it names, \"" + root + "\", is no full path.";
  } else {
    de = "Den dort genannten Datenordner „" + root + "“ gibt es nicht.";
    en = "The data folder it names, \"" + root + "\", does not exist.";
  }
  const std::string german =
      "Tavolin findet seinen Datenordner nicht und wird beendet.\n\n"
      "Gesucht wurde:\n- im Programmordner: „" +
      data + "“ gibt es nicht;\n- in der Einstellungsdatei „" + file + "“: " + de +
      "\n\nBitte richten Sie Tavolin neu ein.";
  const std::string english =
      "Tavolin cannot find its data folder and will close.\n\n"
      "Where it looked:\n- in the program folder: \"" +
      data + "\" does not exist;\n- in the settings file \"" + file + "\": " + en +
      "\n\nPlease install Tavolin again.";
  return BothLanguages(german, english);
}

// kNone gives "", so callers can treat an empty result as no fault.
std::string LanguageFileFaultText(LanguageFileFault fault, const std::string& path) {
  std::string de, en;
  switch (fault) {
    case LanguageFileFault::kNone:
      return std::string();
    case LanguageFileFault::kMissing:
      de = "fehlt";
      en = "is missing";
      break;
    case LanguageFileFault::kEmpty:
      de = "ist leer";
      en = "is empty";
      break;
    case LanguageFileFault::kDamaged:
      de = "ist beschädigt";
      en = "is damaged";
      break;
  }
  return BothLanguages("Die Sprachdatei „" + path + "“ " + de +
                           ". Ohne sie kann Tavolin nichts anzeigen und wird beendet.\nBitte "
                           "installieren Sie Tavolin neu.",
                       "The language file \"" + path + "\" " + en +
                           ". Tavolin cannot show anything without it and will close.\nPlease "
                           "install Tavolin again.");
}

namespace {
// The language file of `dataRoot` in the language the user settings name, read without writing
// anything (no settings file is made or mended); false where it cannot serve.
bool LoadStartupTexts(const std::string& dataRoot, LangTable& table) {
  // The user settings in the context are replaced by this store only while LanguageFilePath runs,
  // so the path follows the language named in user.ini. The previous store is restored before the
  // table is loaded.
  IniSettingsStore settings(SettingsFolder() + "user.ini", true);
  SettingsStore* const saved = ctx().userSettings;
  ctx().userSettings = &settings;
  // An empty data root gives no file name, and the function then returns false without loading
  // anything.
  const std::string file = dataRoot.empty() ? std::string() : LanguageFilePath(dataRoot);
  ctx().userSettings = saved;
  // A table that loads but holds fewer than kLanguageMessages messages is treated as unusable,
  // like a file that fails to load.
  return !file.empty() && table.Load(file) && table.MessageCount() >= kLanguageMessages;
}
bool HasText(const LangTable& table, int n) {
  // An empty text, or the text "{n}" for message n (for example "{1240}"), counts as absent.
  const std::string text = table.GetLangText(n);
  return !text.empty() && text != "{" + std::to_string(n) + "}";
}
}  // namespace

std::string AlreadyRunningText(const std::string& dataRoot, const std::string& folder) {
  LangTable table;
  // The language file's message is used only when it has text; it is given the folder as its one
  // argument.
  if (LoadStartupTexts(dataRoot, table) && HasText(table, kAlreadyRunningText))
    return FormatLangText(table.GetLangText(kAlreadyRunningText), {folder});
  // The folder is the program's text already; only the words around it are converted.
  return Utf8ToCp1252("Tavolin läuft bereits mit diesen Daten („") + folder +
         Utf8ToCp1252(
             "“) und wird hier nicht ein zweites Mal gestartet.\n\nTavolin is already "
             "running on these data (\"") +
         folder + Utf8ToCp1252("\") and is not started a second time here.");
}

std::string LockBlockedText(const std::string& dataRoot, const std::string& folder,
                            const std::string& lockFile, LockBlocker blocker) {
  // Picks the message naming what is in the way: 1288 for a folder, 1289 for a symbolic link, 1290
  // for anything else.
  const int what = blocker == LockBlocker::kFolder ? 1288
                   : blocker == LockBlocker::kLink ? 1289
                                                   : 1290;
  LangTable table;
  // Both message 1287 and the chosen blocker message must have text; otherwise the built-in
  // bilingual text is used.
  if (LoadStartupTexts(dataRoot, table) && HasText(table, kLockBlockedText) && HasText(table, what))
    return FormatLangText(table.GetLangText(kLockBlockedText),
                          {folder, lockFile, table.GetLangText(what)});
  const char* de = blocker == LockBlocker::kFolder ? "ein Ordner"
                   : blocker == LockBlocker::kLink ? "eine symbolische Verknüpfung"
                                                   : "etwas, das keine Datei ist";
  const char* en = blocker == LockBlocker::kFolder ? "a folder"
                   : blocker == LockBlocker::kLink ? "a symbolic link"
                                                   : "something that is no file";
  // As in AlreadyRunningText, the folder and lock file are appended unconverted, and only the
  // surrounding words pass through Utf8ToCp1252.
  return Utf8ToCp1252("Tavolin kann nicht prüfen, ob es schon mit den Daten („") + folder +
         Utf8ToCp1252("“) läuft: An der Stelle der Sperrdatei („") + lockFile +
         Utf8ToCp1252(std::string("“) steht ") + de +
                      ". Tavolin wird beendet.\n\nTavolin cannot tell whether it runs on these "
                      "data (\"") +
         folder + Utf8ToCp1252("\") already: its lock file's place (\"") + lockFile +
         Utf8ToCp1252(std::string("\") is taken by ") + en + ". Tavolin closes.");
}

}  // namespace tav

#pragma once
// The program's start-up: data root, first-start takeover, start picture, and the creation of
// every window and data module in their fixed order.
class QApplication;

namespace tav {

// One program per data folder and settings folder: marks the data root (where it is a folder)
// and the settings folder in use for the life of the process, before anything is written. False
// when another program runs on either: the second start says so (message 1240, also on the
// standard error) and writes nothing, and the caller ends. A folder the system gives no mark
// (a network file system) starts as ever; StartProgram says so once the texts are loaded.
bool MarkDataInUse();

// The whole program after the settings and services are in place: start-up, message loop.
// Returns 0 when the loop has ended, also after an error was shown.
int RunProgram(QApplication& app);

// Everything before the message loop: the takeover check, the start picture, the creation of
// every window and data module, what start-up has to say about damaged or unwritable files, and
// the first show of the main window. False (after its message, with the process asked to end)
// when there is no data root or no usable language file.
bool StartProgram();

// Creates the windows and data modules once, in their fixed order, each through its global.
void CreateAllWindows();
// Deletes them again in reverse order and clears their globals (tests only: the program keeps
// them until the process ends).
void DestroyAllWindows();

}  // namespace tav

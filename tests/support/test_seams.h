#pragma once
// The tests' answers at the seams of platform/seams.h (tests/support/test_seams.cpp and, for the
// file dialogs, tests/support/qt/test_file_dialogs.cpp, linked into every test program instead
// of the program's). Each is set by a test and switched off again with an empty function; one
// left empty answers as the program does.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/seams.h"

namespace tav::test {

// While it returns true for a path (separators made '/'), a read of that path fails as an I/O
// error would (ReadVerdict::kReadError of ReadWholeFile, ReadTextLines and LineReader,
// RawFile::ReadAt -1). Asked before the file is opened for reading and before every block read
// from it, so a test can fail the n-th read of an operation.
void SetReadFault(std::function<bool(const std::string& path)> fault);
// Makes the next WriteFileAtomic stop after `bytes` bytes of its temporary file, as a killed
// process would, and fail. -1 switches it off.
void SetAtomicWriteFault(long long bytes);
// Called by WriteFileAtomic at its steps (seam::AtomicWriteStep).
void SetAtomicWriteStepHook(std::function<void(int)> hook);
// Called before each file-changing call.
void SetFileChangeHook(std::function<void()> hook);
// Receives every FileEvent (platform/file_change.h).
void SetFileJournal(std::function<void(const FileEvent&)> journal);
// The journal set now (a hook that adds its own look passes each event on to it).
std::function<void(const FileEvent&)> FileJournal();
// While it returns true for a disk path (a file, or a folder for SyncFolder), the sync fails
// as a failing disk's would.
void SetSyncFault(std::function<bool(std::string_view diskPath)> fault);
// While it gives an errno other than 0 for a folder, the lock there is refused with it (ENOLCK:
// a network file system that has no locks).
void SetFolderMarkFault(std::function<int(const std::string& folder)> fault);
// Called at a book compression's steps (seam::CompressionStep; a test process ends itself there).
void SetSwapHook(std::function<void(int)> hook);
// Today's date instead of the system clock's.
void SetToday(std::function<ClockDate()> today);
// True while the owner of the book that a file (a path as given to the system) belongs to
// changes its files: the book is its folder and its name before the extension, compared
// without regard to case as the store finds a book's files.
bool BookMarked(std::string_view diskPath);

// The file dialogs' answers instead of the dialogs (false or "": cancelled): the files to open,
// the one file to save, the file a PDF print job goes to (given the job's title). A kind left
// empty shows its dialog as the program does.
void SetFilesChooser(std::function<bool(std::vector<std::string>& files)> choose);
void SetFileChooser(std::function<bool(std::string& file)> choose);
void SetPdfChooser(std::function<std::string(const std::string& title)> choose);

}  // namespace tav::test

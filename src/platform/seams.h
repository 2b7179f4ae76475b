#pragma once
// The few points where the program asks the world something a test needs to answer otherwise:
// whether a read or a sync fails, where a file change or an atomic write stands, what day it
// is, which files a file dialog chose. Plain functions, defined twice outside the core library:
// the program links platform/seams_program.cpp and services/ui/seams_program_dialogs.cpp (no
// fault, the system clock, the real file dialog), the tests link tests/support/test_seams.cpp
// and its file dialog part, whose answers they set (tests/support/test_seams.h).
#include <string>
#include <string_view>
#include <vector>

class QFileDialog;

namespace tav {

struct FileEvent;

// A day of the local calendar (month 1-12).
struct ClockDate {
  int day = 1, month = 1, year = 2000;
};

namespace seam {

// True when this read of `path` is to fail as an I/O error would. Asked before a file is opened
// for reading and before every block read from it.
bool ReadFails(const std::string& path);
// The bytes after which this atomic write stops, as a killed process would, and fails; -1 for
// a whole write. Asked once by each write.
long long AtomicWriteCut();
// True when an atomic write tells its steps, then told each: 0 the temporary file is open, 1
// half of the bytes are written, 2 the file is complete before the rename, 3 after the rename.
bool AtomicWriteStepsHeard();
void AtomicWriteStep(int step);
// Before each file-changing call (platform/file_change.h).
void FileChangeComing();
// True when a change that went through is heard, then told each.
bool FileChangesHeard();
void FileChanged(const FileEvent& event);
// True when the sync of a disk path (a file, or a folder) is to fail as a failing disk's would.
bool SyncFails(std::string_view diskPath);
// An errno other than 0 refuses the lock of a folder's mark with it.
int FolderMarkFault(const std::string& folder);
// A book compression's steps: 0 both temporary files complete, 1 the commit marker written,
// 2 the index swapped, 3 the record file swapped.
void CompressionStep(int step);
// Today's local date.
ClockDate Today();
// The owner of a book's record and index files begins and ends a change of them
// (recipedb/book_owner_mark.h); `bookFile` is one of the book's files.
void BookWriteBegins(std::string_view bookFile);
void BookWriteEnds(std::string_view bookFile);
// Shows the file dialog, set up by its caller, and gives the files chosen; false when none
// was.
bool ChooseFiles(QFileDialog& dialog, std::vector<std::string>& chosen);

}  // namespace seam
}  // namespace tav

#pragma once
// Every call that changes a file on disk (create, write, truncate, rename, remove) passes
// through BeforeFileChange first (seam::FileChangeComing of platform/seams.h). The kill-point
// tests stop a child process there, before one change after the other, and look at what the
// interrupted operation left behind.
//
// A change that went through, and every successful sync, is then told to the file journal
// (TellFileChange, seam::FileChanged). The power-loss tests keep a journal: a model of what the
// disk holds and of what of it a sync has made durable, so they can build the files a lost machine
// would leave at any step of an operation.
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_result.h"

namespace tav {

void BeforeFileChange();

// One change that went through. Paths are as given to the system (DiskPath).
struct FileEvent {
  enum Kind {
    kCreate,    // made, or emptied when it was there
    kWrite,     // `bytes` at `offset` (-1: at the end of the file, made when missing)
    kTruncate,  // cut to (or grown to) `offset` bytes
    kRename,    // `path` is now `newPath`, replacing what had that name
    kRemove,
    kSync,        // the file's contents are durable
    kSyncFolder,  // the folder's names are durable
    kSyncAll,     // everything of the file system holding `path` is durable
    kMakeFolder,  // a new, empty folder
  };
  Kind kind = kCreate;
  std::string_view path;
  std::string_view newPath;
  long long offset = 0;
  std::string_view bytes;
};
void TellFileChange(FileEvent::Kind kind, std::string_view path, long long offset = 0,
                    std::string_view bytes = {}, std::string_view newPath = {});
// Tells the journal a whole file's bytes, written by a call it cannot see (a copy the kernel
// made); nothing when no journal listens.
void TellFileWrittenWhole(std::string_view diskPath);

// Writes all n bytes at `offset` of an open file (pwrite) and tells the journal what went in,
// also of a write that failed half way; a failure when any byte is missing. No
// BeforeFileChange: the caller calls it.
FileResult WriteAllAt(int fd, std::string_view diskPath, long long offset, const char* data,
                      size_t n);

// fdatasync of an open file (its bytes and its size), told to the journal when it succeeds.
// A failure when the system (or a test fault) says the data may not be on the disk: the caller
// treats that as a failed write.
FileResult SyncFile(int fd, std::string_view diskPath);
// The same for a file given by its disk path (opened for the purpose).
FileResult SyncFileAt(std::string_view diskPath);
// fsync of a folder, so that names made, renamed or removed in it are durable.
FileResult SyncFolder(std::string_view diskFolder);
// syncfs: every file and name of the file system that holds the path is durable, in one call
// (many files written one after the other, where a sync of each would cost a disk wait each).
FileResult SyncFileSystemOf(std::string_view diskPath);
// The folder part of a disk path ("." for a bare name).
std::string FolderOf(std::string_view diskPath);

}  // namespace tav

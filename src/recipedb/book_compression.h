#pragma once
// Book compression: copies the live recipes of a book into fresh temporary files ("$$$.bok",
// "$$$.idx" in the data folder) and puts them in the book's place. The swap is committed by a
// marker file ("$$$.swp", holding the book's name) written once both temporary files are
// complete on disk; a swap that a crash interrupted is finished by FinishPendingSwap the next
// time a book is opened or scanned, so the book always opens whole, old or new. The window
// TReorgDlg derives from BookCompression and shows its log.
#include <functional>
#include <string>
#include <vector>

#include "platform/file_result.h"

namespace tav {

// What a compression of one book came to; every outcome but kDone has been said.
enum class CompressionOutcome {
  kDone,        // the compressed book is in place and on the disk
  kNotDurable,  // in place, but not surely on the disk (1104); the next open settles it
  kFailed,      // the copy or the swap failed; the book stays as it was
  kNotStarted,  // the book could not be opened (230, 231, 232)
  kStopped,     // stopped while its copy was made (GoesOn): the book stays as it was
};

class BookCompression {
 public:
  virtual ~BookCompression() = default;

  CompressionOutcome ReorgKBook(const std::string& name);

  // The end of a run, after its books: the lexicon is reorganised (when the program has one and
  // `lexicon` is true; a stopped run leaves it as it was), then the current book's index is
  // loaded again.
  void FinishReorgRun(bool lexicon = true);

  // With toStatus: the status text; otherwise a new log line.
  void ReorgLogLine(const std::string& text, bool toStatus);
  void ClearLog();
  const std::vector<std::string>& LogLines() const { return logLines_; }
  const std::string& StatusText() const { return status_; }

 protected:
  // The window shows a new log line (and selects it) and repaints the status text.
  virtual void OnLogLine(const std::string& text) { (void)text; }
  virtual void OnLogCleared() {}
  virtual void OnStatus(const std::string& text) { (void)text; }
  // Asked while a book's copy is made, with the index entries copied of all: false stops the
  // copy there; the scratch files go and the book stays as it was (kStopped). The swap, once
  // begun, is never stopped: a book is compressed whole or not at all.
  virtual bool GoesOn(long long entriesDone, long long entries) {
    (void)entriesDone;
    (void)entries;
    return true;
  }

 private:
  std::vector<std::string> logLines_;
  std::string status_;
};

// The lexicon's reorganisation, which the compression runs after the books. The lexicon (a
// kitchen window) registers itself as Registered<LexiconReorganizer>; it logs through `log`.
class LexiconReorganizer {
 public:
  virtual ~LexiconReorganizer() = default;
  virtual bool ReorganizeLexicon(BookCompression& log) = 0;
};

// Completes a committed swap that was interrupted: the temporary files named by the marker
// replace the book's files, then the marker goes. Without a marker, nothing happens.
void FinishPendingSwap(const std::string& dataFolder);
// Syncs the data folder, removes the swap marker and syncs the folder again; false when any
// of it failed.
FileResult RemoveMarkerDurably(const std::string& dataFolder, const std::string& marker);

}  // namespace tav

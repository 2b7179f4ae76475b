#include "kitchen/lexicon/lexicon_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/file_change.h"
#include "platform/paths.h"
#include "platform/raw_file.h"
#include "platform/text_file.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/name_check.h"
#include "services/store_file.h"
#include "services/text_tools.h"

namespace tav {

namespace {

// The decimal number at the start of a text, cut to 16 bits as the files keep it.
int16_t ChapterValue(const std::string& text, size_t from) {
  const long v = std::strtol(text.c_str() + std::min(from, text.size()), nullptr, 10);
  return static_cast<int16_t>(static_cast<uint16_t>(v));
}

std::string ChapterText(int32_t number) {
  return std::to_string(static_cast<uint16_t>(number));
}

// The length of the file's bytes up to the end of its last complete entry (its closing line
// starting with "#"), or of its first line when no entry was closed; the rest is an entry the
// writer did not finish. A closing line without its line end counts as complete, as the reader
// takes it.
size_t CompleteLength(const std::string& bytes) {
  size_t keep = 0;
  for (size_t start = 0; start < bytes.size();) {
    const size_t lf = bytes.find('\n', start);
    const size_t next = lf == std::string::npos ? bytes.size() : lf + 1;
    if (start == 0 || bytes[start] == '#') keep = next;
    start = next;
  }
  return keep;
}

// The lexicon's lines are the reader's: read whole so far, after an editor's UTF-8 mark (the
// file's first line keeps it, and offsets count it), or in UTF-16 read as such (offsets count
// its characters: the file is written so before anything is written by position).
bool ReadOn(const LineReader& in) {
  return in.Verdict() == ReadVerdict::kWhole ||
         (in.Verdict() == ReadVerdict::kOtherEncoding && in.Outcome().Kept());
}

// A lexicon in UTF-16 read as such (every character one the program's characters hold) is
// kept as "<file>.damaged" and said (1076), then written anew in the program's characters, so
// that the positions its index names are the file's own before an entry is appended or marked.
// False when that was needed and failed (said, or in `failure`); true for any other file.
bool InProgramCharacters(const std::string& path, FileResult* failure) {
  const WholeFile read =
      ReadWholeFile(path, StoreReadLimit(path), FileKind::kText, Expect::kNothing);
  if (read.Verdict() != ReadVerdict::kOtherEncoding || read.Encoding() != TextEncoding::kUtf16 ||
      !read.BytesKept())
    return true;
  StoreFileGuard file;
  file.Read(path, FileFound::kDamaged);
  if (!file.MayWrite()) return false;  // said by the guard
  FileResult written = WriteFileAtomic(path, *read.BytesKept());
  if (!written && failure) *failure = written;
  return written.Ok();
}

// The first line decides: an empty file or a first line holding "SAPLEX" is a lexicon.
bool AcceptFirstLine(LineReader& in) {
  std::string first;
  return !in.Next(first) || first.find("SAPLEX") != std::string::npos;
}

// The work state of the readers: one entry's header lines up to its closing "#".
struct EntryState {
  enum Mode { kHeader, kLive, kDeleted };
  Mode mode = kHeader;
  std::string title;
  bool haveTitle = false;
  std::vector<std::string> keywords;  // as the reader wants them
  int16_t chapter = 0;
  long long statusPos = 0;
  long long titlePos = 0;
};

}  // namespace

bool LexiconFiles::LoadLexiconIndex(std::vector<LEXINDEX>& index) const {
  index.clear();
  const std::string path = FindFileNoCase(DataPath());
  // (Cut inside its last line: the entries before it are listed, the file damaged.)
  LineReader in(path, StoreReadLimit(path), LineKind::kAsStored, Expect::kLinesEnded);
  // A file that is there but could not be read (at the open or after some entries) is said at
  // once, by the guard's 1137 (one over its limit by 1079); the entries read before a read
  // error are listed.
  // (One in UTF-16 not read as such is no lexicon of ours: kept before the next entry starts a
  // new one, as junk.)
  const auto sayUnread = [&] {
    if (in.Verdict() != ReadVerdict::kOtherEncoding) StoreFileGuard().Read(in, false);
  };
  if (!ReadOn(in) || !AcceptFirstLine(in)) {
    sayUnread();
    return false;
  }
  EntryState w;
  std::string line;
  long long start = in.Position();
  while (in.Next(line)) {
    if (w.mode == EntryState::kHeader && !line.empty()) {
      if (line[0] == 'B') {
        w.chapter = ChapterValue(line, 1);
      } else if (line[0] == '>') {
        if (!w.haveTitle) {
          w.haveTitle = true;
          w.titlePos = start;
          w.title = line.substr(1);
        } else {
          w.keywords.push_back(MakeSortKey(std::string_view(line).substr(1)));
        }
      } else if (line[0] == 'F') {
        w.statusPos = start;
        w.mode = line.size() > 1 && line[1] == '1' ? EntryState::kDeleted : EntryState::kLive;
      }
    }
    if (!line.empty() && line[0] == '#') {
      if (w.mode == EntryState::kLive && w.statusPos != 0)
        index.push_back(
            {std::move(w.title), std::move(w.keywords), w.chapter, w.statusPos, w.titlePos});
      w = EntryState();
    }
    start = in.Position();
  }
  sayUnread();
  std::stable_sort(index.begin(), index.end(), [](const LEXINDEX& a, const LEXINDEX& b) {
    return CompareTextNoCase(a.title, b.title) < 0;
  });
  return true;
}

LexiconEntryRead LexiconFiles::ReadLexiconEntry(const LEXINDEX& entry) const {
  LexiconEntryRead read;
  const std::string path = FindFileNoCase(DataPath());
  // (One entry, ended by its "#" line.)
  LineReader in(path, StoreReadLimit(path), LineKind::kAsStored, Expect::kNothing);
  std::string line;
  // A text or keywords cut by a read error are none: shown without their end, a save would
  // write the entry without it.
  const auto failed = [&]() -> LexiconEntryRead {
    LexiconEntryRead none;
    none.failure = ReadOn(in) ? FileResult::Failure(path, EIO) : ReadFailureOf(path, in.Outcome());
    return none;
  };
  if (!in.Seek(entry.titlePos) || !in.Next(line)) return failed();
  while (in.Next(line) && !line.empty() && line[0] == '>') {
    if (!read.keywords.empty()) read.keywords += "\r\n";
    read.keywords.append(line, 1);
  }
  if (!ReadOn(in) || !in.Seek(entry.statusPos) || !in.Next(line)) return failed();
  while (in.Next(line) && line != "#") {
    if (!read.text.empty()) read.text += "\r\n";
    read.text += line;
  }
  if (!ReadOn(in)) return failed();
  return read;
}

bool LexiconFiles::MarkEntriesDeleted(const std::vector<const LEXINDEX*>& entries,
                                      FileResult* failure) const {
  if (entries.empty()) return true;
  const auto failed = [failure](FileResult why) {
    if (failure) *failure = std::move(why);
    return false;
  };
  const std::string path = FindFileNoCase(DataPath());
  // (Refused at the guard's question: said there.)
  if (FileResult converted; !InProgramCharacters(path, &converted))
    return converted ? false : failed(std::move(converted));
  RawFile f;
  if (FileResult opened = f.Open(path, RawFile::kReadWrite); !opened)
    return failed(std::move(opened));
  bool done = true;
  std::vector<long long> marked;
  for (const LEXINDEX* e : entries) {
    // Only a status line is overwritten: an index older than the file marks nothing.
    char status = 0;
    const long long got = f.ReadAt(e->statusPos, &status, 1);
    if (got < 0) failed(FileResult::Failure(path, EIO));
    done = got == 1 && status == 'F' && done;
    if (status != 'F') continue;
    if (FileResult written = f.WriteAt(e->statusPos, "F1", 2)) {
      marked.push_back(e->statusPos);
    } else {
      done = failed(std::move(written));
    }
  }
  // A mark is said done only once it is on the disk: a changed entry's new version was synced
  // before, so a lost machine leaves the old version live or the new one, never neither. Marks
  // the disk refused are taken back, as the user is told they were not made.
  FileResult synced = f.Sync();
  if (synced) {
    if (FileResult closed = f.Close(); !closed) return failed(std::move(closed));
    return done;
  }
  // Best effort on a disk that refused the sync: a mark left may or may not last, as the
  // user is told.
  for (long long at : marked) (void)f.WriteAt(at, "F0", 2);
  return failed(std::move(synced));
}

bool LexiconFiles::MarkLexiconEntryDeleted(const LEXINDEX& entry, FileResult* failure) const {
  return MarkEntriesDeleted({&entry}, failure);
}

bool LexiconFiles::MarkChapterEntriesDeleted(const std::vector<LEXINDEX>& index, int16_t chapter,
                                             FileResult* failure) const {
  std::vector<const LEXINDEX*> entries;
  for (const LEXINDEX& e : index)
    if (static_cast<uint16_t>(e.chapter) == static_cast<uint16_t>(chapter)) entries.push_back(&e);
  return MarkEntriesDeleted(entries, failure);
}

bool LexiconFiles::AppendLexiconEntry(int16_t chapter, const std::string& title,
                                      const std::vector<std::string>& keywordLines,
                                      const std::string& text, FileResult* failure) const {
  const auto failed = [failure](FileResult why) {
    if (failure) *failure = std::move(why);
    return false;
  };
  const std::string path = FindFileNoCase(DataPath());
  std::vector<std::string_view> lines{title};
  lines.insert(lines.end(), keywordLines.begin(), keywordLines.end());
  if (!NamesFitFile(lines, LexiconLineUse(), path)) return false;
  std::string head;
  // (Refused at the guard's question: said there.)
  if (FileResult converted; !InProgramCharacters(path, &converted))
    return converted ? false : failed(std::move(converted));
  // As bytes: the offsets of the index count the file's own bytes, a mark's included.
  WholeFile read =
      ReadWholeFile(path, StoreReadLimit(path), FileKind::kBinary, Expect::kLinesEnded);
  // Appended only to a file read whole: said when it is over its limit or cannot be read.
  if (read.Verdict() == ReadVerdict::kTooLarge || read.Unreadable()) {
    SayReadVerdict(read, 1137);
    return failed(ReadFailureOf(path, read));
  }
  // A whole file's bytes are taken, not copied; one cut short is copied (it is kept as well).
  std::string old = read.Bytes()       ? std::move(*read.Bytes())
                    : read.BytesKept() ? *read.BytesKept()
                                       : std::string();
  StoreFileGuard file;
  // A file that is no lexicon (another encoding, junk) is kept as "<file>.damaged" and said
  // before a new lexicon takes its place; cut back to its first line it would be lost.
  if (!old.empty() &&
      (old.find('\0') != std::string::npos ||
       old.substr(0, old.find_first_of("\r\n")).find("SAPLEX") == std::string::npos)) {
    file.Read(path, FileFound::kDamaged);
    if (!file.MayWrite()) return false;
    if (FileResult cut = TruncateFile(path, 0); !cut) return failed(std::move(cut));
    old.clear();
  }
  if (old.empty()) {
    head = std::string(kLexiconMagic) + "\r\n#\r\n";
  } else {
    // An entry cut short (a write stopped, a copy cut) is dropped: closing it would make its
    // half a live entry. The file as it was is kept first and said, as is one cut inside its
    // last line: the cut may have taken the user's last entry.
    const size_t keep = CompleteLength(old);
    if (keep < old.size() || read.Verdict() == ReadVerdict::kCutShort) {
      file.Read(path, FileFound::kDamaged);
      if (!file.MayWrite()) return false;  // said by the guard
    }
    if (keep < old.size()) {
      if (FileResult cut = TruncateFile(path, static_cast<long long>(keep)); !cut)
        return failed(std::move(cut));
      old.resize(keep);
    }
    if (!old.empty() && old.back() != '\n') head += "\r\n";
  }
  std::string out = head;
  out += "B" + ChapterText(chapter) + "\r\n";
  out += ">" + title + "\r\n";
  for (const std::string& k : keywordLines)
    if (!k.empty()) out += ">" + k + "\r\n";
  out += "F0\r\n";
  size_t pos = 0;
  for (;;) {
    const size_t lf = text.find('\n', pos);
    const std::string_view part =
        std::string_view(text).substr(pos, lf == std::string::npos ? std::string::npos : lf - pos);
    if (!part.empty() && part[0] == '#') out += ' ';
    out += part;
    if (lf == std::string::npos) break;
    out += "\r\n";
    pos = lf + 1;
  }
  if (text.empty() || text.back() != '\n') out += "\r\n";
  out += "#\r\n";
  // An entry whose write or sync failed is cut off again: it was not saved, and a lost
  // machine could keep it only in part.
  const long long before = FileSize(path);
  FileResult appended = AppendFileBytes(path, out);
  if (appended) return true;
  // A cut that fails as well leaves at most a last entry the next read finds incomplete.
  if (before >= 0) (void)TruncateFile(path, before);
  return failed(std::move(appended));
}

bool LexiconFiles::ReorganizeLexicon(const LexiconReorgLog& log) const {
  const std::string path = FindFileNoCase(DataPath());
  // Cut inside its last line, it is not read to its end either (kCutShort).
  LineReader in(path, StoreReadLimit(path), LineKind::kAsStored, Expect::kLinesEnded);
  auto say = [&log](const std::string& text, bool toStatus) {
    if (log) log(text, toStatus);
  };
  // A file not read to its end stays as it is: what was read is not the whole lexicon. The
  // log is narrow: each line of the message is a line of its own.
  const auto unread = [&] {
    const std::string text = FormatLangText(GetLangText(1090), {path.substr(path.rfind('/') + 1)});
    for (const std::string& line : SplitLines(text)) say(line, false);
    say(std::string(), true);
    return false;
  };
  // A lexicon in UTF-16 is left as it is: written anew it would lose its entries.
  if (in.Verdict() == ReadVerdict::kMissing || in.Verdict() == ReadVerdict::kOtherEncoding)
    return false;
  if (!ReadOn(in)) return unread();
  say(std::string(), false);
  say(GetLangText(262), false);
  std::string first;
  const bool hasFirst = in.Next(first);
  if (hasFirst && first.find("SAPLEX") == std::string::npos) return false;

  std::string out = std::string(kLexiconMagic) + "\r\n#\r\n";
  std::string entry;  // the live entry being copied, kept once its "#" is reached
  int total = 0, kept = 0;
  bool leadingHash = false;  // the "#" after the magic line is no entry
  EntryState w;
  std::string line;
  while (in.Next(line)) {
    if (w.mode == EntryState::kHeader) {
      if (!line.empty() && line[0] == 'B') {
        w.chapter = ChapterValue(line, 1);
      } else if (!line.empty() && line[0] == '>') {
        if (!w.haveTitle) {
          w.haveTitle = true;
          w.title = line.substr(1);
        } else {
          w.keywords.push_back(line.substr(1));
        }
      } else if (!line.empty() && line[0] == 'F') {
        if (line.size() > 1 && line[1] == '1') {
          w.mode = EntryState::kDeleted;
        } else {
          w.mode = EntryState::kLive;
          entry = "B" + ChapterText(w.chapter) + "\r\n>" + w.title + "\r\n";
          for (const std::string& k : w.keywords) entry += ">" + k + "\r\n";
          entry += "F0\r\n";
        }
      }
    } else if (w.mode == EntryState::kLive) {
      entry += line;
      entry += "\r\n";
    }
    if (!line.empty() && line[0] == '#') {
      if (total == 0 && w.mode == EntryState::kHeader && !w.haveTitle && hasFirst)
        leadingHash = true;
      ++total;
      if (w.mode == EntryState::kLive) {
        ++kept;
        out += entry;
      }
      if (total % 13 == 0)
        say("(" + std::to_string(kept) + GetLangText(234) + std::to_string(total) + ")", true);
      entry.clear();
      w = EntryState();
    }
  }
  if (!ReadOn(in)) return unread();
  if (const FileResult written = WriteFileAtomic(path, out); !written) {
    const std::string text = FormatLangText(GetLangText(1177), {path.substr(path.rfind('/') + 1)});
    for (const std::string& line : SplitLines(WithFileFailure(text, written))) say(line, false);
    say(std::string(), true);
    return false;
  }
  std::string label = GetLangText(235);
  label.erase(0, label.find_first_not_of(' '));
  say(label + std::to_string(kept) + GetLangText(234) +
          std::to_string(total - (leadingHash ? 1 : 0)),
      false);
  say(std::string(), false);
  say(std::string(), true);
  return true;
}

ReadOutcome LexiconFiles::ReadChapterFile(std::vector<LEXBOOKS>& chapters, bool& damaged) const {
  const std::string path = FindFileNoCase(ChapterPath());
  // A few dozen chapters at most; a huge file would hang the start.
  const TextLines read = ReadTextLines(path, StoreReadLimit(path), Expect::kLinesEnded);
  const std::vector<std::string>* lines = read.LinesKept();
  if (!lines) return read;
  for (const std::string& line : *lines) {
    // The number follows the last "#": a chapter name may hold one itself.
    const size_t hash = line.rfind('#');
    if (hash == std::string::npos) {
      damaged = damaged || !line.empty();
      continue;
    }
    chapters.push_back({line.substr(0, hash), std::atoi(line.c_str() + hash + 1)});
  }
  damaged = damaged || read.NulLines() > 0;
  return read;
}

void LexiconFiles::LoadLexiconChapters(std::vector<LEXBOOKS>& chapters,
                                       StoreFileGuard* guard) const {
  StoreFileGuard local;
  StoreFileGuard& file = guard ? *guard : local;
  chapters.clear();
  const std::string path = FindFileNoCase(ChapterPath());
  bool damaged = false;
  const ReadOutcome read = ReadChapterFile(chapters, damaged);
  SortLexiconChapters(chapters);
  file.Read(read, damaged);
  if (!chapters.empty()) return;
  const std::vector<LEXBOOKS> defaults = {
      {GetLangText(1011), 1}, {GetLangText(1012), 2}, {GetLangText(1013), 3}};
  // A file not read is left as it is (the guard asks at a save); without a copy of a damaged
  // one the defaults serve this run unwritten.
  if (file.Found() == FileFound::kUnreadable || !SaveLexiconChapters(defaults, &file)) {
    chapters = defaults;
    SortLexiconChapters(chapters);
    return;
  }
  // (The defaults just written: the guard has its verdict of the file before them.)
  static_cast<void>(ReadChapterFile(chapters, damaged));
  SortLexiconChapters(chapters);
}

bool LexiconFiles::SaveLexiconChapters(const std::vector<LEXBOOKS>& chapters,
                                       StoreFileGuard* guard) const {
  std::vector<std::string_view> names;
  for (const LEXBOOKS& c : chapters) names.push_back(c.name);
  if (!NamesFitFile(names, LexiconLineUse(), ChapterPath())) return false;
  if (guard && !guard->MayWrite()) return false;
  std::vector<std::string> lines;
  lines.reserve(chapters.size());
  for (const LEXBOOKS& c : chapters) lines.push_back(c.name + "#" + ChapterText(c.number));
  const FileResult written = WriteTextLines(FindFileNoCase(ChapterPath()), lines);
  if (!written) ShowFileError(1174, written);
  return written.Ok();
}

NameUse LexiconLineUse() {
  NameUse use;
  use.mayBeEmpty = true;
  return use;
}

void SortLexiconChapters(std::vector<LEXBOOKS>& chapters) {
  std::stable_sort(chapters.begin(), chapters.end(), [](const LEXBOOKS& a, const LEXBOOKS& b) {
    return CompareTextNoCase(a.name, b.name) < 0;
  });
}

int16_t ChapterNumberByName(const std::vector<LEXBOOKS>& chapters, const std::string& name) {
  for (const LEXBOOKS& c : chapters)
    if (c.name == name) return static_cast<int16_t>(c.number);
  return 0;
}

int16_t NewChapterNumber(const std::vector<LEXBOOKS>& chapters,
                         const std::function<int(int count)>& random) {
  if (chapters.empty()) return 1;
  std::vector<bool> used(999, false);
  for (const LEXBOOKS& c : chapters) {
    const uint16_t n = static_cast<uint16_t>(c.number);
    if (n < used.size()) used[n] = true;
  }
  std::vector<int16_t> free;
  for (int16_t n = 1; n <= 998; ++n)
    if (!used[static_cast<size_t>(n)]) free.push_back(n);
  if (free.empty()) return 0;
  const int pick = random ? random(static_cast<int>(free.size())) : 0;
  return free[static_cast<size_t>(std::clamp(pick, 0, static_cast<int>(free.size()) - 1))];
}

}  // namespace tav

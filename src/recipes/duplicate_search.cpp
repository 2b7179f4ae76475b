#include "recipes/duplicate_search.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/big_buffer.h"
#include "recipedb/recipe_records.h"
#include "recipedb/recipe_store.h"
#include "recipedb/record_file.h"
#include "recipes/record_scan.h"
#include "services/context.h"
#include "services/options_store.h"

namespace tav {

namespace {

// Bits 24-31 of the key: the line count modulo 255.
constexpr uint32_t kLineCountBits = 0xFF000000u;

REZINDEX ResultEntry(const REZBLOCK& r, const DUPESBOOK& book, const DUPESENTRY& e) {
  REZINDEX x;
  x.SetTitle(r.title);
  x.number = r.number;
  x.offset = e.offset;
  x.length = e.length;
  x.bookId = static_cast<int16_t>(book.bookId);
  x.flags = r.flags;
  std::memcpy(x.categories, r.categories, sizeof x.categories);
  return x;
}

// Mixes a value into a key of the classes and lines inside a run. Two texts that mix to the
// same key only share a class or a line list: SameRecipe still decides.
uint64_t Mix(uint64_t h, uint64_t v) {
  return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}
uint64_t Mix(uint64_t h, const std::string& text) {
  return Mix(h, std::hash<std::string_view>{}(text));
}

constexpr uint32_t kNoSlot = UINT32_MAX;
constexpr uint32_t kUnread = UINT32_MAX;     // a slot's line count: not read, or it cannot be
constexpr uint32_t kTaken = UINT32_MAX - 1;  // found as a copy (its entry's key 0), before or now
constexpr uint32_t kAskEvery = 4096;         // recipes between two questions to keepGoing

// A recipe of a run (entries of equal key and title, two or more), with what the recipes it can
// equal are found by. The slots of a run stand together, in sequence order.
struct Slot {
  uint32_t pos = 0;     // place in the sequence of all books' entries
  uint32_t runEnd = 0;  // at the first slot of a run: the slot after its last; else 0
  uint32_t cls = 0;     // the class of the fields the boxes ask to be equal, folded
  uint32_t lineCount = kUnread;
  uint64_t lineFrom : 40 = 0;  // its lines' keys in the key list, sorted, where a share is asked
  uint64_t text : 24 = 0;      // its text's key, where equal texts are asked for
};
static_assert(sizeof(Slot) == 24);

// The class of a recipe: SameRecipe asks for equal titles and, by the criteria, equal line
// counts, lines on both sides or on neither, the same author, source, categories and keywords;
// recipes that differ there are in different classes.
uint64_t ClassOf(const REZBLOCK& r, const DupesCriteria& c, int percent) {
  uint64_t h = Mix(0, r.title);
  if (percent > 0) h = Mix(h, uint64_t{r.lines.empty()});
  if (c.sameLineCount) h = Mix(h, uint64_t{r.lines.size()});
  if (c.sameAuthor) h = Mix(h, r.createdBy);
  if (c.sameSource) h = Mix(h, r.source);
  if (c.sameCategories)
    for (uint16_t id : r.categories) h = Mix(h, uint64_t{id});
  if (c.sameKeywords) h = Mix(h, r.hint);
  return h;
}

// A key folded to 32 bits: keys that fold alike only give a recipe more candidates.
uint32_t Fold(uint64_t h) {
  return static_cast<uint32_t>(h ^ (h >> 32));
}

// A line within its class.
uint32_t LineKey(uint64_t cls, const REZZUTAT& line) {
  return Fold(Mix(Mix(Mix(cls, line.amount), line.unit), line.text));
}

// How much of the preparation texts SameRecipe compares.
constexpr size_t kComparedText = 80;

// The part of a text SameRecipe compares, up to 80 characters: its length above a hash. Two
// texts of one such length are equal only where their keys are; texts of different lengths
// are left to SameRecipe (the shorter may begin the longer).
constexpr int kTextHashBits = 17;
uint32_t TextKey(const std::string& text) {
  const std::string_view head = std::string_view(text).substr(0, kComparedText);
  return static_cast<uint32_t>(head.size()) << kTextHashBits |
         (Fold(std::hash<std::string_view>{}(head)) & ((1u << kTextHashBits) - 1));
}
bool TextsCanBeEqual(uint32_t a, uint32_t b) {
  return a == b || (a >> kTextHashBits) != (b >> kTextHashBits);
}

// The first recipes of a run: those that no earlier recipe of the run equals. Comparing each
// first recipe with every later recipe not yet found puts a recipe into the group of the
// earliest first recipe that equals it, so each recipe is compared only with first recipes,
// and of them only with those its lines allow to equal it. A first recipe of E lines needs
// k = ceil(percent × E / 100) of them paired one to one with a later recipe's: its lines are
// listed under their keys (a line it holds twice under the key's first and second element),
// and a later recipe counts, over its own lines' lists, how many it shares with each first
// recipe; those with k or more can equal it, the earliest first. With no share asked for, or
// no lines, a first recipe is listed under its class. So a recipe's work grows with the first
// recipes that share its lines, never with the copies found or with the run's other recipes.
class FirstRecipes {
 public:
  // For the next run.
  void Reset() {
    table_.assign(16, Place());
    used_ = 0;
    shift_ = 60;
    entries_.clear();
    firsts_.clear();
    stampNow_ = 0;
  }

  // Lists the run's k-th recipe as a first recipe under its elements; it needs `need` of
  // them shared.
  void Add(uint32_t k, const std::vector<uint64_t>& elements, uint32_t need) {
    const uint32_t l = static_cast<uint32_t>(firsts_.size());
    firsts_.push_back({k, need, 0, 0});
    for (const uint64_t x : elements) {
      if (2 * (used_ + 1) > table_.size()) Grow();
      Place& place = table_[Find(x)];
      if (place.head == kEmpty) ++used_;
      entries_.push_back({l, place.head});
      place.head = static_cast<uint32_t>(entries_.size() - 1);
    }
  }

  // The first recipes that share enough elements with a recipe of `elements`, in the run's
  // order, as their slots in the run.
  const std::vector<uint32_t>& Of(const std::vector<uint64_t>& elements) {
    out_.clear();
    touched_.clear();
    ++stampNow_;
    for (const uint64_t x : elements)
      for (uint32_t at = table_[Find(x)].head; at != kEmpty; at = entries_[at].next) {
        const uint32_t l = entries_[at].first;
        First& f = firsts_[l];
        if (f.stamp != stampNow_) {
          f.stamp = stampNow_;
          f.count = 0;
          touched_.push_back(l);
        }
        ++f.count;
      }
    for (const uint32_t l : touched_)
      if (firsts_[l].count >= firsts_[l].need) out_.push_back(l);
    std::sort(out_.begin(), out_.end());
    for (uint32_t& l : out_) l = firsts_[l].slot;
    return out_;
  }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  struct Place {
    uint64_t element = 0;
    uint32_t head = kEmpty;  // the element's last list entry, kEmpty for an empty place
  };
  struct Entry {
    uint32_t first, next;  // a first recipe, the element's entry before
  };
  struct First {
    uint32_t slot, need, count, stamp;
  };

  // The place of element x in the table: where it stands, or the empty place it would take.
  size_t Find(uint64_t x) {
    const size_t mask = table_.size() - 1;
    size_t at = static_cast<size_t>((x * 0x9E3779B97F4A7C15ull) >> shift_) & mask;
    while (table_[at].head != kEmpty && table_[at].element != x) at = (at + 1) & mask;
    table_[at].element = x;  // an empty place keeps the element asked for: taken at once or not
    return at;
  }
  void Grow() {
    std::vector<Place> old(2 * table_.size());
    old.swap(table_);
    shift_ = 64 - std::countr_zero(table_.size());
    for (const Place& p : old)
      if (p.head != kEmpty) table_[Find(p.element)].head = p.head;
  }

  std::vector<Place> table_;
  size_t used_ = 0;
  int shift_ = 60;
  std::vector<Entry> entries_;
  std::vector<First> firsts_;
  std::vector<uint32_t> touched_, out_;
  uint32_t stampNow_ = 0;
};

// The lines SameRecipe asks of two recipes of e and f lines: a share of A's lines paired with
// B's (counted by `pairs` only when it decides), lines on both sides or on neither, and by the
// criteria as many.
template <typename CountPairs>
bool LinesAllow(const DupesCriteria& c, long long e, long long f, CountPairs pairs) {
  const long long percent = std::clamp(c.percent, 0, 100);
  if (e > 0) {
    if (percent > 0 && percent * e > pairs() * 100LL) return false;
  } else if (f != 0 && percent > 0) {
    return false;
  }
  return !c.sameLineCount || e == f;
}

// The texts' first 80 characters, as far as the shorter goes.
bool TextsBegin(std::string_view a, std::string_view b) {
  const size_t m = std::min({kComparedText, a.size(), b.size()});
  return a.substr(0, m) == b.substr(0, m);
}

}  // namespace

bool ScanBookForDupes(const std::string& recordFile, bool sameLineCount,
                      std::vector<DUPESENTRY>& entries) {
  BookRecordScanner scan;
  if (!scan.Open(recordFile, false)) return false;
  char* record = nullptr;
  int32_t length = 0;
  long long offset = 0;
  while (scan.Next(record, length, offset)) {
    if (record[kRecordDeletedPos] != 0) continue;
    uint32_t key;
    std::memcpy(&key, record + 7, 4);
    if (!sameLineCount) key &= ~kLineCountBits;
    // A key of 0 marks a recipe already found; a live record whose key happens to be 0 stays
    // in the search under another key with no other bits set.
    if (key == 0) key = kLineCountBits;
    // The title as the record's decoding gives it: from the end of the head to its NUL or the
    // end of the record.
    std::string_view title;
    if (length > kRecordHeadSize) {
      title =
          std::string_view(record + kRecordHeadSize, static_cast<size_t>(length - kRecordHeadSize));
      title = title.substr(0, title.find('\0'));
    }
    entries.push_back({static_cast<int32_t>(key), static_cast<int32_t>(offset), length,
                       static_cast<uint32_t>(std::hash<std::string_view>{}(title))});
  }
  return true;
}

int CountEqualLinePairs(const REZBLOCK& a, const REZBLOCK& b) {
  std::vector<bool> used(b.lines.size(), false);
  int pairs = 0;
  for (const REZZUTAT& la : a.lines) {
    for (size_t j = 0; j < b.lines.size(); ++j) {
      const REZZUTAT& lb = b.lines[j];
      if (used[j] || la.amount != lb.amount || la.unit != lb.unit || la.text != lb.text) continue;
      used[j] = true;
      ++pairs;
      break;
    }
  }
  return pairs;
}

bool SameRecipe(const REZBLOCK& a, const REZBLOCK& b, const DupesCriteria& c) {
  if (a.title != b.title) return false;
  if (!LinesAllow(c, static_cast<long long>(a.lines.size()), static_cast<long long>(b.lines.size()),
                  [&] { return static_cast<long long>(CountEqualLinePairs(a, b)); }))
    return false;
  if (c.sameText && !TextsBegin(a.text, b.text)) return false;
  if (c.sameAuthor && a.createdBy != b.createdBy) return false;
  if (c.sameSource && a.source != b.source) return false;
  if (c.sameCategories && std::memcmp(a.categories, b.categories, sizeof a.categories) != 0)
    return false;
  if (c.sameKeywords && a.hint != b.hint) return false;
  return true;
}

namespace {

// What SameRecipe compares of a recipe, by the criteria, kept in a few hundred bytes: the fields
// that must be equal in one string, the text's first 80 characters, and the ingredient lines,
// each as one key, sorted. A first recipe is kept so from where it is read until its last copy.
class ComparedRecipe {
 public:
  void Take(const REZBLOCK& r, const DupesCriteria& c) {
    thread_local RecordComparedFields v;  // room reused from recipe to recipe
    v.title = r.title;
    v.hint = r.hint;
    v.createdBy = r.createdBy;
    v.source = r.source;
    v.text = r.text;
    std::memcpy(v.categories, r.categories, sizeof v.categories);
    v.lines.clear();
    for (const REZZUTAT& line : r.lines) v.lines.push_back({line.amount, line.unit, line.text});
    Take(v, c);
  }
  void Take(const RecordComparedFields& r, const DupesCriteria& c) {
    fields_.clear();
    Put(fields_, r.title);
    if (c.sameAuthor) Put(fields_, r.createdBy);
    if (c.sameSource) Put(fields_, r.source);
    if (c.sameCategories)
      fields_.append(reinterpret_cast<const char*>(r.categories), sizeof r.categories);
    if (c.sameKeywords) Put(fields_, r.hint);
    if (c.sameText) text_.assign(r.text.substr(0, kComparedText));
    lineCount_ = r.lines.size();
    lines_.clear();
    if (c.percent <= 0) return;
    // The lines in the order of their amount, unit and text, so that equal lines of two
    // recipes meet in one walk.
    thread_local std::vector<uint32_t> order;  // room reused from recipe to recipe
    order.resize(lineCount_);
    for (uint32_t i = 0; i < lineCount_; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&r](uint32_t x, uint32_t y) {
      const RecordComparedFields::Line &a = r.lines[x], &b = r.lines[y];
      return std::tie(a.amount, a.unit, a.text) < std::tie(b.amount, b.unit, b.text);
    });
    for (const uint32_t i : order) {
      Put(lines_, r.lines[i].amount);
      Put(lines_, r.lines[i].unit);
      Put(lines_, r.lines[i].text);
    }
  }
  // What another took, in the bytes it takes and no more.
  void Keep(const ComparedRecipe& o) {
    fields_ = o.fields_;
    text_ = o.text_;
    lines_ = o.lines_;
    lineCount_ = o.lineCount_;
  }

  // SameRecipe(a, b) of the recipes taken.
  friend bool SameCompared(const ComparedRecipe& a, const ComparedRecipe& b,
                           const DupesCriteria& c) {
    if (a.fields_ != b.fields_) return false;
    if (!LinesAllow(c, static_cast<long long>(a.lineCount_), static_cast<long long>(b.lineCount_),
                    [&] { return Pairs(a.lines_, b.lines_); }))
      return false;
    return !c.sameText || TextsBegin(a.text_, b.text_);
  }

 private:
  // A piece with its length before it, so that no two lists of pieces give one string.
  static void Put(std::string& to, std::string_view piece) {
    const uint32_t n = static_cast<uint32_t>(piece.size());
    to.append(reinterpret_cast<const char*>(&n), 4);
    to.append(piece);
  }
  static std::string_view Next(std::string_view& from) {
    uint32_t n;
    std::memcpy(&n, from.data(), 4);
    const std::string_view piece = from.substr(4, n);
    from.remove_prefix(4 + n);
    return piece;
  }
  // Equal lines of two sorted line lists, paired one to one.
  static long long Pairs(std::string_view a, std::string_view b) {
    using Line = std::tuple<std::string_view, std::string_view, std::string_view>;
    auto next = [](std::string_view& from) {
      const std::string_view amount = Next(from), unit = Next(from);
      return Line(amount, unit, Next(from));
    };
    long long pairs = 0;
    bool hasX = !a.empty(), hasY = !b.empty();
    Line x = hasX ? next(a) : Line(), y = hasY ? next(b) : Line();
    while (hasX && hasY) {
      const auto order = x <=> y;
      if (order == 0) ++pairs;
      if (order <= 0 && (hasX = !a.empty())) x = next(a);
      if (order >= 0 && (hasY = !b.empty())) y = next(b);
    }
    return pairs;
  }

  std::string fields_, text_, lines_;
  size_t lineCount_ = 0;
};

// One search of a DuplicateFinder, phase by phase: the runs of equal key and title are found,
// their recipes read once in file order for their classes and lines, the runs decided by these
// keys, the pairs decided compared in a second reading in file order (a run whose pair is not
// equal decided again), the entries taken as first of a comparison in turn, and the groups
// handed on in the order of their first recipe.
class DupesSearch {
 public:
  explicit DupesSearch(DuplicateFinder& finder)
      : f_(finder), percent_(std::clamp(finder.criteria.percent, 0, 100)) {
    // The entries of all books as one sequence: book b's from starts_[b] on.
    for (const DUPESBOOK& b : f_.books) {
      starts_.push_back(n_);
      n_ += static_cast<uint32_t>(b.entries.size());
    }
  }

  int Run() {
    FindRuns();
    if (ReadClasses() && DecideRuns() && CompareInFileOrder()) {
      DecideAgain();
      CompareRuns();
    }
    return HandOn();
  }

 private:
  // A copy found: what its result entry takes beyond the first recipe's title and its own
  // entry.
  struct Copy {
    uint32_t pos;
    int32_t number;
    uint16_t categories[10];
    uint8_t flags;
  };
  static Copy CopyOf(const REZBLOCK& r, uint32_t pos) {
    Copy c{pos, r.number, {}, r.flags};
    std::memcpy(c.categories, r.categories, sizeof c.categories);
    return c;
  }
  // A group found: its first recipe, as the results give it, and its copies.
  struct Group {
    uint32_t first;
    uint32_t slot;  // the first recipe's
    REZINDEX firstEntry;
    std::vector<Copy> copies;
  };
  static constexpr int32_t kCannotRead = -1;
  static constexpr uint32_t kNoGroup = UINT32_MAX, kNotKept = UINT32_MAX;

  size_t BookAt(uint32_t pos) const {
    return static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), pos) -
                               starts_.begin() - 1);
  }
  DUPESENTRY& EntryAt(uint32_t pos) {
    const size_t b = BookAt(pos);
    return f_.books[b].entries[pos - starts_[b]];
  }

  // The runs: entries of equal key and title, in sequence order. The entries are spread over
  // buckets of a few hundred by a hash of key and title, and each bucket is sorted while it
  // stays in the caches: no sort of the whole sequence, whose cost per entry would grow with it.
  // The tables of the search are some bytes for each entry: BigVector keeps their first use
  // cheap.
  void FindRuns() {
    slotOf_.assign(n_, kNoSlot);
    auto keyOf = [](const DUPESENTRY& e) {
      return uint64_t{static_cast<uint32_t>(e.key)} << 32 | e.title;
    };
    const int bits = std::bit_width(n_ / 256u);
    auto bucketOf = [bits](uint64_t key) {
      return bits == 0 ? size_t{0}
                       : static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    };
    std::vector<uint32_t> at((size_t{1} << bits) + 1, 0);
    for (const DUPESBOOK& b : f_.books)
      for (const DUPESENTRY& e : b.entries) ++at[bucketOf(keyOf(e)) + 1];
    for (size_t k = 1; k < at.size(); ++k) at[k] += at[k - 1];
    struct KeyPos {  // twelve bytes: a key as two halves
      uint32_t high, low, pos;
      bool operator<(const KeyPos& o) const {
        return std::tie(high, low, pos) < std::tie(o.high, o.low, o.pos);
      }
      bool SameKey(const KeyPos& o) const { return high == o.high && low == o.low; }
    };
    BigVector<KeyPos> order(n_);
    std::vector<uint32_t> next(at.begin(), at.end() - 1);
    uint32_t pos = 0;
    for (const DUPESBOOK& b : f_.books)
      for (const DUPESENTRY& e : b.entries) {
        const uint64_t key = keyOf(e);
        order[next[bucketOf(key)]++] = {static_cast<uint32_t>(key >> 32),
                                        static_cast<uint32_t>(key), pos++};
      }
    for (size_t k = 0; k + 1 < at.size(); ++k)
      std::sort(order.begin() + at[k], order.begin() + at[k + 1]);
    auto runEnd = [&](uint32_t r) {
      uint32_t end = r + 1;
      while (end < n_ && order[end].SameKey(order[r])) ++end;
      return end;
    };
    size_t inRuns = 0;
    for (uint32_t r = 0, end; r < n_; r = end)
      if ((end = runEnd(r)) - r >= 2) inRuns += end - r;
    slots_.reserve(inRuns);
    for (uint32_t r = 0, end; r < n_; r = end) {
      if ((end = runEnd(r)) - r < 2) continue;
      const size_t first = slots_.size();
      for (uint32_t k = r; k < end; ++k) {
        slotOf_[order[k].pos] = static_cast<uint32_t>(slots_.size());
        slots_.push_back({order[k].pos, 0});
      }
      slots_[first].runEnd = static_cast<uint32_t>(slots_.size());
    }
  }

  // Each book's record file stays open while its recipes are read.
  RecordWindow* FileOf(size_t b) {
    if (files_.empty()) {
      files_.resize(f_.books.size());
      tried_.assign(f_.books.size(), 0);
    }
    if (!tried_[b]) {
      tried_[b] = 1;
      (void)files_[b].Open(TdbList::BookFilePath(f_.books[b].name, ".bok"));
    }
    return files_[b].IsOpen() ? &files_[b] : nullptr;
  }

  // An entry's recipe: through its book's window while the books are read front to back, else
  // record by record.
  bool Read(size_t b, const DUPESENTRY& e, REZBLOCK& r, bool inFileOrder) {
    if (f_.readRecipe) {
      r = REZBLOCK();
      return f_.readRecipe(f_.books[b], e, r);
    }
    TdbList* store = ctx().dbList;
    RecordWindow* w = store ? FileOf(b) : nullptr;
    if (!w) return false;
    REZINDEX where;
    where.offset = e.offset;
    where.length = e.length;
    return inFileOrder ? store->ReadRecordFrom(*w, where, r, f_.books[b].name)
                       : store->ReadRecordFrom(w->File(), where, r, f_.books[b].name);
  }

  // What the recipes a recipe can equal are found by, read book by book in file order (the
  // windows read the files front to back): every recipe of a run, a class, its lines' keys
  // (sorted, so that equal lines stand together) and the key of its text. False when the
  // search was stopped.
  bool ReadClasses() {
    // Room for a dozen lines a recipe, as most have; more make the list grow.
    if (percent_ > 0) lineKeys_.reserve(slots_.size() * 12);
    REZBLOCK r;
    uint32_t pos = 0, reads = 0;
    for (size_t b = 0; b < f_.books.size(); ++b) {
      for (const DUPESENTRY& e : f_.books[b].entries) {
        // The slots lie in run order, the entries in file order: a slot wanted a few entries
        // on is fetched now, so that a million recipes cost what a quarter million do.
        constexpr uint32_t kAhead = 8;
        if (pos + kAhead < n_ && slotOf_[pos + kAhead] != kNoSlot)
          __builtin_prefetch(&slots_[slotOf_[pos + kAhead]], 1);
        const uint32_t s = slotOf_[pos++];
        if (s == kNoSlot) continue;
        if (e.key == 0) {
          slots_[s].lineCount = kTaken;
          continue;
        }
        if (f_.keepGoing && ++reads % kAskEvery == 0 && !f_.keepGoing()) return false;
        if (!Read(b, e, r, true)) continue;
        Slot& slot = slots_[s];
        const uint64_t cls = ClassOf(r, f_.criteria, percent_);
        slot.cls = Fold(cls);
        slot.lineFrom = lineKeys_.size();
        slot.lineCount = static_cast<uint32_t>(r.lines.size());
        if (f_.criteria.sameText) slot.text = TextKey(r.text);
        if (percent_ > 0) {
          for (const REZZUTAT& line : r.lines) lineKeys_.push_back(LineKey(cls, line));
          std::sort(lineKeys_.end() - static_cast<ptrdiff_t>(r.lines.size()), lineKeys_.end());
        }
      }
      if (!files_.empty()) files_[b].Release();
    }
    return true;
  }

  // A recipe's elements in the lists of first recipes: its lines' keys, each with which of the
  // recipe's equal lines it is; its class where no share of lines is asked for or it has none.
  void ElementsOf(const Slot& slot) {
    elements_.clear();
    if (percent_ == 0 || slot.lineCount == 0) {
      elements_.push_back(uint64_t{slot.cls} << 32 | UINT32_MAX);
      return;
    }
    const uint32_t* key = &lineKeys_[slot.lineFrom];
    uint32_t same = 0;
    for (uint32_t i = 0; i < slot.lineCount; ++i) {
      same = i > 0 && key[i] == key[i - 1] ? same + 1 : 0;
      elements_.push_back(uint64_t{key[i]} << 32 | same);
    }
  }
  // How many elements a first recipe of `lines` lines needs shared with a later recipe.
  uint32_t Needed(uint32_t lines) const {
    if (percent_ == 0 || lines == 0) return 1;
    return static_cast<uint32_t>((static_cast<uint64_t>(percent_) * lines + 99) / 100);
  }

  bool ReadWhole(const Slot& slot, REZBLOCK& r) {
    const size_t b = BookAt(slot.pos);
    return Read(b, f_.books[b].entries[slot.pos - starts_[b]], r, false);
  }

  // A slot's fate, where its lines' keys stood once its run is decided: a copy of the first
  // recipe of slot f, as kFateCopy | f, else the copies it has yet to meet.
  static constexpr uint64_t kFateCopy = uint64_t{1} << 39;
  static bool IsCopy(const Slot& slot) {
    return slot.lineCount < kTaken && (slot.lineFrom & kFateCopy) != 0;
  }

  // Every run decided by its keys alone: each recipe, in the run's order, is a copy of the
  // earliest first recipe whose lines and text allow it to be equal, or a first recipe. Where
  // keys are alike by chance or a text begins another, the comparison tells otherwise, and
  // that run is decided again (DecideAgain). False when the search was stopped.
  bool DecideRuns() {
    uint32_t decided = 0;
    for (uint32_t s = 0; s < slots_.size(); s = slots_[s].runEnd) {
      Slot* run = slots_.data() + s;
      const uint32_t size = run[0].runEnd - s;
      first_.Reset();
      for (uint32_t b = 0; b < size; ++b) {
        if (run[b].lineCount >= kTaken) continue;
        if (f_.keepGoing && ++decided % kAskEvery == 0 && !f_.keepGoing()) return false;
        // The lines' keys lie in file order, the slots in run order: so as the slots above.
        if (b + 4 < size && run[b + 4].lineCount < kTaken && percent_ > 0)
          __builtin_prefetch(&lineKeys_[run[b + 4].lineFrom]);
        ElementsOf(run[b]);
        uint64_t fate = 0;
        for (const uint32_t a : first_.Of(elements_)) {
          if (f_.criteria.sameText && !TextsCanBeEqual(run[a].text, run[b].text)) continue;
          ++run[a].lineFrom;  // its fate: one copy more
          fate = kFateCopy | (s + a);
          break;
        }
        if (fate == 0) first_.Add(b, elements_, Needed(run[b].lineCount));
        run[b].lineFrom = fate;
      }
    }
    BigVector<uint32_t>().swap(lineKeys_);
    return true;
  }

  // Whether the slot is read in the second reading: a first recipe with copies, or a copy.
  bool ReadAgain(const Slot& slot) const {
    return slot.lineCount < kTaken && (IsCopy(slot) || slot.lineFrom > 0);
  }

  // The bytes of the entry i of book b (sequence place pos) for the second reading: from the
  // window of the book's file taken last, else read anew: a window where more records needed
  // follow within its reach, else the record alone. Empty when they cannot be read.
  std::string_view RecordBytes(size_t b, size_t i, uint32_t pos) {
    constexpr long long kWindow = 256 * 1024;
    const DUPESENTRY& e = f_.books[b].entries[i];
    RecordWindow* file = ctx().dbList ? FileOf(b) : nullptr;
    if (!file || e.offset < kBookHeaderSize || e.length <= 0) return {};
    const long long from = e.offset, n = e.length;
    if (from >= windowAt_ && from + n <= windowAt_ + static_cast<long long>(window_.size()))
      return std::string_view(window_).substr(static_cast<size_t>(from - windowAt_),
                                              static_cast<size_t>(n));
    long long want = n;
    int ahead = 0;
    const std::vector<DUPESENTRY>& entries = f_.books[b].entries;
    for (size_t j = i + 1; j < entries.size() && j <= i + 64 && want < kWindow; ++j) {
      if (entries[j].offset + static_cast<long long>(entries[j].length) > from + kWindow) break;
      const uint32_t s = slotOf_[pos + (j - i)];
      if (s != kNoSlot && ReadAgain(slots_[s]) && ++ahead == 2) want = std::max(n, kWindow);
    }
    // Never more than the file holds, whatever the entry claims.
    const long long size = file->File().Size();
    windowAt_ = from;
    window_.clear();
    if (from >= size) return {};
    window_.resize(static_cast<size_t>(std::min(want, size - from)));
    const long long got = file->File().ReadAt(from, window_.data(), window_.size());
    window_.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return std::string_view(window_).substr(0, static_cast<size_t>(n));
  }

  // The decided pairs compared, book by book in file order: a first recipe with copies is read
  // where it stands and kept, as ComparedRecipe, until its last copy; of each copy only the
  // fields compared are read where it stands. So a copy costs less than reading it once more.
  // A pair found unequal, or a recipe that cannot be read, has its run decided again. False
  // when the search was stopped.
  bool CompareInFileOrder() {
    // The first recipes kept, each with its group; a first recipe's slot names its place here
    // (in `cls`, which the runs decided need no more), a place given up is taken again.
    struct Kept {
      ComparedRecipe recipe;
      uint32_t group;
    };
    std::vector<Kept> kept;
    std::vector<uint32_t> free;
    ComparedRecipe copy;
    RecordComparedFields fields;
    REZBLOCK r;
    size_t firsts = 0;
    for (const Slot& slot : slots_) firsts += !IsCopy(slot) && ReadAgain(slot);
    groups_.reserve(firsts);
    uint32_t pos = 0, reads = 0;
    for (size_t b = 0; b < f_.books.size(); ++b) {
      const std::vector<DUPESENTRY>& entries = f_.books[b].entries;
      windowAt_ = 0;
      window_.clear();
      for (size_t i = 0; i < entries.size(); ++i, ++pos) {
        const uint32_t s = slotOf_[pos];
        if (s == kNoSlot || !ReadAgain(slots_[s])) continue;
        Slot& slot = slots_[s];
        if (f_.keepGoing && ++reads % kAskEvery == 0 && !f_.keepGoing()) return false;
        std::string_view bytes;
        if (!f_.readRecipe) {
          bytes = RecordBytes(b, i, pos);
          if (!bytes.empty() && bytes[0] != '#') bytes = {};  // no record: its run is read again
        }
        if (!IsCopy(slot)) {
          bool ok;
          if (f_.readRecipe) {
            ok = Read(b, entries[i], r, true);
          } else if ((ok = !bytes.empty())) {
            ClearRezBlock(r);
            DecodeRecipeRecord(bytes, r);
          }
          slot.cls = kNotKept;
          if (!ok) continue;  // its copies find it missing
          if (free.empty()) {
            free.push_back(static_cast<uint32_t>(kept.size()));
            kept.emplace_back();
          }
          slot.cls = free.back();
          free.pop_back();
          copy.Take(r, f_.criteria);
          kept[slot.cls].recipe.Keep(copy);
          kept[slot.cls].group = static_cast<uint32_t>(groups_.size());
          groups_.push_back({pos, s, ResultEntry(r, f_.books[b], entries[i]), {}});
          continue;
        }
        const uint32_t a = static_cast<uint32_t>(slot.lineFrom & UINT32_MAX);
        Kept* first = slots_[a].cls == kNotKept ? nullptr : &kept[slots_[a].cls];
        bool same = false;
        Copy found{pos, 0, {}, 0};
        if (first) {
          if (f_.readRecipe) {
            if (Read(b, entries[i], r, true)) {
              copy.Take(r, f_.criteria);
              same = SameCompared(first->recipe, copy, f_.criteria);
              found = CopyOf(r, pos);
            }
          } else if (!bytes.empty()) {
            DecodeComparedFields(bytes, fields);
            copy.Take(fields, f_.criteria);
            same = SameCompared(first->recipe, copy, f_.criteria);
            found.number = fields.number;
            found.flags = fields.flags;
            std::memcpy(found.categories, fields.categories, sizeof found.categories);
          }
        }
        if (same)
          groups_[first->group].copies.push_back(found);
        else
          unsure_.push_back(s);
        if (first && --slots_[a].lineFrom == 0) {
          first->recipe = ComparedRecipe();
          free.push_back(slots_[a].cls);
        }
      }
      if (!files_.empty()) files_[b].Release();
    }
    std::string().swap(window_);
    return true;
  }

  // The runs where a decided pair was not equal, decided again by comparing their recipes: each
  // read, and compared with the first recipes its lines allow, earliest first, up to the first
  // that equals it.
  void DecideAgain() {
    if (unsure_.empty()) return;
    std::vector<uint32_t> firsts, again;
    for (uint32_t s = 0; s < slots_.size(); s = slots_[s].runEnd) firsts.push_back(s);
    for (const uint32_t s : unsure_)
      again.push_back(*(std::upper_bound(firsts.begin(), firsts.end(), s) - 1));
    std::sort(again.begin(), again.end());
    again.erase(std::unique(again.begin(), again.end()), again.end());
    for (Group& g : groups_) {
      const auto run = std::upper_bound(again.begin(), again.end(), g.slot);
      if (run != again.begin() && g.slot < slots_[*(run - 1)].runEnd) g.copies.clear();
    }
    for (const uint32_t s : again) DecideRunAgain(s);
  }

  void DecideRunAgain(uint32_t s) {
    Slot* run = slots_.data() + s;
    const uint32_t size = run[0].runEnd - s;
    first_.Reset();
    std::vector<uint32_t> keys, groupOf(size, kNoGroup);
    std::vector<int32_t> poolAt(size, kCannotRead);
    size_t used = 0;
    REZBLOCK r;
    for (uint32_t b = 0; b < size; ++b) {
      if (run[b].lineCount >= kTaken) continue;
      run[b].lineFrom = 0;
      if (!ReadWhole(run[b], r)) continue;  // neither a copy nor equal to any
      const uint64_t cls = ClassOf(r, f_.criteria, percent_);
      const uint32_t lines = static_cast<uint32_t>(r.lines.size());
      run[b].text = f_.criteria.sameText ? TextKey(r.text) : 0;
      elements_.clear();
      if (percent_ == 0 || lines == 0) {
        elements_.push_back(uint64_t{Fold(cls)} << 32 | UINT32_MAX);
      } else {
        keys.clear();
        for (const REZZUTAT& line : r.lines) keys.push_back(LineKey(cls, line));
        std::sort(keys.begin(), keys.end());
        for (uint32_t i = 0, same = 0; i < lines; ++i) {
          same = i > 0 && keys[i] == keys[i - 1] ? same + 1 : 0;
          elements_.push_back(uint64_t{keys[i]} << 32 | same);
        }
      }
      bool joined = false;
      for (const uint32_t a : first_.Of(elements_)) {
        if (f_.criteria.sameText && !TextsCanBeEqual(run[a].text, run[b].text)) continue;
        const REZBLOCK& ra = pool_[static_cast<size_t>(poolAt[a])];
        if (!SameRecipe(ra, r, f_.criteria)) continue;
        if (groupOf[a] == kNoGroup) {
          groupOf[a] = static_cast<uint32_t>(groups_.size());
          groups_.push_back({run[a].pos,
                             s + a,
                             ResultEntry(ra, f_.books[BookAt(run[a].pos)], EntryAt(run[a].pos)),
                             {}});
        }
        groups_[groupOf[a]].copies.push_back(CopyOf(r, run[b].pos));
        run[b].lineFrom = kFateCopy | (s + a);
        joined = true;
        break;
      }
      if (joined) continue;
      first_.Add(b, elements_, Needed(lines));
      if (used == pool_.size()) pool_.emplace_back();
      std::swap(pool_[used], r);
      poolAt[b] = static_cast<int32_t>(used++);
    }
  }

  // Every entry is taken as the first of a comparison in sequence order, the recipes of one run
  // when its first entry is taken: a first recipe hands on its group.
  void CompareRuns() {
    std::erase_if(groups_, [](const Group& g) { return g.copies.empty(); });
    std::sort(groups_.begin(), groups_.end(),
              [](const Group& x, const Group& y) { return x.slot < y.slot; });
    for (uint32_t p = 0; p < n_; ++p) {
      const uint32_t s = slotOf_[p];
      if (s == kNoSlot) {
        ++f_.done;
        if (f_.keepGoing && !f_.keepGoing()) return;
        continue;
      }
      if (slots_[s].runEnd == 0) continue;  // taken with the first of its run
      if (!CompareRun(s)) return;
    }
  }

  // The run whose first slot is s; false when the search was stopped.
  bool CompareRun(uint32_t s) {
    const Slot* run = slots_.data() + s;
    const uint32_t size = slots_[s].runEnd - s;
    auto g = std::lower_bound(groups_.begin(), groups_.end(), s,
                              [](const Group& x, uint32_t slot) { return x.slot < slot; });
    for (uint32_t a = 0; a < size; ++a) {
      ++f_.done;
      if (run[a].lineCount == kTaken || IsCopy(run[a])) continue;
      if (f_.keepGoing && !f_.keepGoing()) return false;
      if (g == groups_.end() || g->slot != s + a) continue;
      for (const Copy& c : g->copies) EntryAt(c.pos).key = 0;
      found_.push_back(std::move(*g));
      ++g;
    }
    return true;
  }

  // The groups in the order of their first recipe, which is the order a recipe-by-recipe
  // comparison finds them in, at most maxDupes of them; gives their number.
  int HandOn() {
    std::sort(found_.begin(), found_.end(),
              [](const Group& x, const Group& y) { return x.first < y.first; });
    if (static_cast<int>(found_.size()) > f_.maxDupes) {
      found_.resize(static_cast<size_t>(std::max(f_.maxDupes, 0)));
      f_.stoppedAtMax = true;
    }
    int group = 0;
    for (const Group& g : found_) {
      ++group;
      if (f_.onResult) f_.onResult(g.firstEntry);
      f_.hitList.push_back({g.firstEntry.bookId, g.firstEntry.number, group, 1});
      for (const Copy& c : g.copies) {
        // The copy's title is the first recipe's: SameRecipe found them equal.
        REZINDEX x = g.firstEntry;
        const size_t b = BookAt(c.pos);
        const DUPESENTRY& e = f_.books[b].entries[c.pos - starts_[b]];
        x.number = c.number;
        x.offset = e.offset;
        x.length = e.length;
        x.bookId = static_cast<int16_t>(f_.books[b].bookId);
        x.flags = c.flags;
        std::memcpy(x.categories, c.categories, sizeof x.categories);
        if (f_.onResult) f_.onResult(x);
        f_.hitList.push_back({x.bookId, c.number, group, 1});
      }
    }
    return static_cast<int>(found_.size());
  }

  DuplicateFinder& f_;
  const int percent_;
  std::vector<uint32_t> starts_;
  uint32_t n_ = 0;
  BigVector<uint32_t> slotOf_;
  BigVector<Slot> slots_;
  std::vector<RecordWindow> files_;
  std::vector<char> tried_;
  BigVector<uint32_t> lineKeys_;
  FirstRecipes first_;
  std::vector<uint64_t> elements_;
  std::deque<REZBLOCK> pool_;     // the first recipes of a run decided again
  std::vector<Group> groups_;     // by the first recipe's place in the files, then its slot
  std::vector<uint32_t> unsure_;  // slots whose decided pair was not equal
  std::string window_;            // bytes of the book read in the second reading
  long long windowAt_ = 0;        // their place in its file
  std::vector<Group> found_;
};

}  // namespace

int DuplicateFinder::CompareDupes() {
  hitList.clear();
  stoppedAtMax = false;
  return DupesSearch(*this).Run();
}

bool RegroupChangedRecipe(std::vector<AUTODELLIST>& hits, std::pair<int16_t, int32_t> changed,
                          const std::function<bool(int16_t, int32_t, REZBLOCK&)>& read,
                          const DupesCriteria& criteria) {
  bool found = false;
  int32_t nextGroup = 0;
  for (const AUTODELLIST& h : hits) nextGroup = std::max(nextGroup, h.group + 1);
  std::vector<AUTODELLIST> out;
  out.reserve(hits.size());
  for (size_t start = 0; start < hits.size();) {
    size_t end = start;
    bool holds = false;
    while (end < hits.size() && hits[end].group == hits[start].group) {
      holds = holds || (hits[end].bookId == changed.first && hits[end].number == changed.second);
      ++end;
    }
    if (!holds) {
      out.insert(out.end(), hits.begin() + static_cast<long>(start),
                 hits.begin() + static_cast<long>(end));
      start = end;
      continue;
    }
    found = true;
    // Heads of the groups it falls into, each with its members in their order.
    struct Part {
      REZBLOCK head;
      std::vector<AUTODELLIST> members;
    };
    std::vector<Part> parts;
    for (size_t k = start; k < end; ++k) {
      REZBLOCK r;
      if (!read(hits[k].bookId, hits[k].number, r)) continue;
      auto part = std::find_if(parts.begin(), parts.end(),
                               [&](const Part& p) { return SameRecipe(p.head, r, criteria); });
      if (part == parts.end()) {
        parts.push_back({std::move(r), {}});
        part = parts.end() - 1;
      }
      part->members.push_back(hits[k]);
    }
    bool first = true;
    for (Part& part : parts) {
      if (part.members.size() < 2) continue;
      const int32_t group = first ? hits[start].group : nextGroup++;
      first = false;
      for (AUTODELLIST& m : part.members) {
        m.group = group;
        out.push_back(m);
      }
    }
    start = end;
  }
  hits = std::move(out);
  return found;
}

std::vector<std::pair<int16_t, int32_t>> ChooseCopiesToDelete(
    std::vector<AUTODELLIST>& hits,
    const std::function<int(int16_t bookId, bool& never)>& position) {
  for (size_t start = 0; start < hits.size();) {
    size_t end = start;
    while (end < hits.size() && hits[end].group == hits[start].group) ++end;
    size_t best = start;
    int bestPos = kNoAutoDelBook + 1;
    for (size_t k = start; k < end; ++k) {
      bool never = false;
      const int pos = position(hits[k].bookId, never);
      hits[k].keep = (never || pos >= kNoAutoDelBook) ? 1 : 0;
      if (pos < bestPos) {
        bestPos = pos;
        best = k;
      }
    }
    // The first copy of the best-placed book always stays, so no group loses every copy.
    hits[best].keep = 1;
    start = end;
  }
  std::set<std::pair<int16_t, int32_t>> kept, chosen;
  for (const AUTODELLIST& h : hits)
    if (h.keep) kept.insert({h.bookId, h.number});
  std::vector<std::pair<int16_t, int32_t>> out;
  for (const AUTODELLIST& h : hits) {
    const std::pair<int16_t, int32_t> k{h.bookId, h.number};
    if (!h.keep && !kept.count(k) && chosen.insert(k).second) out.push_back(k);
  }
  return out;
}

}  // namespace tav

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

// A recipe of a run (entries of equal key and title, two or more), with what its candidates are
// found by. The slots of a run stand together, in sequence order.
struct Slot {
  uint32_t pos = 0;     // place in the sequence of all books' entries
  uint32_t runEnd = 0;  // at the first slot of a run: the slot after its last; else 0
  uint32_t cls = 0;     // the class of the fields the boxes ask to be equal, folded
  uint32_t lineCount = kUnread;
  uint64_t lineFrom = 0;  // its lines' keys in the key list, where a share is asked for
};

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

// Equal keys of a run gathered by a hash table, not a sort, so that the cost per recipe stays
// the same however long a run grows.
class KeyGroups {
 public:
  // Groups the keys of the pairs (key, member), given in ascending member order: group g holds
  // Members(g), each member once, ascending; GroupOf(i) is the group of pair i, and Place(i)
  // where in Members its member stands.
  void Build(const std::vector<std::pair<uint64_t, uint32_t>>& pairs) {
    size_t size = 16;
    while (size < 2 * pairs.size()) size <<= 1;
    table_.assign(size, kEmpty);
    keys_.clear();
    start_.clear();
    last_.clear();
    groupOf_.resize(pairs.size());
    place_.resize(pairs.size());
    const int shift = 64 - std::countr_zero(size);
    for (size_t i = 0; i < pairs.size(); ++i) {
      const uint64_t key = pairs[i].first;
      size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
      while (table_[at] != kEmpty && keys_[table_[at]] != key) at = (at + 1) & (size - 1);
      if (table_[at] == kEmpty) {
        table_[at] = static_cast<uint32_t>(keys_.size());
        keys_.push_back(key);
        start_.push_back(0);
        last_.push_back(kEmpty);
      }
      const uint32_t g = table_[at];
      groupOf_[i] = g;
      if (last_[g] != pairs[i].second) {  // a member's second line of one key counts once
        last_[g] = pairs[i].second;
        ++start_[g];
      }
    }
    // Counts to starts, one past the end as the last.
    uint32_t sum = 0;
    for (uint32_t& s : start_) sum += std::exchange(s, sum);
    start_.push_back(sum);
    members_.resize(sum);
    std::vector<uint32_t>& fill = table_;  // the table is done with
    fill.assign(start_.begin(), start_.end() - 1);
    std::fill(last_.begin(), last_.end(), kEmpty);
    for (size_t i = 0; i < pairs.size(); ++i) {
      const uint32_t g = groupOf_[i];
      if (last_[g] != pairs[i].second) {
        last_[g] = pairs[i].second;
        members_[fill[g]++] = pairs[i].second;
      }
      place_[i] = fill[g] - 1 - start_[g];
    }
  }

  uint32_t GroupOf(size_t pair) const { return groupOf_[pair]; }
  uint32_t Place(size_t pair) const { return place_[pair]; }
  uint32_t Count(uint32_t g) const { return start_[g + 1] - start_[g]; }
  const uint32_t* Members(uint32_t g) const { return members_.data() + start_[g]; }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  std::vector<uint32_t> table_, start_, last_, groupOf_, place_, members_;
  std::vector<uint64_t> keys_;
};

// Which later recipes of a run a recipe A can equal, so that the others are never read or
// compared: in a run of one title repeated hundreds of times, nearly every pair is kept out.
// Only recipes of A's class are candidates. With a share of equal lines asked for, A needs
// k = ceil(percent × E / 100) of its E lines paired with lines of B. The lines of every recipe
// are put in one order, rarest in the run first (a line a recipe holds twice counts as two
// elements): the first line A and B share then stands among A's first E - k + 1 and among B's
// first F - kmin + 1, kmin the least k of the run. So only these prefixes are listed and
// walked, and a line most recipes of the run hold stays out of them wherever a recipe has
// rarer ones.
class GroupCandidates {
 public:
  GroupCandidates(const BigVector<uint32_t>& lineKeys, int percent)
      : keys_(lineKeys), percent_(percent) {}

  // Takes the n slots of a run.
  void Reset(const Slot* run, uint32_t n) {
    run_ = run;
    pairs_.clear();
    classPair_.assign(n, kNone);
    for (uint32_t k = 0; k < n; ++k)
      if (run[k].lineCount < kTaken) {
        classPair_[k] = static_cast<uint32_t>(pairs_.size());
        pairs_.push_back({run[k].cls, k});
      }
    classes_.Build(pairs_);
    firstPair_.assign(n + 1, 0);
    if (percent_ == 0) return;
    // How many recipes of the run hold each line.
    pairs_.clear();
    uint32_t fewest = UINT32_MAX;
    for (uint32_t k = 0; k < n; ++k)
      if (run[k].lineCount < kTaken) {
        for (uint32_t l = 0; l < run[k].lineCount; ++l)
          pairs_.push_back({keys_[run[k].lineFrom + l], k});
        if (run[k].lineCount > 0) fewest = std::min(fewest, Needed(run[k].lineCount));
      }
    lines_.Build(pairs_);
    // Each recipe's prefix in the one order: by the recipes holding the line, then its group;
    // an element is the line's group and which of the recipe's equal lines it is.
    pairs_.clear();
    size_t at = 0;
    for (uint32_t k = 0; k < n; ++k) {
      firstPair_[k] = static_cast<uint32_t>(pairs_.size());
      if (run[k].lineCount >= kTaken) continue;
      const uint32_t e = run[k].lineCount;
      order_.clear();
      for (uint32_t l = 0; l < e; ++l, ++at) {
        const uint32_t g = lines_.GroupOf(at);
        order_.push_back(uint64_t{lines_.Count(g)} << 32 | g);
      }
      std::sort(order_.begin(), order_.end());
      const uint32_t prefix = e == 0 ? 0 : e - fewest + 1;
      uint32_t same = 0;
      for (uint32_t i = 0; i < prefix; ++i) {
        same = i > 0 && order_[i] == order_[i - 1] ? same + 1 : 0;
        pairs_.push_back({(order_[i] & 0xFFFFFFFFu) << 32 | same, k});
      }
    }
    firstPair_[n] = static_cast<uint32_t>(pairs_.size());
    prefixes_.Build(pairs_);
    seen_.assign(n, 0);
    stamp_ = 0;
  }

  // The later recipes A can equal, in the run's order.
  const std::vector<uint32_t>& Of(uint32_t a) {
    out_.clear();
    if (classPair_[a] == kNone) return out_;
    if (percent_ == 0 || run_[a].lineCount == 0) {
      const uint32_t g = classes_.GroupOf(classPair_[a]);
      const uint32_t* m = classes_.Members(g);
      out_.assign(m + classes_.Place(classPair_[a]) + 1, m + classes_.Count(g));
      return out_;
    }
    // A's own prefix is at least as long as the one it needs: its first E - k + 1 elements,
    // and of each element's recipes only those after A.
    const uint32_t probe = run_[a].lineCount - Needed(run_[a].lineCount) + 1;
    ++stamp_;
    for (uint32_t i = firstPair_[a]; i < firstPair_[a] + probe; ++i) {
      const uint32_t g = prefixes_.GroupOf(i);
      const uint32_t* m = prefixes_.Members(g);
      for (uint32_t j = prefixes_.Place(i) + 1; j < prefixes_.Count(g); ++j)
        if (seen_[m[j]] != stamp_) {
          seen_[m[j]] = stamp_;
          out_.push_back(m[j]);
        }
    }
    std::sort(out_.begin(), out_.end());
    return out_;
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  // k for a recipe of e lines.
  uint32_t Needed(uint32_t e) const {
    return static_cast<uint32_t>((static_cast<uint64_t>(percent_) * e + 99) / 100);
  }

  const BigVector<uint32_t>& keys_;
  const int percent_;
  const Slot* run_ = nullptr;
  std::vector<std::pair<uint64_t, uint32_t>> pairs_;
  KeyGroups classes_, lines_, prefixes_;
  std::vector<uint32_t> classPair_;  // a recipe's pair among the classes; kNone: unread
  std::vector<uint32_t> firstPair_;  // a recipe's first pair among the prefixes
  std::vector<uint64_t> order_;
  std::vector<uint32_t> seen_, out_;
  uint32_t stamp_ = 0;
};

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
  const long long percent = std::clamp(c.percent, 0, 100);
  const long long e = static_cast<long long>(a.lines.size());
  const long long f = static_cast<long long>(b.lines.size());
  if (e > 0) {
    if (percent * e > CountEqualLinePairs(a, b) * 100LL) return false;
  } else if (f != 0 && percent > 0) {
    return false;
  }
  if (c.sameLineCount && e != f) return false;
  if (c.sameText) {
    const size_t m = std::min({size_t{80}, a.text.size(), b.text.size()});
    if (a.text.compare(0, m, b.text, 0, m) != 0) return false;
  }
  if (c.sameAuthor && a.createdBy != b.createdBy) return false;
  if (c.sameSource && a.source != b.source) return false;
  if (c.sameCategories && std::memcmp(a.categories, b.categories, sizeof a.categories) != 0)
    return false;
  if (c.sameKeywords && a.hint != b.hint) return false;
  return true;
}

namespace {

// One search of a DuplicateFinder, phase by phase: the runs of equal key and title are found,
// their recipes read once in file order for their classes and lines, the runs compared, and
// the groups handed on in the order of their first recipe.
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
    const bool read = ReadClasses();
    if (read) CompareRuns();
    return HandOn();
  }

 private:
  // A group found: its first recipe and its copies, as the results give them.
  struct Group {
    uint32_t first;
    std::vector<uint32_t> copies;
    REZINDEX firstEntry;
    std::vector<REZINDEX> copyEntries;
    int32_t firstNumber;
    std::vector<int32_t> copyNumbers;
  };
  static constexpr int32_t kNotRead = -1, kCannotRead = -2;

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

  // What the candidates are found by, read book by book in file order (the windows read the
  // files front to back): every recipe of a run, a class and its lines' keys. False when the
  // search was stopped.
  bool ReadClasses() {
    // Room for a dozen lines a recipe, as most have; more make the list grow.
    if (percent_ > 0) lineKeys_.reserve(slots_.size() * 12);
    constexpr uint32_t kAskEvery = 4096;  // reads between two questions to keepGoing
    REZBLOCK r;
    uint32_t pos = 0, reads = 0;
    for (size_t b = 0; b < f_.books.size(); ++b) {
      for (const DUPESENTRY& e : f_.books[b].entries) {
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
        if (percent_ > 0)
          for (const REZZUTAT& line : r.lines) lineKeys_.push_back(LineKey(cls, line));
      }
      if (!files_.empty()) files_[b].Release();
    }
    return true;
  }

  // The recipe of the run's k-th slot, read again as the comparison needs it whole, and only
  // for the recipes that are compared (few where the lines keep most pairs apart); each once.
  const REZBLOCK* Recipe(const Slot& slot, uint32_t k) {
    if (poolAt_[k] == kNotRead) {
      if (used_ == pool_.size()) pool_.emplace_back();
      REZBLOCK& r = pool_[used_];
      const size_t b = BookAt(slot.pos);
      const bool ok = Read(b, f_.books[b].entries[slot.pos - starts_[b]], r, false);
      poolAt_[k] = ok ? static_cast<int32_t>(used_++) : kCannotRead;
    }
    return poolAt_[k] == kCannotRead ? nullptr : &pool_[static_cast<size_t>(poolAt_[k])];
  }

  // Every entry is taken as the first of a comparison in sequence order; the recipes of one run
  // are compared when its first entry is taken.
  void CompareRuns() {
    GroupCandidates candidates(lineKeys_, percent_);
    for (uint32_t p = 0; p < n_; ++p) {
      const uint32_t s = slotOf_[p];
      if (s == kNoSlot) {
        ++f_.done;
        if (f_.keepGoing && !f_.keepGoing()) return;
        continue;
      }
      if (slots_[s].runEnd == 0) continue;  // compared with the first of its run
      if (!CompareRun(s, candidates)) return;
    }
  }

  // The run whose first slot is s; false when the search was stopped.
  bool CompareRun(uint32_t s, GroupCandidates& candidates) {
    const Slot* run = slots_.data() + s;
    const uint32_t size = slots_[s].runEnd - s;
    candidates.Reset(run, size);
    poolAt_.assign(size, kNotRead);
    used_ = 0;
    for (uint32_t a = 0; a < size; ++a) {
      ++f_.done;
      if (run[a].lineCount == kTaken) continue;
      if (f_.keepGoing && !f_.keepGoing()) return false;
      const REZBLOCK* ra = nullptr;
      Group* g = nullptr;
      for (const uint32_t b : candidates.Of(a)) {
        if (run[b].lineCount == kTaken) continue;
        if (!ra && !(ra = Recipe(run[a], a))) break;
        const REZBLOCK* rb = Recipe(run[b], b);
        if (!rb || !SameRecipe(*ra, *rb, f_.criteria)) continue;
        DUPESENTRY& eb = EntryAt(run[b].pos);
        eb.key = 0;
        slots_[s + b].lineCount = kTaken;
        if (!g) {
          found_.push_back({run[a].pos,
                            {},
                            ResultEntry(*ra, f_.books[BookAt(run[a].pos)], EntryAt(run[a].pos)),
                            {},
                            ra->number,
                            {}});
          g = &found_.back();
        }
        g->copies.push_back(run[b].pos);
        g->copyEntries.push_back(ResultEntry(*rb, f_.books[BookAt(run[b].pos)], eb));
        g->copyNumbers.push_back(rb->number);
      }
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
      f_.hitList.push_back(
          {static_cast<int16_t>(f_.books[BookAt(g.first)].bookId), g.firstNumber, group, 1});
      for (size_t k = 0; k < g.copies.size(); ++k) {
        if (f_.onResult) f_.onResult(g.copyEntries[k]);
        f_.hitList.push_back({static_cast<int16_t>(f_.books[BookAt(g.copies[k])].bookId),
                              g.copyNumbers[k], group, 1});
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
  std::deque<REZBLOCK> pool_;  // the recipes of the run being compared
  std::vector<int32_t> poolAt_;
  size_t used_ = 0;
  std::vector<Group> found_;
};

}  // namespace

int DuplicateFinder::CompareDupes() {
  hitList.clear();
  stoppedAtMax = false;
  return DupesSearch(*this).Run();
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

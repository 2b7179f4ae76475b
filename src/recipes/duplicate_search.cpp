#include "recipes/duplicate_search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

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

// Mixes a value into a key of the classes and lines inside a key group. Two texts that mix
// to the same key only share a class or a line list: SameRecipe still decides.
uint64_t Mix(uint64_t h, uint64_t v) {
  return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}
uint64_t Mix(uint64_t h, const std::string& text) {
  return Mix(h, std::hash<std::string_view>{}(text));
}

// Which later recipes of a key group a recipe A can equal, so that the others are never
// compared: in a group of one title repeated hundreds of times, nearly every pair is kept out.
// SameRecipe asks for equal titles and, by the criteria, equal line counts, lines on both sides
// or on neither, the same author, source, categories and keywords: recipes that differ there
// are in different classes. With a share of equal lines asked for, A needs k = ceil(percent × E
// / 100) of its E lines paired with lines of B, so B holds one of any E - k + 1 of A's lines:
// those are taken from A's lines rarest in the group, and only recipes holding one of them are
// candidates.
class GroupCandidates {
 public:
  GroupCandidates(const std::vector<const REZBLOCK*>& recipes, const DupesCriteria& c)
      : recipes_(recipes),
        percent_(std::clamp(c.percent, 0, 100)),
        classOf_(recipes.size(), 0),
        seen_(recipes.size(), 0) {
    const uint32_t n = static_cast<uint32_t>(recipes.size());
    classes_.reserve(n);
    for (uint32_t k = 0; k < n; ++k) {
      const REZBLOCK* r = recipes[k];
      if (!r) continue;
      uint64_t h = Mix(0, r->title);
      if (percent_ > 0) h = Mix(h, uint64_t{r->lines.empty()});
      if (c.sameLineCount) h = Mix(h, uint64_t{r->lines.size()});
      if (c.sameAuthor) h = Mix(h, r->createdBy);
      if (c.sameSource) h = Mix(h, r->source);
      if (c.sameCategories)
        for (uint16_t id : r->categories) h = Mix(h, uint64_t{id});
      if (c.sameKeywords) h = Mix(h, r->hint);
      classOf_[k] = h;
      classes_.push_back({h, k});
      if (percent_ > 0)
        for (const REZZUTAT& line : r->lines) lines_.push_back({LineKey(h, line), k});
    }
    std::sort(classes_.begin(), classes_.end());
    std::sort(lines_.begin(), lines_.end());
    lines_.erase(std::unique(lines_.begin(), lines_.end()), lines_.end());
  }

  // The later recipes A can equal, in the group's order.
  const std::vector<uint32_t>& Of(uint32_t a) {
    out_.clear();
    const REZBLOCK* r = recipes_[a];
    if (!r) return out_;
    const uint64_t cls = classOf_[a];
    const auto own = std::lower_bound(classes_.begin(), classes_.end(), Key{cls, a});
    if (percent_ == 0 || r->lines.empty()) {
      for (auto it = own + 1; it != classes_.end() && it->first == cls; ++it)
        out_.push_back(it->second);
      return out_;
    }
    // A's lines, rarest in the group first.
    const size_t e = r->lines.size();
    rare_.clear();
    for (const REZZUTAT& line : r->lines) {
      const auto [from, to] = Postings(LineKey(cls, line));
      rare_.push_back(
          {static_cast<uint64_t>(to - from), static_cast<uint32_t>(from - lines_.begin())});
    }
    std::sort(rare_.begin(), rare_.end());
    const size_t k = (static_cast<size_t>(percent_) * e + 99) / 100;
    ++stamp_;
    for (size_t i = 0; i < e - k + 1; ++i) {
      const uint64_t line = lines_[rare_[i].second].first;
      for (auto it = lines_.begin() + rare_[i].second; it != lines_.end() && it->first == line;
           ++it)
        if (it->second > a && seen_[it->second] != stamp_) {
          seen_[it->second] = stamp_;
          out_.push_back(it->second);
        }
    }
    std::sort(out_.begin(), out_.end());
    return out_;
  }

 private:
  using Key = std::pair<uint64_t, uint32_t>;  // a class or line key, and a recipe of it

  static uint64_t LineKey(uint64_t cls, const REZZUTAT& line) {
    return Mix(Mix(Mix(cls, line.amount), line.unit), line.text);
  }
  std::pair<std::vector<Key>::const_iterator, std::vector<Key>::const_iterator> Postings(
      uint64_t line) const {
    const auto from = std::lower_bound(lines_.begin(), lines_.end(), Key{line, 0});
    return {from, std::upper_bound(from, lines_.end(), Key{line, UINT32_MAX})};
  }

  const std::vector<const REZBLOCK*>& recipes_;
  const int percent_;
  std::vector<uint64_t> classOf_;
  std::vector<Key> classes_, lines_;
  std::vector<std::pair<uint64_t, uint32_t>> rare_;  // count and first posting of A's lines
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

int DuplicateFinder::CompareDupes() {
  hitList.clear();
  stoppedAtMax = false;

  // The entries of all books as one sequence.
  struct Ref {
    DUPESBOOK* book;
    DUPESENTRY* entry;
  };
  std::vector<Ref> seq;
  for (DUPESBOOK& b : books)
    for (DUPESENTRY& e : b.entries) seq.push_back({&b, &e});
  // Its positions sorted by key and title, so that those of one key and title stand together in
  // sequence order (a sort reads memory in order, a hash map of a million lists does not), and
  // for the first position of each such run where the run starts.
  std::vector<std::pair<uint64_t, uint32_t>> order(seq.size());
  for (uint32_t i = 0; i < seq.size(); ++i)
    order[i] = {uint64_t{static_cast<uint32_t>(seq[i].entry->key)} << 32 | seq[i].entry->title, i};
  std::sort(order.begin(), order.end());
  constexpr uint32_t kInRun = UINT32_MAX;
  std::vector<uint32_t> runAt(seq.size(), kInRun);
  for (uint32_t r = 0; r < order.size();) {
    runAt[order[r].second] = r;
    const uint64_t key = order[r].first;
    while (r < order.size() && order[r].first == key) ++r;
  }

  // Each book's record file stays open while its recipes are read.
  std::unordered_map<const DUPESBOOK*, RawFile> files;
  auto read = [&](const Ref& r, REZBLOCK& out) {
    if (readRecipe) return readRecipe(*r.book, *r.entry, out);
    TdbList* store = ctx().dbList;
    RawFile& f = files[r.book];
    if (!store ||
        (!f.IsOpen() && !f.Open(TdbList::BookFilePath(r.book->name, ".bok"), RawFile::kRead)))
      return false;
    REZINDEX where;
    where.offset = r.entry->offset;
    where.length = r.entry->length;
    return store->ReadRecordFrom(f, where, out, r.book->name);
  };

  // The recipes of one key and title are compared together, each read once; the groups are put
  // in the order of their first recipe afterwards, which is the order a recipe-by-recipe
  // comparison finds them in.
  struct Group {
    uint32_t first;
    std::vector<uint32_t> copies;
    REZINDEX firstEntry;
    std::vector<REZINDEX> copyEntries;
    int32_t firstNumber;
    std::vector<int32_t> copyNumbers;
  };
  std::vector<Group> found;
  bool stopped = false;
  std::vector<uint32_t> members;
  for (uint32_t i = 0; i < seq.size() && !stopped; ++i) {
    if (runAt[i] == kInRun) continue;  // compared with the first of its key and title
    members.clear();
    for (uint32_t r = runAt[i]; r < order.size() && order[r].first == order[runAt[i]].first; ++r)
      members.push_back(order[r].second);
    if (members.size() < 2) {
      ++done;
      if (keepGoing && !keepGoing()) stopped = true;
      continue;
    }
    std::vector<REZBLOCK> recipes(members.size());
    std::vector<const REZBLOCK*> readable(members.size(), nullptr);  // null: unreadable
    for (size_t k = 0; k < members.size(); ++k)
      if (read(seq[members[k]], recipes[k])) readable[k] = &recipes[k];
    GroupCandidates candidates(readable, criteria);
    for (uint32_t a = 0; a < members.size() && !stopped; ++a) {
      ++done;
      DUPESENTRY& ea = *seq[members[a]].entry;
      if (ea.key == 0) continue;
      if (keepGoing && !keepGoing()) {
        stopped = true;
        break;
      }
      const REZBLOCK* ra = readable[a];
      Group* g = nullptr;
      for (const uint32_t b : candidates.Of(a)) {
        DUPESENTRY& eb = *seq[members[b]].entry;
        if (eb.key == 0) continue;
        const REZBLOCK* rb = readable[b];
        if (!rb || !SameRecipe(*ra, *rb, criteria)) continue;
        eb.key = 0;
        if (!g) {
          found.push_back(
              {members[a], {}, ResultEntry(*ra, *seq[members[a]].book, ea), {}, ra->number, {}});
          g = &found.back();
        }
        g->copies.push_back(members[b]);
        g->copyEntries.push_back(ResultEntry(*rb, *seq[members[b]].book, eb));
        g->copyNumbers.push_back(rb->number);
      }
    }
  }

  std::sort(found.begin(), found.end(),
            [](const Group& x, const Group& y) { return x.first < y.first; });
  if (static_cast<int>(found.size()) > maxDupes) {
    found.resize(static_cast<size_t>(std::max(maxDupes, 0)));
    stoppedAtMax = true;
  }
  int group = 0;
  for (const Group& g : found) {
    ++group;
    if (onResult) onResult(g.firstEntry);
    hitList.push_back({static_cast<int16_t>(seq[g.first].book->bookId), g.firstNumber, group, 1});
    for (size_t k = 0; k < g.copies.size(); ++k) {
      if (onResult) onResult(g.copyEntries[k]);
      hitList.push_back(
          {static_cast<int16_t>(seq[g.copies[k]].book->bookId), g.copyNumbers[k], group, 1});
    }
  }
  return static_cast<int>(found.size());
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

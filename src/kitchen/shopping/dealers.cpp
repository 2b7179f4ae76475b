/*
 * Reads and writes the dealer table, a vector in visiting order, from a file of "|name" lines each
 * followed by that dealer's ingredient lines. Reading prefers the data folder's file and otherwise
 * takes the language folder's list. Only reads of the data folder's own file are reported to the
 * guard, and saving asks the guard before it writes. Lookups find an ingredient's dealer:
 * GetHaendlerOfZutat and FirstDealerIndex take the first dealer listing it, FindHaendlerOfZutat
 * the last. SetHaendlerOfZutat and AddHaendler change the table in memory only, so SaveHaendler
 * must follow to keep the changes.
 */
#include "kitchen/shopping/dealers.h"

#include <algorithm>
#include <cerrno>

#include "platform/paths.h"
#include "platform/text_file.h"
#include "recipedb/reference_tables.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/name_check.h"
#include "services/options_store.h"
#include "services/store_file.h"

namespace tav {

std::string DealerTable::FilePath() {
  return (ctx().options ? ctx().options->Str(2) : std::string()) + "Haendler.dat";
}

bool DealerTable::ReadHaendler() {
  // Until the user keeps dealers of his own, the language's shipped list stands in.
  const std::string own = NativePath(FilePath());
  const std::string path = EntryExists(own) ? own : LanguageFolderFile("Haendler.dat");
  // The shipped list is 9 KB; a file of megabytes is no dealer list.
  // The program ends every line it writes; the shipped list is taken as it is.
  const TextLines read = ReadTextLines(path, StoreReadLimit(path),
                                       path == own ? Expect::kLinesEnded : Expect::kNothing);
  const std::vector<std::string>* lines = read.LinesKept();
  // A null list means the file was not taken. The table is left untouched, and a failure of the
  // data folder's own file goes to the guard, so that a later save goes through it.
  if (!lines) {
    if (path == own)
      file_.Read(read, false);
    else
      SayReadVerdict(read, 1131);  // the shipped list, never written
    return false;
  }
  dealers.clear();
  HAENDLER pending;
  int counter = 0;
  // Stores the collected dealer with the next sequence number and starts a new one. A dealer
  // without a name is not stored and keeps its ingredients, so sequence counts only the dealers
  // kept.
  const auto takePending = [&] {
    if (pending.name.empty()) return;
    pending.sequence = counter++;
    dealers.push_back(std::move(pending));
    pending = HAENDLER();
  };
  for (const std::string& line : *lines) {
    if (!line.empty() && line.front() == '|') {
      // A "|" line without a name hands its ingredients on to the next dealer.
      std::vector<std::string> kept;
      // Ingredients before the first "|" line, or after a bare "|", move on to this dealer. For
      // example, "Salz", "|Markt", "Mehl" gives Markt with Salz and Mehl.
      if (pending.name.empty()) kept = std::move(pending.ingredients);
      takePending();
      pending.ingredients = std::move(kept);
      pending.name = line.substr(1);
    } else {
      pending.ingredients.push_back(line);
    }
  }
  // Ingredients after a closing nameless "|" line have no dealer to go to and are dropped here.
  takePending();
  if (path == own) file_.Read(read, false);
  return true;
}

FileResult DealerTable::SaveHaendler() {
  // An empty dealer ("|" alone) would hand its ingredients to the next one when read.
  std::vector<std::string_view> names, ingredients;
  for (const HAENDLER& d : dealers) {
    names.push_back(d.name);
    for (const std::string& z : d.ingredients) ingredients.push_back(z);
  }
  NameUse ingredientLine;
  ingredientLine.notFirst = "|";
  ingredientLine.mayBeEmpty = true;
  if (!NamesFitFile(names, NameUse{}, FilePath()) ||
      !NamesFitFile(ingredients, ingredientLine, FilePath()))
    return FileResult::Failure(FilePath(), EINVAL);  // said there (1182)
  std::string bytes;
  for (const HAENDLER& d : dealers) {
    // Every line ends in CR LF, which matches the ended lines the read expects of the data
    // folder's file.
    bytes += "|" + d.name + "\r\n";
    for (const std::string& z : d.ingredients) bytes += z + "\r\n";
  }
  const std::string path = NativePath(FilePath());
  // The guard is asked only after every name has passed, so a refused name never reaches it.
  if (!file_.MayWrite()) return FileResult::Failure(path, EIO);  // said by the guard
  FileResult written = WriteFileAtomic(path, bytes);
  if (!written) ShowFileError(528, written);
  return written;
}

std::vector<std::string> DealerTable::DealerNames() const {
  std::vector<std::string> names;
  for (const HAENDLER& d : dealers) names.push_back(d.name);
  return names;
}

void DealerTable::GetHaendlerOfZutat(const std::string& ingredient, std::string& dealer,
                                     int& position) const {
  for (size_t i = 0; i < dealers.size(); ++i) {
    const auto& z = dealers[i].ingredients;
    if (std::find(z.begin(), z.end(), ingredient) != z.end()) {
      dealer = dealers[i].name;
      position = static_cast<int>(i) + 1;
      return;
    }
  }
  dealer.clear();
  position = 0;
}

std::string DealerTable::GetNextHaendler(const std::string& dealer, int& position) const {
  position = 0;
  if (dealers.empty()) return std::string();
  if (dealer.empty()) {
    position = 1;
    return dealers.front().name;
  }
  for (size_t i = 0; i < dealers.size(); ++i) {
    if (dealers[i].name != dealer) continue;
    // For A, B, C and "A" the loop stops at index 0 and returns B with position 2. The last dealer
    // gives empty and 0.
    if (i + 1 == dealers.size()) return std::string();
    position = static_cast<int>(i) + 2;
    return dealers[i + 1].name;
  }
  return std::string();
}

void DealerTable::SetHaendlerOfZutat(const std::string& dealer, const std::string& ingredient) {
  int target = -1;
  bool removed = false;
  // Only the first listing found elsewhere is removed. With a name no dealer has, the ingredient
  // is just taken out, and with duplicate names the last one is the target.
  for (size_t i = 0; i < dealers.size(); ++i) {
    if (dealers[i].name == dealer) target = static_cast<int>(i);
    if (removed) continue;
    auto& z = dealers[i].ingredients;
    const auto it = std::find(z.begin(), z.end(), ingredient);
    if (it == z.end()) continue;
    // Returns only when the first listing found is at the target itself, so the order there is
    // unchanged.
    if (static_cast<int>(i) == target) return;  // listed there already
    z.erase(it);
    removed = true;
  }
  if (target >= 0 && !ingredient.empty()) dealers[target].ingredients.push_back(ingredient);
}

bool DealerTable::AddHaendler(const std::string& name) {
  // An empty or already present name counts as success and adds nothing; only NameAccepted can
  // refuse.
  if (name.empty()) return true;
  for (const HAENDLER& d : dealers)
    if (d.name == name) return true;
  if (!NameAccepted(name, DealerNameUse())) return false;
  HAENDLER d;
  d.name = name;
  dealers.push_back(std::move(d));
  return true;
}

bool DealerTable::FindHaendlerOfZutat(const std::string& ingredient, std::string& dealer,
                                      int& sequence) const {
  // Scans from the back, so an ingredient under two dealers gives the later one and its file
  // sequence, which is -1 for a dealer added in this run.
  for (size_t i = dealers.size(); i-- > 0;) {
    const auto& z = dealers[i].ingredients;
    if (std::find(z.begin(), z.end(), ingredient) != z.end()) {
      dealer = dealers[i].name;
      sequence = dealers[i].sequence;
      return true;
    }
  }
  return false;
}

std::unordered_map<std::string, int> DealerTable::FirstDealerIndex() const {
  std::unordered_map<std::string, int> first;
  for (size_t i = 0; i < dealers.size(); ++i)
    for (const std::string& z : dealers[i].ingredients) first.emplace(z, static_cast<int>(i));
  return first;
}

}  // namespace tav

#pragma once
// The dealer list (dealers and shop counters with the ingredients bought there, a kitchen
// window) as the ingredient catalogue's window sees it. The dealer window registers itself;
// Dealers() is null while there is none.
#include <string>
#include <vector>

#include "platform/file_result.h"
#include "platform/names.h"
#include "services/registered.h"

namespace tav {

class DealerAccess {
 public:
  virtual ~DealerAccess() = default;
  // Every dealer name in visiting order (what a dealer combo box lists).
  virtual std::vector<std::string> DealerNames() const = 0;
  // The last dealer that lists the ingredient name (compared exactly); false when none does.
  virtual bool FindHaendlerOfZutat(const std::string& ingredient, std::string& dealer,
                                   int& sequence) const = 0;
  // Appends a dealer unless the name is empty or taken; false, after the message of the name
  // rule, for a name that breaks it (nothing appended).
  [[nodiscard]] virtual bool AddHaendler(const std::string& name) = 0;
  // Moves the ingredient to that dealer; a name no dealer has only removes it from its dealer.
  virtual void SetHaendlerOfZutat(const std::string& dealer, const std::string& ingredient) = 0;
  // Writes "Haendler.dat"; a failure is said (message 528 with the file and the reason, or by
  // the guard of a file that could not be read) and comes back.
  virtual FileResult SaveHaendler() = 0;
};

// The rule of a dealer's name, typed in the dealer window or the ingredient window: a line
// "|name" of Haendler.dat, so it holds no "|" and no line break.
inline NameUse DealerNameUse() {
  NameUse use;
  use.separators = "|";
  return use;
}
// The rule of an ingredient's name in the dealer window: a line of its own (an empty one is
// an empty name), which would be a dealer if it began with "|".
inline NameUse DealerIngredientNameUse() {
  NameUse use;
  use.separators = "|";
  use.mayBeEmpty = true;
  return use;
}

inline DealerAccess* Dealers() {
  return Registered<DealerAccess>::Get();
}

}  // namespace tav

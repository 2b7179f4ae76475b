// A process killed before any one file change of a bulk change over a whole book: the book
// opens with each recipe once, changed or as it was, and an index rebuild finds the same.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "recipedb/kill_points.h"
#include "recipedb/recipe_store.h"
#include "recipes/bulk_change.h"

namespace tav {
namespace {

using test::WornBook;

// The sources of the book's live recipes by their titles, read from its files.
std::map<std::string, std::string> Sources(WornBook& b) {
  std::map<std::string, std::string> out;
  for (size_t i = 0; i < b.store.BookIndex().size(); ++i) {
    if (b.store.BookIndex()[i].deleted != 0) continue;
    REZBLOCK r;
    EXPECT_TRUE(b.store.ReadRezBlock("", nullptr, static_cast<int>(i), r));
    out[r.title] = r.source;
  }
  return out;
}

TEST(KillPoints, ABulkChangeOfAWholeBook) {
  const std::string changed = "Sammlung M\xFCller";
  test::ForEachKillPoint<WornBook>(
      [&](WornBook& b) {
        return [&b, &changed] {
          BulkChangeSettings s;
          s.source = true;
          s.sourceMode = kBulkReplaceSource;
          s.sourceText = changed;
          DeferredBookSyncs syncs;
          (void)RunBulkChangeOver(b.store, false, {0, 1, 2}, s);
          (void)syncs.Finish();
        };
      },
      [&](WornBook& b, int step) {
        (void)b.store.ReloadBookIndex();
        std::map<std::string, std::string> opened = Sources(b);
        test::ExpectBookOpensWhole(b, b.Wanted());  // each title once, also after a rebuild
        std::map<std::string, std::string> rebuilt = Sources(b);
        for (auto* sources : {&opened, &rebuilt}) {
          ASSERT_EQ(sources->size(), 3u);
          for (size_t i = 0; i < 3; ++i) {
            const std::string& now = (*sources)[b.recipes[i].title];
            EXPECT_TRUE(now == changed || now == b.recipes[i].source) << i << ": " << now;
            if (step < 0) {
              EXPECT_EQ(now, changed);
            }
          }
        }
      });
}

}  // namespace
}  // namespace tav

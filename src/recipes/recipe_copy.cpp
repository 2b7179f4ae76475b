#include "recipes/recipe_copy.h"

#include <algorithm>
#include <cstring>

#include "recipedb/recipe_store.h"

namespace tav {

RecipeCopy::RecipeCopy(TdbList& store, bool searchMode, bool move)
    : searchMode_(searchMode), move_(move), reader_(store), appender_(store) {}

RecipeCopy::~RecipeCopy() {
  (void)Flush();
}

CopyOutcome RecipeCopy::Add(int item, const std::string& target, std::string& title) {
  if (failed_) return CopyOutcome::NotCopied;
  REZBLOCK recipe;
  Queued q;
  if (!reader_.Read(searchMode_, item, recipe, q.slot, title))
    return title.empty() ? CopyOutcome::NotCopied : CopyOutcome::Unread;
  if (appender_.IsOpen() && appender_.BookName() != target && !Flush())
    return CopyOutcome::NotCopied;
  if (!appender_.IsOpen() && !appender_.Open(target)) {
    failed_ = true;
    return CopyOutcome::NotCopied;
  }
  // The copy starts unmarked and no menu, in its record as in its index entry, so that an
  // index rebuilt from the record file does not mark it again.
  recipe.flags = 0;
  q.sharing = !CopyPictureFiles(recipe, q.pictures);
  REZINDEX entry;
  entry.SetTitle(recipe.title);
  std::memcpy(entry.categories, recipe.categories, sizeof entry.categories);
  if (!appender_.Append(recipe, entry)) {
    DropPictureCopies(q.pictures);
    // The last recipes queued before it may have gone down with it; those still waiting are
    // stored by the flush here, or not.
    const size_t lost = std::min(queue_.size(), static_cast<size_t>(std::max(appender_.Lost(), 0)));
    const size_t kept = queue_.size() - lost;
    const size_t waiting = std::min(kept, static_cast<size_t>(appender_.Pending()));
    const bool flushed = appender_.Flush();
    const bool closed = appender_.Close();
    Settle(flushed ? kept : kept - waiting, closed);
    failed_ = true;
    return CopyOutcome::NotCopied;
  }
  const CopyOutcome queued = q.sharing ? CopyOutcome::CopiedSharing : CopyOutcome::Copied;
  queuedBytes_ += entry.length;
  queue_.push_back(std::move(q));
  if (queuedBytes_ >= static_cast<long long>(kBatchBytes) && !Flush())
    return CopyOutcome::NotCopied;
  return queued;
}

bool RecipeCopy::Flush() {
  if (!appender_.IsOpen()) return queue_.empty();
  // The copies synced first; a close that fails after it leaves them in the book, but their
  // originals stay and the run goes no further.
  const bool flushed = appender_.Flush();
  const bool closed = appender_.Close();
  Settle(flushed ? queue_.size() : 0, closed);
  if (!flushed || !closed) failed_ = true;
  return flushed;
}

void RecipeCopy::Settle(size_t stored, bool deleteOriginals) {
  for (size_t i = 0; i < queue_.size(); ++i) {
    Queued& q = queue_[i];
    if (i >= stored) {
      DropPictureCopies(q.pictures);
      continue;
    }
    ++copied_;
    // A copy naming the original's picture file keeps the original where it is.
    if (move_ && deleteOriginals && !q.sharing) reader_.QueueDeletion(q.slot);
  }
  queue_.clear();
  queuedBytes_ = 0;
  if (!move_ || !deleteOriginals || stored == 0) return;
  const std::vector<REZINDEX> gone = reader_.FlushDeletions();
  deleted_.insert(deleted_.end(), gone.begin(), gone.end());
}

}  // namespace tav

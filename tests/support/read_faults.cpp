#include "support/read_faults.h"

#include "platform/text_file.h"
#include "support/test_seams.h"

namespace tav::test {

NthReadFault::NthReadFault(int n, std::function<bool(const std::string&)> which) : n_(n) {
  test::SetReadFault([this, which = std::move(which)](const std::string& path) {
    if (which && !which(path)) return false;
    // The import reads its source on a thread of its own while this one reads other files.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (++reads_ != n_) return false;
    hit_ = true;
    failedPath_ = path;
    return true;
  });
}

NthReadFault::~NthReadFault() {
  Off();
}

void NthReadFault::Off() {
  test::SetReadFault(nullptr);
}

}  // namespace tav::test

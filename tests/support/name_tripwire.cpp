#include "support/name_tripwire.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/file_change.h"
#include "platform/names.h"
#include "platform/paths.h"
#include "support/test_seams.h"

namespace tav::test {

namespace {

void Look(std::string_view diskPath) {
  const size_t cut = diskPath.find_last_of('/');
  const std::string name =
      NameFromDisk(cut == std::string_view::npos ? diskPath : diskPath.substr(cut + 1));
  if (!CheckName(name, EntryNameUse()).Fits())
    ADD_FAILURE() << "a name the rule refuses was made on the disk: " << diskPath;
}

}  // namespace

NameTripwire::NameTripwire() {
  test::SetFileJournal([](const FileEvent& e) {
    switch (e.kind) {
      case FileEvent::kCreate:
      case FileEvent::kMakeFolder:
      case FileEvent::kWrite:
        Look(e.path);
        break;
      case FileEvent::kRename:
        Look(e.newPath);
        break;
      default:
        break;
    }
  });
}

NameTripwire::~NameTripwire() {
  test::SetFileJournal({});
}

}  // namespace tav::test

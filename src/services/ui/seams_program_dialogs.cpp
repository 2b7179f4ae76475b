// The program's file dialog at the seam of platform/seams.h: the dialog shown.
#include "platform/seams.h"
#include "services/ui/file_dialog_filter.h"

namespace tav::seam {

bool ChooseFiles(QFileDialog& dialog, std::vector<std::string>& chosen) {
  return ShowFileDialog(dialog, chosen);
}

}  // namespace tav::seam

// Window tests run under the offscreen platform with one application object, which keeps the
// program's keyboard rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

#include "services/ui/keyboard_rules.h"
#include "support/name_tripwire.h"
#include "support/test_seams.h"

namespace {
// A file dialog's answer is the test's that set it: none reaches the next test.
class ForgetFileChoosers : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    tav::test::SetFilesChooser(nullptr);
    tav::test::SetFileChooser(nullptr);
    tav::test::SetPdfChooser(nullptr);
  }
};
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  tav::InstallKeyboardRules();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetFileChoosers);
  // Names pasted into every window: none may become a file or folder by a way around the rule.
  const tav::test::NameTripwire names;
  return RUN_ALL_TESTS();
}

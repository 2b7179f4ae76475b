/*
 * Qt-backed implementations of the platform service interfaces, each overriding their methods.
 * QtMessageBoxes sends both Show variants through the private ShowText, and QtLauncher keeps the
 * exit function that Restart calls once the new process has been started.
 */
#pragma once
// The Qt implementations of the platform services.
#include <QWidget>
#include <functional>

#include "platform/services.h"

namespace tav {

class QtMessageBoxes : public MessageBoxes {
 public:
  int Show(const std::string& text, const std::string& title, int flags) override;
  int ShowUtf8(const std::string& text, const std::string& title, int flags) override;

 private:
  // Takes text already converted to QString; the title and flags are handled the same for both
  // callers.
  int ShowText(const QString& text, const std::string& title, int flags);
};

class QtShell : public Shell {
 public:
  bool Open(const std::string& target) override;
};

class QtClipboard : public Clipboard {
 public:
  std::string Text() override;
  void SetText(const std::string& text) override;
};

class QtLauncher : public Launcher {
 public:
  // `exitProcess` ends this process once the new one is started (Restart).
  explicit QtLauncher(std::function<void(int)> exitProcess)
      : exitProcess_(std::move(exitProcess)) {}
  bool Start(const std::string& program, const std::string& arguments, const std::string& workDir,
             int& error) override;
  void Restart() override;

 private:
  // May be empty; Restart then starts the new process without ending this one.
  std::function<void(int)> exitProcess_;
};

}  // namespace tav

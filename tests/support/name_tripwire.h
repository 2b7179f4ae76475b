#pragma once
// While it lives, every file or folder the program makes, or renames into place, is looked at
// where every change passes (the file journal of platform/file_change.h): a name the name rule
// refuses (a control character, "." or "..") is a failure of the running test, whichever code
// joined it to its folder. It takes the journal's place: a test with a journal of its own
// (the power-loss model) does not use it.
namespace tav::test {

class NameTripwire {
 public:
  NameTripwire();
  ~NameTripwire();
  NameTripwire(const NameTripwire&) = delete;
  NameTripwire& operator=(const NameTripwire&) = delete;
};

}  // namespace tav::test

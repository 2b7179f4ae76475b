// Linked into every test and benchmark program: before main runs, the user's data root and
// settings folders are taken out of reach, so a run reads and writes only folders it makes
// itself, whatever TAVOLIN_DATA_ROOT, TAVOLIN_CONFIG_DIR or XDG_* name. Test programs also run
// in a working folder of their own, where a crash leaves its core file instead of the checkout.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class OwnWorld {
 public:
  OwnWorld() : owner_(getpid()) {
    std::string templ = (std::filesystem::temp_directory_path() / "tavolin-world-XXXXXX").string();
    if (!mkdtemp(templ.data())) {
      std::perror("tavolin: no temporary folder for the test world");
      std::_Exit(1);
    }
    folder_ = templ;
    const std::string config = folder_ + "/config";
    std::filesystem::create_directories(config);
    unsetenv("TAVOLIN_DATA_ROOT");
    setenv("TAVOLIN_CONFIG_DIR", config.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder_ + "/xdg-config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder_ + "/xdg-data").c_str(), 1);
#ifdef TAVOLIN_OWN_WORKING_FOLDER
    // A relative shots folder still means the one the caller named.
    if (const char* shots = std::getenv("TAVOLIN_SHOTS"); shots && *shots && *shots != '/')
      setenv("TAVOLIN_SHOTS", std::filesystem::absolute(shots).c_str(), 1);
    const std::string work = folder_ + "/work";
    std::filesystem::create_directories(work);
    if (chdir(work.c_str()) != 0) {
      std::perror("tavolin: cannot enter the test's working folder");
      std::_Exit(1);
    }
#endif
  }
  ~OwnWorld() {
    // A forked child ends without taking the parent's world with it.
    if (getpid() != owner_) return;
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(ec), ec);
    std::filesystem::remove_all(folder_, ec);
  }

 private:
  pid_t owner_;
  std::string folder_;
};

const OwnWorld world;

}  // namespace

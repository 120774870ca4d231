// A fresh temporary folder for one test, removed afterwards.
#ifndef VANTREL_TESTS_TEMP_DIR_H_
#define VANTREL_TESTS_TEMP_DIR_H_

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/test_support.h"

namespace vantrel::testing {

class TempDir {
  public:
    TempDir() { path_ = make_temp_folder("vantrel-test-"); }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string write(const std::string& name, const std::string& content) const {
        std::string p = file(name);
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }

  private:
    std::string path_;
};

// The state folder where a test binary's process log lives: the log settles
// in $XDG_STATE_HOME at its first line and keeps that folder for the whole
// run, so every test that logs through it points XDG_STATE_HOME here first.
inline const std::string& process_log_folder() {
    static const TempDir dir;
    return dir.path();
}

inline std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_TEMP_DIR_H_

// What unit tests need of the operating system, behind one small interface
// with one implementation per platform: temporary folders, environment
// variables, file times and modes, FIFOs, who runs the tests.
#ifndef VANTREL_TESTS_TEST_SUPPORT_H_
#define VANTREL_TESTS_TEST_SUPPORT_H_

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel::testing {

// Creates a new, empty folder under the system's temporary folder whose name
// starts with `prefix`; "" when none can be made.
std::string make_temp_folder(const std::string& prefix);

// Sets the environment variable `name` to `value`, or removes it for nullptr.
void set_env(const char* name, const char* value);

// Sets the file's modification time, in nanoseconds since the epoch.
bool set_modified_time(const std::string& path, int64_t ns);

// Makes a FIFO (a named pipe) at `path`; false where the platform has none.
bool make_fifo(const std::string& path);

// A regular file that no one, the superuser included, can read, with the
// system's reason; nothing where the platform has none.
struct UnreadableFile {
    std::string path;
    std::string reason;
};
std::optional<UnreadableFile> unreadable_file();

// Sets the file's permission bits.
bool set_mode(const std::string& path, unsigned mode);

// True when the tests run with the rights to read every file.
bool is_superuser();

// True when `path` names a file this process may run.
bool is_executable(const std::string& path);

// This process's id.
long process_id();

// Sets (or, with nullptr, unsets) an environment variable until destroyed.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_TEST_SUPPORT_H_

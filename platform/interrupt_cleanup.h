// Files that a run must not leave behind if it is cut short: removed by the
// handler of an interrupt (Ctrl-C), a termination request or the closing of
// the terminal, which then ends the process with status 128 + the signal
// number (SIGHUP 129, SIGINT 130, SIGQUIT 131, SIGTERM 143).
#ifndef VANTREL_PLATFORM_INTERRUPT_CLEANUP_H_
#define VANTREL_PLATFORM_INTERRUPT_CLEANUP_H_

#include <string>

namespace vantrel {

// Installs the handlers; call once at start, before any file is registered.
void install_interrupt_cleanup();

// Removes every registered file now (for an exit that skips destructors, and
// for the handlers).
void remove_files_left_behind();

// The platform's removal of one registered file (a UTF-8 path): nothing when
// `only_if_empty` and the file is not empty. On POSIX it runs in a signal
// handler and uses async-signal-safe calls only.
void remove_for_cleanup(const char* path, bool only_if_empty);
// The platform's removal of a registered folder with the files it holds
// (not folders within it), under the same rules.
void remove_folder_for_cleanup(const char* path);

// Registers `path` for removal while this object lives. With `only_if_empty`
// the file is removed only while it is still empty (a claimed name that a
// finished report has filled stays).
class RemoveOnInterrupt {
  public:
    RemoveOnInterrupt() = default;
    RemoveOnInterrupt(const std::string& path, bool only_if_empty);
    // Registers the folder `path`, to be removed with the files it holds.
    static RemoveOnInterrupt folder_with_files(const std::string& path);
    ~RemoveOnInterrupt();
    RemoveOnInterrupt(RemoveOnInterrupt&& other) noexcept;
    RemoveOnInterrupt& operator=(RemoveOnInterrupt&& other) noexcept;
    RemoveOnInterrupt(const RemoveOnInterrupt&) = delete;
    RemoveOnInterrupt& operator=(const RemoveOnInterrupt&) = delete;

  private:
    enum class What { kFile, kEmptyFile, kFolder };
    RemoveOnInterrupt(const std::string& path, What what);
    int slot_ = -1;
};

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_INTERRUPT_CLEANUP_H_

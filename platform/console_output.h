// Where the program's help and usage text go, and whether anyone sees them.
// A Windows program of the GUI subsystem starts without a console (so that
// none flashes up when it is started from the desktop); started from a
// console, it writes to that one.
#ifndef VANTREL_PLATFORM_CONSOLE_OUTPUT_H_
#define VANTREL_PLATFORM_CONSOLE_OUTPUT_H_

#include <string_view>

namespace vantrel {

// Connects standard output and error to the parent's console where the
// process has none of its own; call once at start. Nothing to do on POSIX.
void connect_console_output();

// True when the program was started from the desktop, where no one reads its
// standard error: on Windows, when standard error leads nowhere and there was
// no console to attach to (as from "Send to"); elsewhere, when the desktop
// entry says so through the environment (VANTREL_LAUNCHED_FROM=desktop). A
// program whose standard error is redirected is never taken as one.
bool started_from_desktop();

// True when standard error is a terminal someone watches, where a line may be
// rewritten in place: on POSIX a tty; on Windows a console the process was
// given as its standard error (not the parent's console attached to later,
// where the shell that started this GUI program has already gone on).
bool standard_error_is_terminal();

// Writes to standard error as it was when this was made, also while a
// QuietStderr sends the process's standard error nowhere.
class StandardErrorWriter {
  public:
    StandardErrorWriter();
    ~StandardErrorWriter();
    StandardErrorWriter(const StandardErrorWriter&) = delete;
    StandardErrorWriter& operator=(const StandardErrorWriter&) = delete;

    void write(std::string_view text);

  private:
    int fd_;
};

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_CONSOLE_OUTPUT_H_

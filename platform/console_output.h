// Where the program's help and usage text go, and whether anyone sees them.
// A Windows program of the GUI subsystem starts without a console (so that
// none flashes up when it is started from the desktop); started from a
// console, it writes to that one.
#ifndef VANTREL_PLATFORM_CONSOLE_OUTPUT_H_
#define VANTREL_PLATFORM_CONSOLE_OUTPUT_H_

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

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_CONSOLE_OUTPUT_H_

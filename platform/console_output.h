// Where the program's help and usage text go. A Windows program of the GUI
// subsystem starts without a console (so that none flashes up when it is
// started from the desktop); started from a console, it writes to that one.
#ifndef VANTREL_PLATFORM_CONSOLE_OUTPUT_H_
#define VANTREL_PLATFORM_CONSOLE_OUTPUT_H_

namespace vantrel {

// Connects standard output and error to the parent's console where the
// process has none of its own; call once at start. Nothing to do on POSIX.
void connect_console_output();

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_CONSOLE_OUTPUT_H_

// Keeps what a library prints on standard error off the terminal.
#ifndef VANTREL_PLATFORM_QUIET_STDERR_H_
#define VANTREL_PLATFORM_QUIET_STDERR_H_

namespace vantrel {

// While an object lives, the process's standard error goes nowhere; it comes
// back when the object goes. Objects nest.
class QuietStderr {
  public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_;
};

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_QUIET_STDERR_H_

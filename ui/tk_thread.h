// Runs a function on the thread that owns a Tcl interpreter and waits for it:
// the way a worker thread has the Tk thread do its toolkit work.
#ifndef VANTREL_UI_TK_THREAD_H_
#define VANTREL_UI_TK_THREAD_H_

#include <tcl.h>

#include <functional>

namespace vantrel {

class TclThreadRunner {
  public:
    // Binds to the calling thread, which must run the Tcl event loop.
    TclThreadRunner();

    // From any thread: queues `work` as an event on the bound thread, wakes
    // that thread's event loop and waits until `work` has run there; rethrows
    // what it threw. On the bound thread itself, runs `work` directly.
    void run(const std::function<void()>& work) const;

  private:
    Tcl_ThreadId owner_;
};

}  // namespace vantrel

#endif  // VANTREL_UI_TK_THREAD_H_

// The hand-over of work to the Tcl thread: a queued event and a promise.
#include "ui/tk_thread.h"

#include <exception>
#include <future>

namespace vantrel {
namespace {

struct Job {
    const std::function<void()>* work;
    std::promise<void> done;
};

// Tcl frees the event with Tcl_Free after the handler returned 1, so the
// header must come first and the event must come from Tcl_Alloc.
struct JobEvent {
    Tcl_Event header;
    Job* job;
};

int run_job(Tcl_Event* event, int /*flags*/) {
    Job* job = reinterpret_cast<JobEvent*>(event)->job;
    try {
        (*job->work)();
        job->done.set_value();
    } catch (...) {
        job->done.set_exception(std::current_exception());
    }
    return 1;
}

}  // namespace

TclThreadRunner::TclThreadRunner() : owner_(Tcl_GetCurrentThread()) {}

void TclThreadRunner::run(const std::function<void()>& work) const {
    if (Tcl_GetCurrentThread() == owner_) {
        work();
        return;
    }
    Job job{&work, {}};
    std::future<void> done = job.done.get_future();
    auto* event = static_cast<JobEvent*>(static_cast<void*>(Tcl_Alloc(sizeof(JobEvent))));
    event->header.proc = run_job;
    event->header.nextPtr = nullptr;
    event->job = &job;
    // The alert alone would not wake the loop: the event is what it serves.
    Tcl_ThreadQueueEvent(owner_, &event->header, TCL_QUEUE_TAIL);
    Tcl_ThreadAlert(owner_);
    done.get();
}

}  // namespace vantrel

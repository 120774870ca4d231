// The worker thread, its hand-over of a failure, and the test seam's faults.
#include "base/worker.h"

#include <atomic>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <utility>

namespace vantrel {
namespace {

// The injected faults. The flag keeps the program's own runs, which inject
// none, off the lock.
std::atomic<bool> any_fault{false};
std::mutex faults_mutex;
std::map<std::string, WorkerFault, std::less<>>& faults() {
    static std::map<std::string, WorkerFault, std::less<>> injected;
    return injected;
}

WorkerFault injected_fault(std::string_view name) {
    if (!any_fault.load(std::memory_order_acquire)) return WorkerFault::kNone;
    std::lock_guard<std::mutex> lock(faults_mutex);
    auto found = faults().find(name);
    return found == faults().end() ? WorkerFault::kNone : found->second;
}

}  // namespace

Worker::~Worker() {
    if (thread_.joinable()) thread_.join();
}

bool Worker::start(std::string_view name, std::function<void()> work) {
    if (injected_fault(name) == WorkerFault::kCannotStart) return false;
    try {
        thread_ = std::thread([this, work = std::move(work)] {
            try {
                work();
            } catch (...) {
                failure_ = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void Worker::join() {
    if (!thread_.joinable()) return;
    thread_.join();
    joined_ = true;
    // The thread has ended: its failure is this thread's now.
    if (std::exception_ptr failure = std::exchange(failure_, nullptr)) {
        std::rethrow_exception(failure);
    }
}

void inject_worker_fault(std::string_view name, WorkerFault fault) {
    std::lock_guard<std::mutex> lock(faults_mutex);
    if (fault == WorkerFault::kNone) {
        faults().erase(std::string(name));
    } else {
        faults()[std::string(name)] = fault;
    }
    any_fault.store(!faults().empty(), std::memory_order_release);
}

void fail_if_injected(std::string_view name) {
    if (injected_fault(name) == WorkerFault::kThrows) throw std::bad_alloc();
}

}  // namespace vantrel

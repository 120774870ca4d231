// One piece of work on a thread of its own: whatever the work throws reaches
// the thread that joins it, so that a failure on any thread ends the same way
// as on the thread that started it. The only way this program starts threads
// for its own work.
//
// A Worker belongs to the thread that starts it: only that thread calls
// start() and join(). What the work shares with that thread while it runs is
// the owner's to say, in the owner's header. An owner declares its Worker
// after everything the work uses, so that the Worker is destroyed (joined)
// first.
#ifndef VANTREL_BASE_WORKER_H_
#define VANTREL_BASE_WORKER_H_

#include <exception>
#include <functional>
#include <string_view>
#include <thread>

namespace vantrel {

class Worker {
  public:
    Worker() = default;
    // Waits for the work, and drops what it threw: a worker that its owner
    // did not join is given up while another failure unwinds the owner.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs `work` on a new thread; `name` names the worker to the test seam
    // below. False when no thread could be had (nothing runs then: the
    // caller does the work itself where it can). Once per Worker.
    bool start(std::string_view name, std::function<void()> work);
    bool started() const { return thread_.joinable() || joined_; }

    // Waits for the work to end, then rethrows what it threw. Once; nothing
    // after a start() that returned false.
    void join();

  private:
    std::thread thread_;
    std::exception_ptr failure_;
    bool joined_ = false;
};

// A test seam: makes the named worker fail the next times it runs, as a
// resource that cannot be had makes it fail (`kCannotStart`: its thread
// cannot be started; `kThrows`: the work throws std::bad_alloc where it
// calls fail_if_injected()). `kNone` ends that. The program never sets one.
enum class WorkerFault { kNone, kCannotStart, kThrows };
void inject_worker_fault(std::string_view name, WorkerFault fault);

// Called by a worker's work at a point where it allocates: throws
// std::bad_alloc when a test injected kThrows for `name`.
void fail_if_injected(std::string_view name);

// The names of the program's workers.
namespace worker_name {
inline constexpr std::string_view kRowsDeflater = "rows deflater";
inline constexpr std::string_view kSecondRowsDeflater = "second rows deflater";
inline constexpr std::string_view kFolderLevels = "folder levels";
inline constexpr std::string_view kTextPairAhead = "text pair ahead";
inline constexpr std::string_view kSavedFileCheck = "saved-file check";
inline constexpr std::string_view kSheetInflater = "sheet inflater";
inline constexpr std::string_view kSheetParser = "sheet parser";
}  // namespace worker_name

}  // namespace vantrel

#endif  // VANTREL_BASE_WORKER_H_

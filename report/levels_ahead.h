// The levels of a walk read ahead on a worker thread, in the walk's order,
// while the walk writes the levels before: what a level source (folders on
// disk, commits' trees) shares of reading ahead.
//
// Threads: the thread that makes a LevelsAhead calls start(), next() and
// finish(); between start() and the end of finish() or the destructor, the
// worker calls `read_one` and so owns whatever that reads from; the queue
// between them is shared.
#ifndef VANTREL_REPORT_LEVELS_AHEAD_H_
#define VANTREL_REPORT_LEVELS_AHEAD_H_

#include <functional>
#include <optional>

#include "base/bounded_queue.h"
#include "base/worker.h"
#include "report/folder_level.h"

namespace vantrel {

class LevelsAhead {
  public:
    // `read_one` reads the next level, nothing when there is none.
    explicit LevelsAhead(std::function<std::optional<FolderLevel>()> read_one);
    // Stops the worker where it is, and drops what it threw. An owner whose
    // other members `read_one` uses declares its LevelsAhead last, so that
    // this ends first.
    ~LevelsAhead();
    LevelsAhead(const LevelsAhead&) = delete;
    LevelsAhead& operator=(const LevelsAhead&) = delete;

    // Starts reading ahead on a worker. Without it, next() reads each level
    // itself.
    void start();
    // The next level; a level without paths when there is none. Rethrows
    // what the worker threw.
    FolderLevel next();
    // Stops the worker where it is and rethrows what it threw.
    void finish();

  private:
    void run();

    std::function<std::optional<FolderLevel>()> read_one_;
    // The levels read ahead, weighed by their entries.
    BoundedQueue<FolderLevel> ready_;
    // Last, so destroyed first: joined while what its work uses still is.
    Worker worker_;
};

}  // namespace vantrel

#endif  // VANTREL_REPORT_LEVELS_AHEAD_H_

// The worker that reads a walk's levels ahead, and the queue it fills.
#include "report/levels_ahead.h"

#include <algorithm>
#include <utility>

namespace vantrel {
namespace {

// Entries read ahead and not yet taken, at most: the worker waits beyond
// this, so that a large tree is not held in memory whole.
constexpr size_t kMaxReadyEntries = 1024;

}  // namespace

LevelsAhead::LevelsAhead(std::function<std::optional<FolderLevel>()> read_one)
    : read_one_(std::move(read_one)), ready_(kMaxReadyEntries) {}

LevelsAhead::~LevelsAhead() { ready_.close(); }

void LevelsAhead::start() { worker_.start(worker_name::kFolderLevels, [this] { run(); }); }

FolderLevel LevelsAhead::next() {
    if (!worker_.started()) return read_one_().value_or(FolderLevel{});
    std::optional<FolderLevel> level = ready_.pop();
    if (level) return std::move(*level);
    // The worker ended: it read every level, or it failed.
    worker_.join();
    return {};
}

void LevelsAhead::finish() {
    ready_.close();
    worker_.join();
}

void LevelsAhead::run() {
    CloseOnExit<FolderLevel> close(ready_);
    while (std::optional<FolderLevel> level = read_one_()) {
        fail_if_injected(worker_name::kFolderLevels);
        const size_t weight = std::max<size_t>(1, level->entries.size());
        if (!ready_.push(std::move(*level), weight)) return;
    }
}

}  // namespace vantrel

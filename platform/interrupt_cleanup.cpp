// The files registered for removal on an interrupt: a fixed table that the
// platform's handler walks without allocating (a POSIX signal handler may
// call async-signal-safe functions only).
#include "platform/interrupt_cleanup.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace vantrel {
namespace {

// A run registers at most a claimed name, a temporary file and a folder for
// spill files at a time.
constexpr int kSlots = 8;
constexpr size_t kMaxPath = 32768;  // UTF-8 bytes, with the end zero

struct Slot {
    std::atomic<bool> used{false};
    bool only_if_empty = false;
    bool folder = false;
    char path[kMaxPath];
};
Slot slots[kSlots];
std::atomic_flag claiming[kSlots];

}  // namespace

void remove_files_left_behind() {
    for (Slot& slot : slots) {
        if (slot.used.load(std::memory_order_acquire)) {
            if (slot.folder) {
                remove_folder_for_cleanup(slot.path);
            } else {
                remove_for_cleanup(slot.path, slot.only_if_empty);
            }
        }
    }
}

RemoveOnInterrupt::RemoveOnInterrupt(const std::string& path, bool only_if_empty)
    : RemoveOnInterrupt(path, only_if_empty ? What::kEmptyFile : What::kFile) {}

RemoveOnInterrupt RemoveOnInterrupt::folder_with_files(const std::string& path) {
    return RemoveOnInterrupt(path, What::kFolder);
}

RemoveOnInterrupt::RemoveOnInterrupt(const std::string& path, What what) {
    if (path.size() >= kMaxPath) return;
    for (int i = 0; i < kSlots; ++i) {
        if (claiming[i].test_and_set(std::memory_order_acquire)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].only_if_empty = what == What::kEmptyFile;
        slots[i].folder = what == What::kFolder;
        slots[i].used.store(true, std::memory_order_release);
        slot_ = i;
        return;
    }
}

RemoveOnInterrupt::~RemoveOnInterrupt() {
    if (slot_ < 0) return;
    slots[slot_].used.store(false, std::memory_order_release);
    claiming[slot_].clear(std::memory_order_release);
}

RemoveOnInterrupt::RemoveOnInterrupt(RemoveOnInterrupt&& other) noexcept
    : slot_(std::exchange(other.slot_, -1)) {}

RemoveOnInterrupt& RemoveOnInterrupt::operator=(RemoveOnInterrupt&& other) noexcept {
    if (this != &other) {
        RemoveOnInterrupt gone(std::move(*this));
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

}  // namespace vantrel

// Interrupt cleanup on POSIX: a fixed table of paths that a SIGINT or SIGTERM
// handler unlinks with async-signal-safe calls only.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <utility>

#include "platform/interrupt_cleanup.h"

namespace vantrel {
namespace {

// A run registers at most a claimed name and a temporary file at a time.
constexpr int kSlots = 8;
constexpr size_t kMaxPath = 4096;

struct Slot {
    std::atomic<bool> used{false};
    bool only_if_empty = false;
    char path[kMaxPath];
};
Slot slots[kSlots];
std::atomic_flag claiming[kSlots];

void remove_registered() {
    for (Slot& slot : slots) {
        if (!slot.used.load(std::memory_order_acquire)) continue;
        struct stat st;
        if (slot.only_if_empty && (::stat(slot.path, &st) != 0 || st.st_size != 0)) continue;
        ::unlink(slot.path);
    }
}

extern "C" void on_signal(int signal_number) {
    remove_registered();
    ::_exit(128 + signal_number);
}

}  // namespace

void install_interrupt_cleanup() {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    for (int signal_number : {SIGINT, SIGTERM}) {
        struct sigaction previous {};
        // A signal ignored by whoever started us (nohup, a background job)
        // stays ignored.
        if (::sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            continue;
        }
        ::sigaction(signal_number, &action, nullptr);
    }
}

void remove_files_left_behind() { remove_registered(); }

RemoveOnInterrupt::RemoveOnInterrupt(const std::string& path, bool only_if_empty) {
    if (path.size() >= kMaxPath) return;
    for (int i = 0; i < kSlots; ++i) {
        if (claiming[i].test_and_set(std::memory_order_acquire)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].only_if_empty = only_if_empty;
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

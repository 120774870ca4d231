// Interrupt cleanup on Windows: a console control handler (Ctrl-C, Ctrl-Break,
// the console closing) removes the registered files and ends the process with
// the statuses a POSIX shell reports for SIGINT and SIGTERM (130, 143). The
// system calls the handler on a thread of its own.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <utility>

#include "platform/interrupt_cleanup.h"
#include "platform/wide_text-win32.h"

namespace vantrel {
namespace {

constexpr int kSlots = 8;
constexpr size_t kMaxPath = 32768;

struct Slot {
    std::atomic<bool> used{false};
    bool only_if_empty = false;
    wchar_t path[kMaxPath];
};
Slot slots[kSlots];
std::atomic_flag claiming[kSlots];

void remove_registered() {
    for (Slot& slot : slots) {
        if (!slot.used.load(std::memory_order_acquire)) continue;
        if (slot.only_if_empty) {
            WIN32_FILE_ATTRIBUTE_DATA data{};
            if (!GetFileAttributesExW(slot.path, GetFileExInfoStandard, &data) ||
                data.nFileSizeLow != 0 || data.nFileSizeHigh != 0) {
                continue;
            }
        }
        DeleteFileW(slot.path);
    }
}

BOOL WINAPI on_control(DWORD event) {
    remove_registered();
    ExitProcess(event == CTRL_C_EVENT ? 130 : 143);
    return TRUE;
}

}  // namespace

void install_interrupt_cleanup() { SetConsoleCtrlHandler(on_control, TRUE); }

void remove_files_left_behind() { remove_registered(); }

RemoveOnInterrupt::RemoveOnInterrupt(const std::string& path, bool only_if_empty) {
    std::wstring wide = widen(path);
    if (wide.size() >= kMaxPath) return;
    for (int i = 0; i < kSlots; ++i) {
        if (claiming[i].test_and_set(std::memory_order_acquire)) continue;
        std::memcpy(slots[i].path, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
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

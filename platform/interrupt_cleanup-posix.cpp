// Interrupt cleanup on POSIX: SIGINT, SIGTERM, SIGHUP (the terminal closed)
// and SIGQUIT handlers that unlink the registered files with
// async-signal-safe calls only.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

#include "platform/interrupt_cleanup.h"

namespace vantrel {
namespace {

extern "C" void on_signal(int signal_number) {
    remove_files_left_behind();
    ::_exit(128 + signal_number);
}

}  // namespace

void remove_for_cleanup(const char* path, bool only_if_empty) {
    struct stat st;
    if (only_if_empty && (::stat(path, &st) != 0 || st.st_size != 0)) return;
    ::unlink(path);
}

void remove_folder_for_cleanup(const char* path) {
    // getdents64 rather than readdir(), which may allocate.
    int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        alignas(8) char buffer[4096];
        long n;
        while ((n = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer)) > 0) {
            for (long at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
                at += entry->d_reclen;
                const char* name = entry->d_name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
                ::unlinkat(folder, name, 0);
            }
        }
        ::close(folder);
    }
    ::rmdir(path);
}

void install_interrupt_cleanup() {
    struct sigaction action {};
    action.sa_handler = on_signal;
    constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    sigemptyset(&action.sa_mask);
    for (int signal_number : kSignals) sigaddset(&action.sa_mask, signal_number);
    for (int signal_number : kSignals) {
        struct sigaction previous {};
        // A signal ignored by whoever started us (nohup, a background job)
        // stays ignored.
        if (::sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            continue;
        }
        ::sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace vantrel

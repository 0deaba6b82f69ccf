// SIGTERM (logout, `kill`), SIGINT (Ctrl-C) and SIGHUP (the terminal went away) as quit requests.
// The handler only writes the signal's number into a pipe; a watcher thread turns it into the
// request, which needs locks a handler may not take.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/internal/quit_request.h"

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
int gPipe[2] = {-1, -1};
std::atomic<int> gWriteFd{-1};  // what the handler writes to (lock-free, so safe in a handler)
std::thread gWatcher;

void OnSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    const int fd = gWriteFd.load();
    if (fd >= 0) {
        ssize_t ignored = write(fd, &number, 1);
        (void)ignored;
    }
    errno = saved;
}

void Watch(int readFd) {
    unsigned char number = 0;
    for (;;) {
        ssize_t n = read(readFd, &number, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || number == 0) return;  // 0: told to stop
        PlatformRequestQuit(128 + number);
    }
}

}  // namespace

bool PlatformWatchQuitSignals() {
    if (gPipe[0] >= 0) return true;
    if (pipe2(gPipe, O_CLOEXEC) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return false;
    }
    gWatcher = std::thread(Watch, gPipe[0]);
    gWriteFd = gPipe[1];
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) sigaction(s, &action, nullptr);
    return true;
}

void PlatformStopWatchingQuitSignals() {
    if (gPipe[0] < 0) return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaction(s, &action, nullptr);
    gWriteFd = -1;
    const unsigned char stop = 0;
    ssize_t ignored = write(gPipe[1], &stop, 1);
    (void)ignored;
    if (gWatcher.joinable()) gWatcher.join();
    close(gPipe[1]);
    close(gPipe[0]);
    gPipe[0] = gPipe[1] = -1;
}

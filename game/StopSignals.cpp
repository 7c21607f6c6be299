/*
 * Records the first SIGINT or SIGTERM for the main loop to poll, and starts an alarm that ends the
 * process if the loop has not finished in time.
 */
#include "game/StopSignals.h"

#include <csignal>
#include <unistd.h>

namespace Zolt {

namespace {

volatile std::sig_atomic_t g_signal = 0;

void OnGraceOver(int) {
    // _exit may be called from a signal handler and runs no destructors or exit handlers; SIGTERM,
    // number 15, gives exit code 143.
    _exit(128 + static_cast<int>(g_signal));
}

void OnStop(int signal) {
    // A repeated signal must neither replace the recorded number nor restart the alarm.
    if (g_signal) return;
    g_signal = signal;
    std::signal(SIGALRM, OnGraceOver);
    alarm(StopSignals::GraceSeconds);
}

} // namespace

void StopSignals::Install() {
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);
}

bool StopSignals::Requested() {
    return g_signal != 0;
}

} // namespace Zolt

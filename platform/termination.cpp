#include "platform/termination.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t s_signal = 0;

extern "C" void OnTerminationSignal(int signal) {
    if (s_signal != 0) {
        // Asked twice: the orderly close is taking too long for whoever asks.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    s_signal = signal;
}

}  // namespace

namespace platform {

void CatchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: blocking calls return early, so waits can notice
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int TerminationSignal() { return static_cast<int>(s_signal); }

void ClearTerminationSignal() { s_signal = 0; }

}  // namespace platform

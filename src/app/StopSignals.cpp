#include "app/StopSignals.h"

#include <csignal>
#include <initializer_list>

namespace velmora {

namespace {

volatile std::sig_atomic_t received = 0;  // the first stop signal's number; 0 for none

extern "C" void OnStopSignal(int signal) {
    if (received == 0) received = signal;
}

}  // namespace

void StopSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // The second signal takes its default course; calls it lands in carry on.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

int StopSignals::Received() { return received; }

}  // namespace velmora

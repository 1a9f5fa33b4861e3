#pragma once
// SIGTERM, SIGINT and SIGHUP ask the game to quit instead of killing it: the frame loop sees
// the request and ends the game the way closing the window does (the last frame stores the
// volumes, then the final save and the checkpoint), and the program exits with 128 + the
// signal's number, as a shell reports a process ended by that signal. The handler is reset
// once it has run, so a second signal of the same kind ends the program at once.
//
// SIGPIPE is ignored: a write to a closed pipe then fails with EPIPE, and the writer says so
// and stops, instead of the program dying without a word.

namespace velmora {

class StopSignals {
public:
    StopSignals() = delete;

    // Installs the handlers; once per process, before the frame loop starts.
    static void Install();
    // The number of the first stop signal received; 0 while none has come.
    static int Received();
};

}  // namespace velmora

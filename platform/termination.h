// Termination requests from outside: SIGTERM (as `kill` and `timeout` send) and SIGINT (Ctrl+C).
// The handlers only note the signal; the message loop then closes the main window the orderly
// way (as WM_CLOSE does) and the program exits with status 128 + the signal number, as shells
// expect. A blocking wait in the layer (the message box) watches the note too. A second signal
// while the first is being handled ends the process at once, as the default action would.
#pragma once

namespace platform {

void CatchTerminationSignals();
// The signal caught so far, or 0.
int TerminationSignal();
// Forgets a caught signal (for tests).
void ClearTerminationSignal();

}  // namespace platform

#pragma once
// Signals that would end the process (hang-up, interrupt, terminate, ...) are
// turned into a request to quit, so the game leaves through the same door as
// a closed window: the quit notification runs and an undecided run is saved.
// The handler only records the signal; the frame loop asks for it.

namespace qs::QuitSignals {

// Installs the handlers (once; later calls do nothing). SIGPIPE is ignored:
// a closed log pipe must not end the game.
void Install();
// The first quit signal received since Install(), 0 when none.
int Received();
// Forgets a received signal (tests that raise one).
void Reset();

}  // namespace qs::QuitSignals

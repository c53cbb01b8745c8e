#include "engine/core/QuitSignals.h"

#include <csignal>

namespace qs::QuitSignals {
namespace {

volatile std::sig_atomic_t g_received = 0;

extern "C" void OnQuitSignal(int signo) {
  if (g_received == 0) g_received = signo;
}

// Every signal whose default action ends the process and that is sent from
// outside rather than raised by a fault in our own code (SIGSEGV, SIGABRT and
// the like keep their default: no game code may run after those).
constexpr int kQuitSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,
                                SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

}  // namespace

void Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : kQuitSignals) sigaction(s, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

int Received() { return int(g_received); }

void Reset() { g_received = 0; }

}  // namespace qs::QuitSignals

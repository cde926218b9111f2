#include "platform/TerminationSignals.h"

#include <csignal>
#include <cstring>
#include <string>

#include <signal.h>

#include "platform/Log.h"

namespace platform {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t g_lastSignal = 0;

extern "C" void NoteEndingSignal(int signalNumber) { g_lastSignal = signalNumber; }

sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signalNumber : kEndingSignals) sigaddset(&set, signalNumber);
  return set;
}

}  // namespace

void TerminationSignals::Install() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = NoteEndingSignal;
  // A store write interrupted by a signal is resumed rather than failed.
  action.sa_flags = SA_RESTART;
  action.sa_mask = EndingSignalSet();
  for (const int signalNumber : kEndingSignals) {
    if (sigaction(signalNumber, &action, nullptr) != 0) {
      LogWarning("signals: the handler for signal " + std::to_string(signalNumber) + " could not be installed: " +
                 std::strerror(errno));
    }
  }
}

bool TerminationSignals::Received() { return g_lastSignal != 0; }

int TerminationSignals::LastSignal() { return g_lastSignal; }

void TerminationSignals::HoldForExit() {
  const sigset_t set = EndingSignalSet();
  // Other threads keep the handler, which only notes the signal, so nothing ends the write.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace platform

// Removing the temporary output file on a signal.
#include "cli/signal_cleanup.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int kSignals[SignalCleanup::kSignalCount] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Signal handlers cannot reach an object, so the path lives here, written only while the
// signals are held back or the path is disarmed.
char armedPath[PATH_MAX];
volatile sig_atomic_t armed = 0;

void OnSignal(int signal_number) {
  if (armed != 0) unlink(armedPath);
  // The signal is blocked while its handler runs; it ends the process as soon as this returns.
  ::signal(signal_number, SIG_DFL);
  raise(signal_number);
}

sigset_t TheSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kSignals) sigaddset(&set, s);
  return set;
}

}  // namespace

SignalCleanup::SignalCleanup() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_mask = TheSignals();
  for (int i = 0; i < kSignalCount; ++i) {
    if (sigaction(kSignals[i], nullptr, &previous_[i]) != 0) continue;
    if (previous_[i].sa_handler == SIG_IGN) continue;
    installed_[i] = sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

SignalCleanup::~SignalCleanup() {
  KeepOnSignal();
  for (int i = 0; i < kSignalCount; ++i) {
    if (installed_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

SignalsHeldBack::SignalsHeldBack() {
  const sigset_t set = TheSignals();
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeldBack::~SignalsHeldBack() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

bool RemoveOnSignal(const std::string& path) {
  if (path.size() >= sizeof armedPath) return false;
  armed = 0;
  std::memcpy(armedPath, path.c_str(), path.size() + 1);
  armed = 1;
  return true;
}

void KeepOnSignal() { armed = 0; }

// Interrupt requests recorded by signal handlers.
#include "console/interrupts.h"

#include <atomic>

namespace interrupts {
namespace {

// Signal handlers write these, so they are process-wide by necessity.
std::atomic<int> pendingKind{static_cast<int>(Kind::kNone)};
std::atomic<int> pendingSignal{0};
std::atomic<bool> stopping{false};
Poller* poller = nullptr;

static_assert(std::atomic<int>::is_always_lock_free, "signal handlers need lock-free atomics");

}  // namespace

void Request(Kind kind, int signal_number) {
  const int wanted = static_cast<int>(kind);
  int current = pendingKind.load();
  // A break never hides a hang-up or termination that is already pending.
  while (current < wanted) {
    if (pendingKind.compare_exchange_weak(current, wanted)) {
      pendingSignal.store(signal_number);
      return;
    }
  }
}

Kind Pending() { return static_cast<Kind>(pendingKind.load()); }
int PendingSignal() { return pendingSignal.load(); }

void Clear() {
  pendingKind.store(static_cast<int>(Kind::kNone));
  pendingSignal.store(0);
  stopping.store(false);
}

void BeginStop() { stopping.store(true); }
bool Stopping() { return stopping.load(); }

void SetPoller(Poller* p) { poller = p; }

void Poll() {
  if (poller != nullptr) poller->Poll();
}

}  // namespace interrupts

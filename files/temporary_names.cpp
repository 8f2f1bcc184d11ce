#include "files/temporary_names.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>

namespace ducton {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = 3;
constexpr int kSlots = 16;  // far more than the files of one command

// A signal handler can reach only what lives for the whole process, so the names are kept
// here, in fixed storage that the handler reads without a lock.
struct Slot {
  std::atomic<bool> used{false};
  char name[PATH_MAX];
};
Slot kept[kSlots];

std::mutex registry;  // guards what follows and the choice of a free slot
int slotsInUse = 0;
struct sigaction before[kSignalCount];
bool installed[kSignalCount];

extern "C" void RemoveTemporaries(int signal) {
  for (Slot& slot : kept) {
    if (slot.used.load(std::memory_order_acquire)) unlink(slot.name);
  }
  for (int i = 0; i < kSignalCount; ++i) {
    if (kSignals[i] == signal) sigaction(signal, &before[i], nullptr);
  }
  raise(signal);  // delivered once this handler returns, as the process had it before
}

// A signal the process ignores ends nothing, so it needs no handler.
void InstallHandlers() {
  for (int i = 0; i < kSignalCount; ++i) {
    sigaction(kSignals[i], nullptr, &before[i]);
    installed[i] = before[i].sa_handler != SIG_IGN;
    if (!installed[i]) continue;
    struct sigaction remove {};
    remove.sa_handler = RemoveTemporaries;
    sigemptyset(&remove.sa_mask);
    for (int other : kSignals) sigaddset(&remove.sa_mask, other);
    sigaction(kSignals[i], &remove, nullptr);
  }
}

void RestoreHandlers() {
  for (int i = 0; i < kSignalCount; ++i) {
    if (installed[i]) sigaction(kSignals[i], &before[i], nullptr);
  }
}

}  // namespace

int KeepTemporaryName(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  const std::lock_guard<std::mutex> lock(registry);
  for (int i = 0; i < kSlots; ++i) {
    if (kept[i].used.load(std::memory_order_relaxed)) continue;
    std::memcpy(kept[i].name, name.c_str(), name.size() + 1);
    kept[i].used.store(true, std::memory_order_release);
    if (slotsInUse++ == 0) InstallHandlers();
    return i;
  }
  return -1;
}

void ForgetTemporaryName(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  const std::lock_guard<std::mutex> lock(registry);
  kept[slot].used.store(false, std::memory_order_release);
  if (--slotsInUse == 0) RestoreHandlers();
}

SignalsHeld::SignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : kSignals) sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, &saved_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace ducton

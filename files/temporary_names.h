#pragma once
// The named temporary files of saves under way, removed when SIGINT, SIGTERM or SIGHUP ends
// the process. The signal then does what it did before (ends the process, or runs the
// program's own handler). Only saves on file systems without unnamed temporaries need it.

#include <csignal>
#include <string>

namespace ducton {

// Returns the slot to forget the name by, or -1 when the name cannot be kept (too long, or
// too many saves at once).
int KeepTemporaryName(const std::string& name);
void ForgetTemporaryName(int slot);

// Blocks the three signals for the scope of a rename, so that none ends the process between
// a link and the rename that takes it away.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;  // the thread's earlier mask
};

}  // namespace ducton

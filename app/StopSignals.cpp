#include "app/StopSignals.h"

namespace app {
namespace {

volatile std::sig_atomic_t received = 0;

void Note(int) {
  received = 1;
}

}  // namespace

StopSignals::StopSignals(Catch catchThem) : catching_(catchThem == Catch::Yes) {
  if (!catching_)
    return;
  received = 0;
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previousInterrupt_);
  sigaction(SIGTERM, &action, &previousTerminate_);
}

StopSignals::~StopSignals() {
  if (!catching_)
    return;
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
}

bool StopSignals::Received() const {
  return catching_ && received != 0;
}

}  // namespace app

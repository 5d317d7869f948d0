#include "runner/script/compiled_slow_paths.h"

#include <utility>

namespace zvk::slow {

constinit thread_local bool t_errorHeld = false;

namespace {
// The held error itself; only its flag is read on the paths that do not fail.
thread_local std::exception_ptr t_heldError;
}  // namespace

void HoldCurrentError() noexcept {
  t_heldError = std::current_exception();
  t_errorHeld = true;
}

void Rethrow() {
  // Taken out before it is raised, so a handler that runs more compiled code starts
  // with nothing held.
  std::exception_ptr error = std::move(t_heldError);
  t_heldError = nullptr;
  t_errorHeld = false;
  std::rethrow_exception(error);
}

}  // namespace zvk::slow

// Process-wide managed-write lock state.
#include "runner/value/rollback_guard.h"

RollbackManagedWriteLock& Rollback_ManagedWriteLock() {
  static RollbackManagedWriteLock lock;
  return lock;
}

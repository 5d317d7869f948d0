// The managed-write lock of rollback sessions, as variable writes read it.
//
// While a rollback session is active, instances of managed objects belong to the session:
// during the phases where the session forbids writes to them, the count is positive and
// the reason text says why. The rollback subsystem owns the state; variable writes only
// read it.
#pragma once

#include <cstdint>

struct RollbackManagedWriteLock {
  bool sessionActive = false;
  int32_t count = 0;                  // positive while writes to managed instances are forbidden
  const char* reason = "No error";    // shown in the read-only report
};

RollbackManagedWriteLock& Rollback_ManagedWriteLock();

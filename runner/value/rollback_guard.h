// The state of rollback sessions that the layers below the session read: whether one is
// active, its current frame, and the managed-write lock variable writes read.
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

// Whether a rollback session runs, and the frame it is at; the session sets both, the
// collision passes and rooms read them.
void Rollback_SetActive(bool active);
bool Rollback_IsActive();
void Rollback_SetCurrentFrame(int64_t frame);
int64_t Rollback_GetCurrentFrame();

// Process-wide managed-write lock state.
#include "runner/value/rollback_guard.h"

namespace {
bool g_Active = false;
int64_t g_CurrentFrame = 0;
}  // namespace

RollbackManagedWriteLock& Rollback_ManagedWriteLock() {
  static RollbackManagedWriteLock lock;
  return lock;
}
void Rollback_SetActive(bool active) { g_Active = active; }
bool Rollback_IsActive() { return g_Active; }
void Rollback_SetCurrentFrame(int64_t frame) { g_CurrentFrame = frame; }
int64_t Rollback_GetCurrentFrame() { return g_CurrentFrame; }

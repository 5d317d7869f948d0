// The process environment (see environment.h).
#include "runner/app/environment.h"

#include <cstdlib>

#include "runner/value/memory.h"

char* Env_GetVariable(const char* name) {
  if (!name) return nullptr;
  const char* value = std::getenv(name);
  return value ? MemoryManager_StrDup(value) : nullptr;
}

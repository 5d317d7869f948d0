#include "runner/base/runner_mutex.h"

#include <new>

// The lock is allocated with the C++ heap, not the memory manager: the memory manager
// itself locks runner mutexes.
Mutex* Mutex::Create(const char* /*name*/) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  section_ = new pthread_mutex_t;
  pthread_mutex_init(section_, &attributes);
  pthread_mutexattr_destroy(&attributes);
  return this;
}

bool Mutex::Lock() {
  pthread_mutex_lock(section_);
  return true;
}

void Mutex::Unlock() { pthread_mutex_unlock(section_); }

void Mutex::Destroy() {
  if (section_ == nullptr) return;
  pthread_mutex_destroy(section_);
  delete section_;
  section_ = nullptr;
}

// Runner mutex: the lock every subsystem takes ("MemoryManagerMutex", "DsMutex",
// "JobManager", "TermMutex", ...). Re-entrant for the thread that holds it, as the
// callers nest it. The name a creator passes documents the lock at its creation site and
// is not kept.
//
// The record is one pointer and trivially destructible, so a mutex can be a static made
// on first use that lives for the process without an exit-time destructor.
#pragma once

#include <pthread.h>

class Mutex {
 public:
  constexpr Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  // Makes the lock; answers this record.
  Mutex* Create(const char* name);
  void Init(const char* name) { Create(name); }
  // Blocks until the lock is held; always true.
  bool Lock();
  void Unlock();
  // Frees the lock; the record may be made again with Init.
  void Destroy();

  bool IsCreated() const { return section_ != nullptr; }

 private:
  pthread_mutex_t* section_ = nullptr;
};

// Holds a runner mutex for a scope.
class MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~MutexLock() { mutex_.Unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

// Which thread is the main thread: the one that ran the start-up sequence. The
// collector's write barrier and object table check it before touching main-thread state.
#pragma once

// Marks the calling thread as the main thread (start-up step 1).
void StartUp_MarkMainThread();
// Whether the calling thread carries the main-thread mark.
bool IsMainThread();
// Warns on the debug console when called off the main thread; the caller goes on.
void CheckMainThread(const char* message);

// Marks for AddressSanitizer which bytes of pooled memory may be touched.
//
// Pool memory is one big heap block per chunk, so the sanitizer sees it as valid
// throughout. Poisoning free elements and chunk padding makes a use after free, a double
// free or an overflow into a free neighbour fault as it would with the C heap. Without the
// sanitizer these compile to nothing.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ZV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_ASAN 1
#endif
#endif

#if defined(ZV_ASAN)
#include <sanitizer/asan_interface.h>
inline void Pool_Poison(const void* at, size_t bytes) { ASAN_POISON_MEMORY_REGION(at, bytes); }
inline void Pool_Unpoison(const void* at, size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(at, bytes); }
#else
inline void Pool_Poison(const void*, size_t) {}
inline void Pool_Unpoison(const void*, size_t) {}
#endif

// For the few reads that must look at poisoned or foreign memory on purpose (a free
// element's link word, the bytes before a block that may not be ours).
#define ZV_NO_SANITIZE_ADDRESS __attribute__((no_sanitize("address")))

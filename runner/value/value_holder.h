// Small RAII helpers for runtime code that makes temporary values: a value that
// releases itself, and a fixed-size view of a builtin's arguments.
#pragma once

#include "runner/value/value.h"

// An owned temporary: starts unset (what readers expect of an out value) and releases
// its reference on every exit, exceptions included.
struct ValueHolder {
  BkValue v;
  ValueHolder() {
    v.flags = 0;
    BkValue_ConstructUnset(v);
  }
  ~ValueHolder() { BkValue_Free(v); }
  ValueHolder(const ValueHolder&) = delete;
  ValueHolder& operator=(const ValueHolder&) = delete;
  // Hands the value over to `destination` (released first) and forgets it.
  void MoveTo(BkValue& destination) {
    BkValue_Free(destination);
    destination = v;
    v.flags = 0;
    BkValue_ConstructUnset(v);
  }
};

// A builtin registered with N arguments may still be called with fewer (a bad call
// from a native extension); it reads its arguments from this bitwise copy, where the
// missing ones are undefined. No counts are taken: the caller keeps owning the values.
template <int N>
struct FixedArguments {
  BkValue values[N];
  FixedArguments(int argc, const BkValue* args) {
    for (int i = 0; i < N; ++i) {
      if (i < argc && args) {
        values[i] = args[i];
      } else {
        BkValue_SetUndefined(values[i]);
      }
    }
  }
  BkValue* data() { return values; }
  BkValue& operator[](int i) { return values[i]; }
};

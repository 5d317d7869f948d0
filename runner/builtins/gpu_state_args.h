// Helpers shared by the GPU state builtins: the result and argument-count conventions
// (setters preset -1, getters their initial number, a wrong count reported by name),
// and the conversions between states and script numbers.
#pragma once

#include <cstdint>
#include <cstring>

#include "runner/value/value.h"

// Presets `result` to `initial`; reports `message` and answers false when argc differs
// from `expected`.
bool GpuArgs_Expect(BkValue& result, int argc, int expected, double initial, const char* message);
// Integer states read back as unsigned 32-bit numbers (a full mask is 4294967295).
inline double GpuState_Unsigned(int32_t state) { return static_cast<double>(static_cast<uint32_t>(state)); }
// Float states keep the bit pattern of a 32-bit float.
inline int32_t GpuState_FloatBits(float value) {
  int32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
inline float GpuState_BitsFloat(int32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

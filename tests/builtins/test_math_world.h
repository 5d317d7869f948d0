// A runtime for the maths group's tests: the struct world (which registers the real
// maths group), and helpers for reading results.
#pragma once

#include <cmath>
#include <cstring>
#include <string>

#include "builtins/struct_world.h"
#include "runner/builtins/math_builtins.h"
#include "runner/builtins/math_methods.h"
#include "runner/script/random_generator.h"
#include "runner/value/operators.h"

class MathWorld : public StructWorld {
 protected:
  void SetUp() override {
    StructWorld::SetUp();
    savedEpsilon_ = g_CompareEpsilon;
    Random_SaveState(savedRandom_);
  }
  void TearDown() override {
    g_CompareEpsilon = savedEpsilon_;
    Random_RestoreState(savedRandom_);
    Random_SetSeedReadOnly(false);
    StructWorld::TearDown();
  }

  // The result as a number; NaN for any kind that is not a number (so a wrong kind fails).
  static double Number(const sw::Owned& r) { return r.kind() == KIND_REAL ? r.v.real : std::nan("kind"); }
  static bool Bool(const sw::Owned& r) {
    EXPECT_EQ(r.kind(), KIND_BOOL);
    return r.kind() == KIND_BOOL && r.v.real != 0.0;
  }
  static BkValue Int32(int32_t i) {
    BkValue v = sw::Make(KIND_INT32, 0);
    v.i32 = i;
    return v;
  }
  static BkValue Int64(int64_t i) {
    BkValue v = sw::Make(KIND_INT64, 0);
    v.i64 = i;
    return v;
  }
  static BkValue Bool(bool b) {
    BkValue v = sw::Make(KIND_BOOL, 0);
    v.real = b ? 1.0 : 0.0;
    return v;
  }
  static BkValue Ref(int32_t type, int32_t index) {
    BkValue v = sw::Make(KIND_REF, 0);
    BkValue_ConstructRef(v, type, index);
    return v;
  }
  static BkValue Ptr(void* p) { return sw::Make(KIND_PTR, reinterpret_cast<uintptr_t>(p)); }

 private:
  double savedEpsilon_ = 0.00001;
  RandomState savedRandom_{};
};

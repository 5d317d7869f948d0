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
  static double Number(const tv::Owned& r) { return r.kind() == KIND_REAL ? r.v.real : std::nan("kind"); }
  static bool Bool(const tv::Owned& r) {
    EXPECT_EQ(r.kind(), KIND_BOOL);
    return r.kind() == KIND_BOOL && r.v.real != 0.0;
  }
  // The shared value makers, under the short names the fixture's tests call.
  static constexpr auto& Int32 = tv::Int32;
  static constexpr auto& Int64 = tv::Int64;
  static constexpr auto& Ref = tv::Ref;
  static constexpr auto& Ptr = tv::Ptr;

 private:
  double savedEpsilon_ = 0.00001;
  RandomState savedRandom_{};
};

// A runtime for the maths group's tests: the struct world with the group's own builtins
// registered under their script names (the aliases too, after their first names), and
// helpers for reading results.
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
    for (const Row& row : kRows) Function_Add(row.name, row.function, row.argumentCount, false);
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
  struct Row {
    const char* name;
    BuiltinFunction function;
    int32_t argumentCount;
  };
  // `method` is registered by the struct world already.
  static constexpr Row kRows[] = {
      {"is_bool", F_is_bool, 1},
      {"is_real", F_is_real, 1},
      {"is_numeric", F_is_numeric, 1},
      {"is_string", F_is_string, 1},
      {"is_array", F_is_array, 1},
      {"is_undefined", F_is_undefined, 1},
      {"is_int32", F_is_int32, 1},
      {"is_int64", F_is_int64, 1},
      {"is_ptr", F_is_ptr, 1},
      {"is_struct", F_is_struct, 1},
      {"is_callable", F_is_callable, 1},
      {"is_handle", F_is_handle, 1},
      {"method_get_index", F_method_get_index, 1},
      {"method_get_self", F_method_get_self, 1},
      {"method_call", F_method_call, -1},
      {"is_method", F_is_method, 1},
      {"is_nan", F_is_nan, 1},
      {"is_infinity", F_is_infinity, 1},
      {"typeof", F_typeof, 1},
      {"instanceof", F_instanceof, 1},
      {"is_instanceof", F_is_instanceof, 2},
      {"random", F_random, 1},
      {"random_range", F_random_range, 2},
      {"irandom", F_irandom, 1},
      {"irandom_range", F_irandom_range, 2},
      {"random_set_seed", F_random_set_seed, 1},
      {"random_get_seed", F_random_get_seed, 0},
      {"randomize", F_randomize, 0},
      {"randomise", F_randomize, 0},
      {"abs", F_abs, 1},
      {"round", F_round, 1},
      {"floor", F_floor, 1},
      {"ceil", F_ceil, 1},
      {"sign", F_sign, 1},
      {"frac", F_frac, 1},
      {"sqrt", F_sqrt, 1},
      {"sqr", F_sqr, 1},
      {"exp", F_exp, 1},
      {"ln", F_ln, 1},
      {"log2", F_log2, 1},
      {"log10", F_log10, 1},
      {"sin", F_sin, 1},
      {"cos", F_cos, 1},
      {"tan", F_tan, 1},
      {"arcsin", F_arcsin, 1},
      {"arccos", F_arccos, 1},
      {"arctan", F_arctan, 1},
      {"arctan2", F_arctan2, 2},
      {"dsin", F_dsin, 1},
      {"dcos", F_dcos, 1},
      {"dtan", F_dtan, 1},
      {"darcsin", F_darcsin, 1},
      {"darccos", F_darccos, 1},
      {"darctan", F_darctan, 1},
      {"darctan2", F_darctan2, 2},
      {"degtorad", F_degtorad, 1},
      {"radtodeg", F_radtodeg, 1},
      {"power", F_power, 2},
      {"logn", F_logn, 2},
      {"min", F_min, -1},
      {"max", F_max, -1},
      {"mean", F_mean, -1},
      {"median", F_median, -1},
      {"choose", F_choose, -1},
      {"clamp", F_clamp, 3},
      {"lerp", F_lerp, 3},
      {"real", F_real, 1},
      {"bool", F_bool, 1},
      {"int64", F_int64, 1},
      {"ptr", F_ptr, 1},
      {"handle_parse", F_handle_parse, 1},
      {"chr", F_chr, 1},
      {"ansi_char", F_ansi_char, 1},
      {"ord", F_ord, 1},
      {"point_distance", F_point_distance, 4},
      {"point_direction", F_point_direction, 4},
      {"lengthdir_x", F_lengthdir_x, 2},
      {"lengthdir_y", F_lengthdir_y, 2},
      {"point_distance_3d", F_point_distance_3d, 6},
      {"dot_product", F_dot_product, 4},
      {"dot_product_normalised", F_dot_product_normalised, 4},
      {"dot_product_normalized", F_dot_product_normalised, 4},
      {"dot_product_3d", F_dot_product_3d, 6},
      {"dot_product_3d_normalised", F_dot_product_3d_normalised, 6},
      {"dot_product_3d_normalized", F_dot_product_3d_normalised, 6},
      {"math_set_epsilon", F_math_set_epsilon, 1},
      {"math_get_epsilon", F_math_get_epsilon, 0},
      {"angle_difference", F_angle_difference, 2},
      {"weak_ref_create", F_weak_ref_create, 1},
      {"weak_ref_alive", F_weak_ref_alive, 1},
      {"weak_ref_any_alive", F_weak_ref_any_alive, -1},
  };

  double savedEpsilon_ = 0.00001;
  RandomState savedRandom_{};
};

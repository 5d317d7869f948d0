// The maths group of the builtin library: its registrar, and the native functions of the
// builtins it owns (random numbers, numeric functions, geometry, the comparison epsilon,
// conversions, type tests, method values, handles and weak references). The array and
// string builtins that the group also registers are declared by their own modules.
#pragma once

#include "runner/value/builtin_rows.h"
#include "runner/value/value.h"

// The maths group's table, in the fixed order its call indices follow.
BuiltinTable MathGroup_Builtins();
// Registers the group's table, once per start-up, after the "Game.." group.
void Function_Math_Register();

#define ZV_MATH_BUILTIN(name) \
  void F_##name(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args)

// ---- Random numbers (random_builtins.cpp) ---------------------------------------------
ZV_MATH_BUILTIN(random);
ZV_MATH_BUILTIN(random_range);
ZV_MATH_BUILTIN(irandom);
ZV_MATH_BUILTIN(irandom_range);
ZV_MATH_BUILTIN(choose);
ZV_MATH_BUILTIN(random_set_seed);
ZV_MATH_BUILTIN(random_get_seed);
ZV_MATH_BUILTIN(randomize);  // also `randomise`

// ---- Trigonometry (math_trig_builtins.cpp) ---------------------------------------------
ZV_MATH_BUILTIN(sin);
ZV_MATH_BUILTIN(cos);
ZV_MATH_BUILTIN(tan);
ZV_MATH_BUILTIN(arcsin);
ZV_MATH_BUILTIN(arccos);
ZV_MATH_BUILTIN(arctan);
ZV_MATH_BUILTIN(arctan2);
ZV_MATH_BUILTIN(dsin);
ZV_MATH_BUILTIN(dcos);
ZV_MATH_BUILTIN(dtan);
ZV_MATH_BUILTIN(darcsin);
ZV_MATH_BUILTIN(darccos);
ZV_MATH_BUILTIN(darctan);
ZV_MATH_BUILTIN(darctan2);
ZV_MATH_BUILTIN(degtorad);
ZV_MATH_BUILTIN(radtodeg);

// ---- Rounding, powers and logarithms (math_rounding_builtins.cpp) -------------------------
ZV_MATH_BUILTIN(abs);
ZV_MATH_BUILTIN(sign);
ZV_MATH_BUILTIN(round);
ZV_MATH_BUILTIN(floor);
ZV_MATH_BUILTIN(ceil);
ZV_MATH_BUILTIN(frac);
ZV_MATH_BUILTIN(sqr);
ZV_MATH_BUILTIN(sqrt);
ZV_MATH_BUILTIN(power);
ZV_MATH_BUILTIN(exp);
ZV_MATH_BUILTIN(ln);
ZV_MATH_BUILTIN(log10);
ZV_MATH_BUILTIN(log2);
ZV_MATH_BUILTIN(logn);

// ---- Aggregates (math_aggregate_builtins.cpp) ---------------------------------------------
ZV_MATH_BUILTIN(max);
ZV_MATH_BUILTIN(min);
ZV_MATH_BUILTIN(mean);
ZV_MATH_BUILTIN(median);
ZV_MATH_BUILTIN(clamp);
ZV_MATH_BUILTIN(lerp);

// ---- Geometry (math_geometry_builtins.cpp) ------------------------------------------------
ZV_MATH_BUILTIN(point_distance);
ZV_MATH_BUILTIN(point_distance_3d);
ZV_MATH_BUILTIN(point_direction);
ZV_MATH_BUILTIN(lengthdir_x);
ZV_MATH_BUILTIN(lengthdir_y);
ZV_MATH_BUILTIN(angle_difference);
ZV_MATH_BUILTIN(dot_product);
ZV_MATH_BUILTIN(dot_product_3d);
ZV_MATH_BUILTIN(dot_product_normalised);     // also `dot_product_normalized`
ZV_MATH_BUILTIN(dot_product_3d_normalised);  // also `dot_product_3d_normalized`

// ---- Epsilon and conversions (math_conversion_builtins.cpp) ---------------------------------
ZV_MATH_BUILTIN(math_get_epsilon);
ZV_MATH_BUILTIN(math_set_epsilon);
ZV_MATH_BUILTIN(real);
ZV_MATH_BUILTIN(bool);
ZV_MATH_BUILTIN(int64);
ZV_MATH_BUILTIN(ptr);
ZV_MATH_BUILTIN(chr);
ZV_MATH_BUILTIN(ansi_char);
ZV_MATH_BUILTIN(ord);

// ---- Type tests (type_test_builtins.cpp, type_test_instanceof.cpp) ---------------------------
ZV_MATH_BUILTIN(is_real);
ZV_MATH_BUILTIN(is_string);
ZV_MATH_BUILTIN(is_array);
ZV_MATH_BUILTIN(is_ptr);
ZV_MATH_BUILTIN(is_undefined);
ZV_MATH_BUILTIN(is_int32);
ZV_MATH_BUILTIN(is_int64);
ZV_MATH_BUILTIN(is_bool);
ZV_MATH_BUILTIN(is_handle);
ZV_MATH_BUILTIN(is_numeric);
ZV_MATH_BUILTIN(is_struct);
ZV_MATH_BUILTIN(is_method);
ZV_MATH_BUILTIN(is_callable);
ZV_MATH_BUILTIN(is_nan);
ZV_MATH_BUILTIN(is_infinity);
ZV_MATH_BUILTIN(typeof);
ZV_MATH_BUILTIN(instanceof);
ZV_MATH_BUILTIN(is_instanceof);

// ---- Method values (method_builtin.cpp) -----------------------------------------------------
ZV_MATH_BUILTIN(method);
ZV_MATH_BUILTIN(method_call);
ZV_MATH_BUILTIN(method_get_index);
ZV_MATH_BUILTIN(method_get_self);

// ---- Handles and weak references (math_handle_parse.cpp, weak_ref_builtins.cpp) -------------
ZV_MATH_BUILTIN(handle_parse);
ZV_MATH_BUILTIN(weak_ref_create);
ZV_MATH_BUILTIN(weak_ref_alive);
ZV_MATH_BUILTIN(weak_ref_any_alive);

#undef ZV_MATH_BUILTIN

// Typed wrappers of the builtins compiled game code calls most, so a call reads as the
// script wrote it:
//
//   if (is_undefined(forceNotify)) forceNotify = false;
//   Value label = key + " tier "_s + string(tier);
//   array_push(self[v_listeners], callback);
//   Value t = clamp(tier, 0.0, array_length(tierValues) - 1.0);
//
// Each wrapper calls its builtin by index, as Call(link, ...) does, through one link
// record per builtin shared by every call site (a variable template, made only for the
// builtins a program calls and resolved with the other links); nothing is looked up by
// name at the call. Arguments that already are values are passed where they lie, with
// no counted copy (the call copies their 16 bytes, as every builtin call does); numbers
// and member or element places become temporary values for the call.
//
// These builtins do not look at self or other; the global object stands in for both,
// so one that calls back into script code (a struct's toString) still has an object.
//
// The wrappers live in namespace zvk beside the veneer. The C library has functions of
// the same names (floor, ceil, round, abs, sqrt), and they do not always agree (the
// script's round rounds halves to even): a script value picks the wrapper, and a plain
// C++ double is made ambiguous on purpose where both are seen, so it cannot pick the C
// function silently; write zvk::round(x) or std::round(x) to say which is meant.
#pragma once

#include <type_traits>

#include "runner/script/compiled.h"

namespace zvk {

// What a wrapper takes: a value, a member or element place, a number or a bool.
template <typename T>
concept ScriptArgument = std::is_base_of_v<BkValue, T> || std::is_constructible_v<Value, const T&>;

namespace builtin_call {

template <LiteralText Name>
inline FunctionLink kLink{Name.text};

inline const BkValue& Pass(const BkValue& value) { return value; }
template <typename T>
  requires(!std::is_base_of_v<BkValue, T>)
Value Pass(const T& value) {
  return Value(value);
}

template <LiteralText Name, typename... V>
Value ByIndex(const V&... values) {
  BkValue* pointers[sizeof...(V) > 0 ? sizeof...(V) : 1] = {
      const_cast<BkValue*>(static_cast<const BkValue*>(&values))...};
  Value result;
  CallBuiltinByIndex(g_GlobalObject, g_GlobalObject, &result, static_cast<int>(sizeof...(V)), kLink<Name>.index,
                     pointers);
  return result;
}

}  // namespace builtin_call

// Calls the builtin of that name by index through its shared link. The wrappers below
// are this; a builtin without one can be called the same way: CallBuiltin<"sin">(x).
template <LiteralText Name, ScriptArgument... A>
Value CallBuiltin(const A&... arguments) {
  // The temporaries Pass makes live until the call returns.
  return builtin_call::ByIndex<Name>(builtin_call::Pass(arguments)...);
}

// ---- Types and conversions ----------------------------------------------------------------
template <ScriptArgument X> Value is_undefined(const X& x) { return CallBuiltin<"is_undefined">(x); }
template <ScriptArgument X> Value is_string(const X& x) { return CallBuiltin<"is_string">(x); }
template <ScriptArgument X> Value is_real(const X& x) { return CallBuiltin<"is_real">(x); }
template <ScriptArgument X> Value is_numeric(const X& x) { return CallBuiltin<"is_numeric">(x); }
template <ScriptArgument X> Value is_array(const X& x) { return CallBuiltin<"is_array">(x); }
template <ScriptArgument X> Value is_struct(const X& x) { return CallBuiltin<"is_struct">(x); }
template <ScriptArgument X> Value is_method(const X& x) { return CallBuiltin<"is_method">(x); }
template <ScriptArgument X> Value is_callable(const X& x) { return CallBuiltin<"is_callable">(x); }
// string(value) or string(format, arguments...) with "{0}" placeholders.
template <ScriptArgument X, ScriptArgument... A>
Value string(const X& x, const A&... arguments) {
  return CallBuiltin<"string">(x, arguments...);
}
template <ScriptArgument X> Value real(const X& x) { return CallBuiltin<"real">(x); }

// ---- Numbers ------------------------------------------------------------------------------
template <ScriptArgument X> Value floor(const X& x) { return CallBuiltin<"floor">(x); }
template <ScriptArgument X> Value ceil(const X& x) { return CallBuiltin<"ceil">(x); }
template <ScriptArgument X> Value round(const X& x) { return CallBuiltin<"round">(x); }
template <ScriptArgument X> Value abs(const X& x) { return CallBuiltin<"abs">(x); }
// The double forms of the names the C library shares (see above).
inline Value floor(double x) { return CallBuiltin<"floor">(x); }
inline Value ceil(double x) { return CallBuiltin<"ceil">(x); }
inline Value round(double x) { return CallBuiltin<"round">(x); }
inline Value abs(double x) { return CallBuiltin<"abs">(x); }
inline Value sqrt(double x) { return CallBuiltin<"sqrt">(x); }
template <ScriptArgument X> Value sign(const X& x) { return CallBuiltin<"sign">(x); }
template <ScriptArgument X> Value frac(const X& x) { return CallBuiltin<"frac">(x); }
template <ScriptArgument X> Value sqrt(const X& x) { return CallBuiltin<"sqrt">(x); }
template <ScriptArgument X> Value sqr(const X& x) { return CallBuiltin<"sqr">(x); }
template <ScriptArgument X, ScriptArgument N>
Value power(const X& x, const N& n) {
  return CallBuiltin<"power">(x, n);
}
template <ScriptArgument... X> Value min(const X&... x) { return CallBuiltin<"min">(x...); }
template <ScriptArgument... X> Value max(const X&... x) { return CallBuiltin<"max">(x...); }
template <ScriptArgument X, ScriptArgument L, ScriptArgument H>
Value clamp(const X& x, const L& low, const H& high) {
  return CallBuiltin<"clamp">(x, low, high);
}
template <ScriptArgument A, ScriptArgument B, ScriptArgument T>
Value lerp(const A& a, const B& b, const T& t) {
  return CallBuiltin<"lerp">(a, b, t);
}
template <ScriptArgument N> Value random(const N& n) { return CallBuiltin<"random">(n); }
template <ScriptArgument N> Value irandom(const N& n) { return CallBuiltin<"irandom">(n); }
template <ScriptArgument A, ScriptArgument B>
Value random_range(const A& low, const B& high) {
  return CallBuiltin<"random_range">(low, high);
}
template <ScriptArgument A, ScriptArgument B>
Value irandom_range(const A& low, const B& high) {
  return CallBuiltin<"irandom_range">(low, high);
}
template <ScriptArgument X1, ScriptArgument Y1, ScriptArgument X2, ScriptArgument Y2>
Value point_distance(const X1& x1, const Y1& y1, const X2& x2, const Y2& y2) {
  return CallBuiltin<"point_distance">(x1, y1, x2, y2);
}
template <ScriptArgument X1, ScriptArgument Y1, ScriptArgument X2, ScriptArgument Y2>
Value point_direction(const X1& x1, const Y1& y1, const X2& x2, const Y2& y2) {
  return CallBuiltin<"point_direction">(x1, y1, x2, y2);
}
template <ScriptArgument L, ScriptArgument D>
Value lengthdir_x(const L& length, const D& direction) {
  return CallBuiltin<"lengthdir_x">(length, direction);
}
template <ScriptArgument L, ScriptArgument D>
Value lengthdir_y(const L& length, const D& direction) {
  return CallBuiltin<"lengthdir_y">(length, direction);
}

// ---- Arrays -------------------------------------------------------------------------------
// Length and a one-value push take compiled.h's inline paths (which hand every case the
// builtin reports to the builtin); a push of several values is the builtin's own call.
template <ScriptArgument A> Value array_length(const A& array) {
  if constexpr (std::is_base_of_v<BkValue, A>)
    return ArrayLength(array);
  else
    return ArrayLength(Value(array));
}
template <ScriptArgument A, ScriptArgument... V>
Value array_push(const A& array, const V&... values) {
  if constexpr (sizeof...(V) == 1 && std::is_base_of_v<BkValue, A>) {
    ArrayPush(array, Value(values...));
    return Value();
  } else {
    return CallBuiltin<"array_push">(array, values...);
  }
}
template <ScriptArgument A> Value array_pop(const A& array) { return CallBuiltin<"array_pop">(array); }
// array_create(size) or array_create(size, value)
template <ScriptArgument N, ScriptArgument... V>
Value array_create(const N& size, const V&... value) {
  static_assert(sizeof...(V) <= 1, "array_create takes a size and at most one value");
  return CallBuiltin<"array_create">(size, value...);
}
template <ScriptArgument A, ScriptArgument I, ScriptArgument... V>
Value array_insert(const A& array, const I& index, const V&... values) {
  return CallBuiltin<"array_insert">(array, index, values...);
}
template <ScriptArgument A, ScriptArgument I, ScriptArgument N>
Value array_delete(const A& array, const I& index, const N& count) {
  return CallBuiltin<"array_delete">(array, index, count);
}

// ---- Strings ------------------------------------------------------------------------------
template <ScriptArgument S> Value string_length(const S& text) { return CallBuiltin<"string_length">(text); }
template <ScriptArgument S> Value string_upper(const S& text) { return CallBuiltin<"string_upper">(text); }
template <ScriptArgument S> Value string_lower(const S& text) { return CallBuiltin<"string_lower">(text); }
template <ScriptArgument S, ScriptArgument I, ScriptArgument N>
Value string_copy(const S& text, const I& index, const N& count) {
  return CallBuiltin<"string_copy">(text, index, count);
}
template <ScriptArgument S, ScriptArgument I>
Value string_char_at(const S& text, const I& index) {
  return CallBuiltin<"string_char_at">(text, index);
}
template <ScriptArgument P, ScriptArgument S>
Value string_pos(const P& part, const S& text) {
  return CallBuiltin<"string_pos">(part, text);
}
template <ScriptArgument S, ScriptArgument F, ScriptArgument R>
Value string_replace_all(const S& text, const F& find, const R& replacement) {
  return CallBuiltin<"string_replace_all">(text, find, replacement);
}
template <ScriptArgument S, ScriptArgument N>
Value string_repeat(const S& text, const N& count) {
  return CallBuiltin<"string_repeat">(text, count);
}
template <ScriptArgument V, ScriptArgument T, ScriptArgument D>
Value string_format(const V& value, const T& total, const D& decimals) {
  return CallBuiltin<"string_format">(value, total, decimals);
}

// ---- Structs ------------------------------------------------------------------------------
template <ScriptArgument S, ScriptArgument N>
Value variable_struct_exists(const S& target, const N& name) {
  return CallBuiltin<"variable_struct_exists">(target, name);
}
template <ScriptArgument S, ScriptArgument N>
Value variable_struct_get(const S& target, const N& name) {
  return CallBuiltin<"variable_struct_get">(target, name);
}
template <ScriptArgument S, ScriptArgument N, ScriptArgument V>
Value variable_struct_set(const S& target, const N& name, const V& value) {
  return CallBuiltin<"variable_struct_set">(target, name, value);
}
template <ScriptArgument S, ScriptArgument N>
Value struct_exists(const S& target, const N& name) {
  return CallBuiltin<"struct_exists">(target, name);
}
template <ScriptArgument S, ScriptArgument N>
Value struct_get(const S& target, const N& name) {
  return CallBuiltin<"struct_get">(target, name);
}
template <ScriptArgument S, ScriptArgument N, ScriptArgument V>
Value struct_set(const S& target, const N& name, const V& value) {
  return CallBuiltin<"struct_set">(target, name, value);
}
template <ScriptArgument S> Value struct_get_names(const S& target) { return CallBuiltin<"struct_get_names">(target); }
template <ScriptArgument S> Value struct_names_count(const S& target) { return CallBuiltin<"struct_names_count">(target); }

}  // namespace zvk

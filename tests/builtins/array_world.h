// The array builtin tests' world: the struct world (builtins with the maths group's array
// builtins, collector roots, objects, a room, captured errors), plus helpers that build
// arrays, show them as short texts, make script callbacks and record the debug console.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "runner/builtins/array_builtins.h"
#include "runner/builtins/math_builtins.h"
#include "runner/script/random_generator.h"
#include "runner/script/compiled.h"
#include "runner/value/operators.h"
#include "struct_world.h"

// The maths group's array builtins: its rows from array_length to @@array_set_owner@@.
inline BuiltinTable ArrayBuiltinRows() {
  const BuiltinTable group = MathGroup_Builtins();
  size_t first = 0, last = 0;
  for (size_t i = 0; i < group.size(); ++i) {
    if (std::string(group[i].name) == "array_length") first = i;
    if (std::string(group[i].name) == "@@array_set_owner@@") last = i;
  }
  return group.subspan(first, last + 1 - first);
}

namespace aw {

// A short text of a value for comparisons: numbers as integers where they are whole,
// strings in single quotes, arrays as [a,b], and the other kinds by name.
inline std::string Show(const BkValue& v, int depth = 0) {
  switch (BkValue_Kind(v)) {
    case KIND_REAL: {
      if (std::isnan(v.real)) return "nan";
      if (std::isinf(v.real)) return v.real > 0 ? "inf" : "-inf";
      char text[64];
      if (v.real == std::trunc(v.real) && std::fabs(v.real) < 1e15)
        snprintf(text, sizeof text, "%lld", static_cast<long long>(v.real));
      else
        snprintf(text, sizeof text, "%g", v.real);
      return text;
    }
    case KIND_STRING:
      return "'" + std::string(BkValue_StringText(v)) + "'";
    case KIND_ARRAY: {
      if (!v.arr) return "[null]";
      if (depth > 4) return "[...]";
      std::string text = "[";
      for (int32_t i = 0; i < v.arr->length; ++i) text += (i ? "," : "") + Show(v.arr->elements[i], depth + 1);
      return text + "]";
    }
    case KIND_UNDEFINED:
      return "undefined";
    case KIND_UNSET:
      return "unset";
    case KIND_BOOL:
      return v.real != 0 ? "true" : "false";
    case KIND_INT32:
      return "i32:" + std::to_string(v.i32);
    case KIND_INT64:
      return "i64:" + std::to_string(v.i64);
    case KIND_STRUCT:
      return "struct";
    case KIND_PTR:
      return "ptr";
    default:
      return "kind" + std::to_string(BkValue_Kind(v));
  }
}

// An element reference to `target`, made current (as compiled code makes them).
inline BkValue ReferenceTo(BkValue& target) {
  BkValue v = tv::Make(KIND_PTR, reinterpret_cast<uintptr_t>(&target));
  v.flags = g_ReferenceSequenceNumber;
  return v;
}

// Switches the current owner tag for a scope, as the interpreter does for its self.
struct OwnerTag {
  int64_t saved = g_CurrentArrayOwner;
  explicit OwnerTag(int64_t tag) { g_CurrentArrayOwner = tag; }
  ~OwnerTag() { g_CurrentArrayOwner = saved; }
};

}  // namespace aw

class ArrayWorld : public StructWorld {
 protected:
  DebugConsoleRecorder* console = nullptr;

  void SetUp() override {
    StructWorld::SetUp();
    g_CompareEpsilon = 0.00001;
    Random_SetSeed(1234);
    console = new DebugConsoleRecorder();
  }

  void TearDown() override {
    delete console;
    console = nullptr;
    StructWorld::TearDown();
  }

  // Builders of values the fixture keeps until the end of the test.
  BkValue Numbers(std::initializer_list<double> values) {
    BkValue v = Array({});
    for (double d : values) BkValue_ArrayAppend(v, tv::Real(d));
    return v;
  }
  BkValue Texts(std::initializer_list<const char*> values) {
    BkValue v = Array({});
    for (const char* t : values) BkValue_ArrayAppend(v, Str(t));
    return v;
  }
  // A method value over a compiled script function.
  static BkValue Callback(CompiledFunction function, BkObjectBase* bound = nullptr) {
    return tv::Struct(Method(function, bound));
  }
  template <zvk::ScriptBody Body>
  static BkValue Callback(BkObjectBase* bound = nullptr) {
    return Callback(zvk::Compiled<Body>, bound);
  }
  // Calls a builtin with arguments from a table row (a bitwise copy, as compiled code passes).
  tv::Owned CallWith(const char* name, std::vector<BkValue> arguments, BkObjectBase* self = nullptr,
                     BkObjectBase* other = nullptr) {
    std::vector<BkValue*> pointers;
    for (BkValue& v : arguments) pointers.push_back(&v);
    tv::Owned result;
    CallBuiltinByIndex(self, other, &result.v, static_cast<int>(arguments.size()), IndexOf(name), pointers.data());
    return result;
  }
  static std::string Show(const BkValue& v) { return aw::Show(v); }
  std::string Console() const { return console->text; }
};

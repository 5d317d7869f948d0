// The array builtin tests' world: the struct world (builtins, collector roots, objects,
// a room, captured errors) with the array builtins entered in the maths group's order,
// plus helpers that build arrays, show them as short texts, make script callbacks and
// record the debug console. The real registration belongs to the maths group; tests
// enter the array rows themselves so they do not depend on the rest of that group.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "runner/builtins/array_builtins.h"
#include "runner/script/random_generator.h"
#include "runner/script/compiled.h"
#include "runner/value/operators.h"
#include "struct_world.h"

struct ArrayBuiltinRow {
  const char* name;
  BuiltinFunction function;
  int32_t argumentCount;  // -1: any number
};

// The array builtins with their script names and argument counts, in registration order.
inline const std::vector<ArrayBuiltinRow>& ArrayBuiltinRows() {
  static const std::vector<ArrayBuiltinRow> rows = {
      {"array_length", F_array_length, 1},
      {"array_length_1d", F_array_length, 1},
      {"array_length_2d", F_array_length_2d, 2},
      {"array_height_2d", F_array_height_2d, 1},
      {"@@array_get@@", F_internal_array_get, 2},
      {"array_get", F_array_get, 2},
      {"array_set", F_array_set, 3},
      {"array_set_pre", F_array_set_pre, 3},
      {"array_set_post", F_array_set_post, 3},
      {"@@array_get_2D@@", F_internal_array_get_2D, 3},
      {"array_set_2D", F_array_set_2D, 4},
      {"array_set_2D_pre", F_array_set_2D_pre, 4},
      {"array_set_2D_post", F_array_set_2D_post, 4},
      {"array_equals", F_array_equals, 2},
      {"array_create", F_array_create, -1},
      {"array_copy", F_array_copy, 5},
      {"array_resize", F_array_resize, 2},
      {"array_push", F_array_push, -1},
      {"array_pop", F_array_pop, 1},
      {"array_shift", F_array_shift, 1},
      {"array_insert", F_array_insert, -1},
      {"array_delete", F_array_delete, 3},
      {"array_sort", F_array_sort, 2},
      {"array_shuffle", F_array_shuffle, -1},
      {"array_shuffle_ext", F_array_shuffle_ext, -1},
      {"array_first", F_array_first, 1},
      {"array_last", F_array_last, 1},
      {"array_create_ext", F_array_create_ext, 2},
      {"array_find_index", F_array_find_index, -1},
      {"array_get_index", F_array_get_index, -1},
      {"array_contains", F_array_contains, -1},
      {"array_contains_ext", F_array_contains_ext, -1},
      {"array_any", F_array_any, -1},
      {"array_all", F_array_all, -1},
      {"array_foreach", F_array_foreach, -1},
      {"array_reduce", F_array_reduce, -1},
      {"array_filter", F_array_filter, -1},
      {"array_filter_ext", F_array_filter_ext, -1},
      {"array_map", F_array_map, -1},
      {"array_map_ext", F_array_map_ext, -1},
      {"array_copy_while", F_array_copy_while, -1},
      {"array_unique", F_array_unique, -1},
      {"array_unique_ext", F_array_unique_ext, -1},
      {"array_reverse", F_array_reverse, -1},
      {"array_reverse_ext", F_array_reverse_ext, -1},
      {"array_concat", F_array_concat, -1},
      {"array_union", F_array_union, -1},
      {"array_intersection", F_array_intersection, -1},
      {"@@array_set_owner@@", F_internal_array_set_owner, 1},
  };
  return rows;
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

inline BkValue Int32(int32_t i) {
  BkValue v = sw::Make(KIND_INT32, 0);
  v.i32 = i;
  return v;
}
inline BkValue Bool(bool b) {
  BkValue v = sw::Make(KIND_BOOL, 0);
  v.real = b ? 1.0 : 0.0;
  return v;
}
// An element reference to `target`, made current (as compiled code makes them).
inline BkValue ReferenceTo(BkValue& target) {
  BkValue v = sw::Make(KIND_PTR, reinterpret_cast<uintptr_t>(&target));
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
  sw::ConsoleRecorder* console = nullptr;

  void SetUp() override {
    StructWorld::SetUp();
    for (const ArrayBuiltinRow& row : ArrayBuiltinRows()) {
      int32_t index = -1;
      if (Function_IndexFromName(row.name, &index) && index < SCRIPT_INDEX_BASE)
        Function_ReplaceByName(row.name, row.function);
      else
        Function_Add(row.name, row.function, row.argumentCount, false);
    }
    g_CompareEpsilon = 0.00001;
    Random_SetSeed(1234);
    console = new sw::ConsoleRecorder();
  }

  void TearDown() override {
    delete console;
    console = nullptr;
    StructWorld::TearDown();
  }

  // Builders of values the fixture keeps until the end of the test.
  BkValue Numbers(std::initializer_list<double> values) {
    BkValue v = Array({});
    for (double d : values) BkValue_ArrayAppend(v, sw::Real(d));
    return v;
  }
  BkValue Texts(std::initializer_list<const char*> values) {
    BkValue v = Array({});
    for (const char* t : values) BkValue_ArrayAppend(v, Str(t));
    return v;
  }
  // A method value over a compiled script function.
  static BkValue Callback(CompiledFunction function, BkObjectBase* bound = nullptr) {
    return sw::Struct(Method(function, bound));
  }
  template <zvk::ScriptBody Body>
  static BkValue Callback(BkObjectBase* bound = nullptr) {
    return Callback(zvk::Compiled<Body>, bound);
  }
  // Calls a builtin with arguments from a table row (a bitwise copy, as compiled code passes).
  sw::Owned CallWith(const char* name, std::vector<BkValue> arguments, BkObjectBase* self = nullptr,
                     BkObjectBase* other = nullptr) {
    std::vector<BkValue*> pointers;
    for (BkValue& v : arguments) pointers.push_back(&v);
    sw::Owned result;
    CallBuiltinByIndex(self, other, &result.v, static_cast<int>(arguments.size()), IndexOf(name), pointers.data());
    return result;
  }
  static std::string Show(const BkValue& v) { return aw::Show(v); }
  std::string Console() const { return console->text; }
};

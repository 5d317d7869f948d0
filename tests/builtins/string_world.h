// A runtime for the string builtin tests: the struct world (builtins, objects, a room,
// error capture) with every string builtin registered under its name and argument
// count, and helpers that read string, number and array results.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "runner/builtins/string_builtins.h"
#include "struct_world.h"

namespace sw {

struct StringBuiltinRow {
  const char* name;
  BuiltinFunction function;
  int32_t argumentCount;
};

// The string builtins in the maths group's registration order (string_format sits
// between int64/ptr/handle_parse and chr there; the others run from string_length).
inline const std::vector<StringBuiltinRow>& StringBuiltinRows() {
  static const std::vector<StringBuiltinRow> rows = {
      {"string", F_string, -1},
      {"@@string@@", F_internal_string, -1},
      {"string_format", F_string_format, 3},
      {"string_length", F_string_length, 1},
      {"string_pos", F_string_pos, 2},
      {"string_pos_ext", F_string_pos_ext, 3},
      {"string_last_pos", F_string_last_pos, 2},
      {"string_last_pos_ext", F_string_last_pos_ext, 3},
      {"string_copy", F_string_copy, 3},
      {"string_char_at", F_string_char_at, 2},
      {"string_ord_at", F_string_ord_at, 2},
      {"string_byte_length", F_string_byte_length, 1},
      {"string_byte_at", F_string_byte_at, 2},
      {"string_set_byte_at", F_string_set_byte_at, 3},
      {"string_delete", F_string_delete, 3},
      {"string_insert", F_string_insert, 3},
      {"string_lower", F_string_lower, 1},
      {"string_upper", F_string_upper, 1},
      {"string_repeat", F_string_repeat, 2},
      {"string_letters", F_string_letters, 1},
      {"string_digits", F_string_digits, 1},
      {"string_lettersdigits", F_string_lettersdigits, 1},
      {"string_replace", F_string_replace, 3},
      {"string_replace_all", F_string_replace_all, 3},
      {"string_count", F_string_count, 2},
      {"string_hash_to_newline", F_string_hash_to_newline, 1},
      {"string_ext", F_string_ext, 2},
      {"string_trim_start", F_string_trim_start, 1},
      {"string_trim_end", F_string_trim_end, 1},
      {"string_trim", F_string_trim, 1},
      {"string_starts_with", F_string_starts_with, 2},
      {"string_ends_with", F_string_ends_with, 2},
      {"string_split", F_string_split, -1},
      {"string_split_ext", F_string_split_ext, -1},
      {"string_join", F_string_join, -1},
      {"string_join_ext", F_string_join_ext, -1},
      {"string_concat", F_string_concat, -1},
      {"string_concat_ext", F_string_concat_ext, -1},
      {"string_foreach", F_string_foreach, -1},
  };
  return rows;
}

inline double Number(const Owned& v) {
  return BkValue_Kind(v.v) == KIND_REAL || BkValue_Kind(v.v) == KIND_BOOL ? v.v.real : -12345.0;
}

// The texts of an array's elements; one "<not an array>" entry for any other value.
inline std::vector<std::string> Texts(const BkValue& array) {
  if (BkValue_Kind(array) != KIND_ARRAY || !array.arr) return {"<not an array>"};
  std::vector<std::string> texts;
  for (int32_t i = 0; i < array.arr->length; ++i) {
    const BkValue& e = array.arr->elements[i];
    texts.push_back(BkValue_Kind(e) == KIND_STRING ? SharedString_Text(e.str) : "<kind " + std::to_string(BkValue_Kind(e)) + ">");
  }
  return texts;
}

}  // namespace sw

class StringWorld : public StructWorld {
 protected:
  void SetUp() override {
    StructWorld::SetUp();
    for (const sw::StringBuiltinRow& row : sw::StringBuiltinRows())
      Function_Add(row.name, row.function, row.argumentCount, false);
  }

  // Calls a builtin as compiled code does, with any values.
  sw::Owned CallValues(const char* name, std::vector<BkValue> values, BkObjectBase* self = nullptr,
                       BkObjectBase* other = nullptr) {
    std::vector<BkValue*> pointers;
    for (BkValue& v : values) pointers.push_back(&v);
    sw::Owned result;
    CallBuiltinByIndex(self, other, &result.v, static_cast<int>(values.size()), IndexOf(name), pointers.data());
    return result;
  }
  // Calls a string builtin whose arguments are texts and then numbers.
  sw::Owned CallText(const char* name, const std::vector<const char*>& texts, const std::vector<double>& numbers = {}) {
    std::vector<BkValue> values;
    for (const char* t : texts) values.push_back(Str(t));
    for (double d : numbers) values.push_back(sw::Real(d));
    return CallValues(name, values);
  }
  std::string TextOf(const char* name, const std::vector<const char*>& texts, const std::vector<double>& numbers = {}) {
    return CallText(name, texts, numbers).text();
  }
  double NumberOf(const char* name, const std::vector<const char*>& texts, const std::vector<double>& numbers = {}) {
    return sw::Number(CallText(name, texts, numbers));
  }
  // An array of strings the fixture keeps.
  BkValue StringArray(const std::vector<const char*>& texts) {
    BkValue array = Array({});
    for (const char* t : texts) BkValue_ArrayAppend(array, Str(t));
    return array;
  }
};

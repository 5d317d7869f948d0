// A runtime for the string builtin tests: the struct world (builtins with the maths
// group's string builtins, objects, a room, error capture), and helpers that read string,
// number and array results.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "runner/builtins/math_builtins.h"
#include "runner/builtins/string_builtins.h"
#include "struct_world.h"

class StringWorld : public StructWorld {
 protected:
  // The maths group's string builtins (string, @@string@@, string_format and the string_*
  // run), in the group's order.
  static std::vector<BuiltinRow> StringBuiltinRows() {
    std::vector<BuiltinRow> rows;
    for (const BuiltinRow& row : MathGroup_Builtins()) {
      const std::string name = row.name;
      if (name == "@@string@@" || name.rfind("string", 0) == 0) rows.push_back(row);
    }
    return rows;
  }

  // A number or bool result's value; -12345 for any other kind.
  static double Number(const tv::Owned& v) {
    return BkValue_Kind(v.v) == KIND_REAL || BkValue_Kind(v.v) == KIND_BOOL ? v.v.real : -12345.0;
  }

  // The texts of an array's elements; one "<not an array>" entry for any other value.
  static std::vector<std::string> Texts(const BkValue& array) {
    if (BkValue_Kind(array) != KIND_ARRAY || !array.arr) return {"<not an array>"};
    std::vector<std::string> texts;
    for (int32_t i = 0; i < array.arr->length; ++i) {
      const BkValue& e = array.arr->elements[i];
      texts.push_back(BkValue_Kind(e) == KIND_STRING ? SharedString_Text(e.str) : "<kind " + std::to_string(BkValue_Kind(e)) + ">");
    }
    return texts;
  }

  // Calls a builtin as compiled code does, with any values.
  tv::Owned CallValues(const char* name, std::vector<BkValue> values, BkObjectBase* self = nullptr,
                       BkObjectBase* other = nullptr) {
    std::vector<BkValue*> pointers;
    for (BkValue& v : values) pointers.push_back(&v);
    tv::Owned result;
    CallBuiltinByIndex(self, other, &result.v, static_cast<int>(values.size()), IndexOf(name), pointers.data());
    return result;
  }
  // Calls a string builtin whose arguments are texts and then numbers.
  tv::Owned CallText(const char* name, const std::vector<const char*>& texts, const std::vector<double>& numbers = {}) {
    std::vector<BkValue> values;
    for (const char* t : texts) values.push_back(Str(t));
    for (double d : numbers) values.push_back(tv::Real(d));
    return CallValues(name, values);
  }
  std::string TextOf(const char* name, const std::vector<const char*>& texts, const std::vector<double>& numbers = {}) {
    return CallText(name, texts, numbers).text();
  }
  double NumberOf(const char* name, const std::vector<const char*>& texts, const std::vector<double>& numbers = {}) {
    return Number(CallText(name, texts, numbers));
  }
  // An array of strings the fixture keeps.
  BkValue StringArray(const std::vector<const char*>& texts) {
    BkValue array = Array({});
    for (const char* t : texts) BkValue_ArrayAppend(array, Str(t));
    return array;
  }
};

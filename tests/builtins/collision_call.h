// Calling a builtin the way compiled code does, with the arguments as a list of values,
// and reading its result back as an instance id or a number.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "runner/value/value.h"
#include "runner/value/value_holder.h"
#include "support/test_values.h"

namespace cc {

// The result after the call; the arguments stay owned by the caller.
inline BkValue Call(BuiltinFunction fn, BkObjectBase* self, std::vector<BkValue> args, BkObjectBase* other = nullptr) {
  BkValue result = tv::Undefined();
  fn(result, self, other ? other : self, static_cast<int>(args.size()), args.empty() ? nullptr : args.data());
  return result;
}

// "id 100003", "noone", "real 1", or the kind: readable in a failed comparison.
inline std::string Describe(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_REF:
      if (BkValue_RefType(v) == REFTYPE_INSTANCE)
        return BkValue_RefIndex(v) == -4 ? "noone" : "id " + std::to_string(BkValue_RefIndex(v));
      return "ref " + std::to_string(BkValue_RefType(v)) + ":" + std::to_string(BkValue_RefIndex(v));
    case KIND_REAL: {
      std::string text = std::to_string(v.real);
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == '.') text.pop_back();
      return "real " + text;
    }
    case KIND_UNDEFINED: return "undefined";
    default: return "kind " + std::to_string(BkValue_Kind(v));
  }
}
inline std::string Id(int32_t id) { return "id " + std::to_string(id); }
inline std::string Number(double d) { return Describe(tv::Real(d)); }

}  // namespace cc

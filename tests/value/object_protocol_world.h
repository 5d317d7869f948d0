// The runtime the object-protocol tests run in: the core started as the runner starts
// it, errors shown rather than thrown and collected, and helpers that make standard
// structs, function objects over test builtins and accessors. Every test must leave no
// object, no count and no context push behind.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "runner/app/core_startup.h"
#include "runner/value/gc_context.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/object.h"
#include "runner/value/object_protocol.h"
#include "runner/value/shared_string.h"
#include "runner/value/value_holder.h"
#include "runner/value/variables.h"
#include "support/error_capture.h"
#include "support/test_values.h"

class ProtocolWorld : public ::testing::Test {
 protected:
  ErrorCapture errors;

  void SetUp() override { ASSERT_TRUE(CoreRuntime_Start()); }
  void TearDown() override {
    EXPECT_EQ(g_GCContextStack.count, 0) << "unbalanced GC context pushes";
    kept_.Release();
    ScriptException_Clear();
    CoreRuntime_Stop();
    EXPECT_EQ(GCObjectTable_LiveCount(), 0);
  }

  // ---- Values ---------------------------------------------------------------------------------
  // A real with the given flags (the shared makers leave them clear).
  static BkValue Real(double d, uint32_t flags = 0) {
    BkValue v = tv::Real(d);
    v.flags = flags;
    return v;
  }
  // The shared makers, under the short names the fixture's tests call.
  static BkValue Of(uint32_t kind, uint64_t bits = 0) { return tv::Make(kind, bits); }
  static constexpr auto& Struct = tv::Struct;
  // A string the fixture releases at the end of the test.
  BkValue Str(const char* text) { return kept_.Str(text); }

  // ---- Objects --------------------------------------------------------------------------------
  // A standard struct with plain members (flags 7).
  static BkObjectBase* NewStruct(std::initializer_list<std::pair<const char*, BkValue>> members = {}) {
    return tv::NewStandardStruct(members);
  }
  // An accessor member value: getter in slot 0, setter in slot 1 (either may be null).
  static BkValue Accessor(BuiltinFunction getter, BuiltinFunction setter) {
    BkObjectBase* accessor = StructObject_Alloc(2, KIND_UNSET, OBJECT_KIND_INTERNAL_ACCESSOR);
    if (getter) accessor->SetSlotObject(0, FunctionObject_Create(getter, 0, false), 0);
    if (setter) accessor->SetSlotObject(1, FunctionObject_Create(setter, 1, false), 0);
    return Struct(accessor);
  }
  static BkValue Function(BuiltinFunction f) { return Struct(FunctionObject_Create(f, 0, false)); }

  static const BkValue* Own(BkObjectBase* object, const char* name) { return object->FindMemberByName(name); }

  // "kind text" of a value, e.g. "number 12", "string abc", "unset": one string that
  // shows a wrong kind and a wrong value alike.
  static std::string Describe(const BkValue& v) {
    switch (BkValue_Kind(v)) {
      case KIND_REAL:
        if (std::isnan(v.real)) return "number NaN";
        return "number " + Number(v.real);
      case KIND_INT64:
        return "int64 " + std::to_string(v.i64);
      case KIND_STRING:
        return std::string("string ") + SharedString_Text(v.str);
      case KIND_UNDEFINED:
        return "undefined";
      case KIND_UNSET:
        return "unset";
      case KIND_STRUCT:
        return "struct";
      case KIND_BOOL:
        return v.real != 0.0 ? "bool true" : "bool false";
      default:
        return "kind " + std::to_string(BkValue_Kind(v));
    }
  }

 private:
  static std::string Number(double d) {
    char text[64];
    snprintf(text, sizeof text, "%.17g", d);
    return text;
  }

  tv::ValueKeeper kept_;
};

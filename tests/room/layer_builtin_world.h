// A running room (RoomWorld) whose layer builtins are called as compiled code calls them,
// by index with a result preset to undefined, with script warnings recorded.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "room/room_world.h"
#include "runner/room/resource_args.h"
#include "runner/room/layer_builtin_args.h"
#include "runner/script/calls.h"
#include "runner/base/console.h"
#include "runner/value/array.h"
#include "runner/value/builtin_table.h"
#include "runner/value/shared_string.h"
#include "support/console_recorder.h"
#include "support/test_values.h"

// A result that frees what it holds.
struct OwnedValue {
  BkValue v{};
  OwnedValue() { BkValue_SetUndefined(v); }
  OwnedValue(OwnedValue&& other) noexcept : v(other.v) { BkValue_SetUndefined(other.v); }
  OwnedValue(const OwnedValue&) = delete;
  OwnedValue& operator=(const OwnedValue&) = delete;
  ~OwnedValue() { BkValue_Free(v); }

  uint32_t kind() const { return BkValue_Kind(v); }
  double real() const { return kind() == KIND_REAL || kind() == KIND_BOOL ? v.real : -12345.0; }
  bool IsRef(int32_t type, int32_t index) const {
    return kind() == KIND_REF && BkValue_RefType(v) == type && BkValue_RefIndex(v) == index;
  }
  std::string text() const { return kind() == KIND_STRING ? BkValue_StringText(v) : "<not a string>"; }
  int32_t length() const { return kind() == KIND_ARRAY ? ValueArray_Length(v.arr) : -1; }
  const BkValue& at(int32_t i) const { return v.arr->elements[i]; }
};

class LayerBuiltinWorld : public RoomWorld {
 protected:
  void SetUp() override {
    RoomWorld::SetUp();
    savedConsole_ = DebugConsole_Set(&console);
  }
  void TearDown() override {
    DebugConsole_Set(savedConsole_);
    LayerTargetRoom = -1;
    LayerForceDrawDepth = false;
    LayerForcedDepth = 0.0f;
    RoomWorld::TearDown();
  }

  // ---- Arguments (strings are freed after the call) ---------------------------------------
  // The shared value makers, under the short names the fixture's tests call.
  static constexpr auto& Real = tv::Real;
  static constexpr auto& Ref = tv::Ref;
  static constexpr auto& Undefined = tv::Undefined;
  // A new string the call releases (Call frees its arguments).
  static BkValue Str(const char* text) { return tv::NewString(text); }
  static BkValue LayerRef(int32_t id) { return Ref(REFTYPE_LAYER, id); }
  // A new plain struct the call releases.
  static BkValue Struct() {
    BkValue v{};
    BkValue_ConstructStruct(v, PlainStruct_New());
    return v;
  }

  OwnedValue Call(const char* name, std::vector<BkValue> arguments, BkObjectBase* self = nullptr) {
    int32_t index = -1;
    EXPECT_TRUE(Function_IndexFromName(name, &index)) << name;
    std::vector<BkValue*> pointers;
    for (BkValue& v : arguments) pointers.push_back(&v);
    OwnedValue result;
    if (index >= 0)
      CallBuiltinByIndex(self, nullptr, &result.v, static_cast<int>(arguments.size()), index, pointers.data());
    for (BkValue& v : arguments) BkValue_Free(v);
    return result;
  }

  // The layer id a "layer" reference result names (-2 when the result is not one).
  static int32_t LayerIdOf(const OwnedValue& result) {
    return result.kind() == KIND_REF && BkValue_RefType(result.v) == REFTYPE_LAYER ? BkValue_RefIndex(result.v) : -2;
  }
  // A room layer of the current room made through layer_create; its id.
  int32_t NewLayer(int32_t depth, const char* name = nullptr) {
    std::vector<BkValue> arguments{Real(depth)};
    if (name) arguments.push_back(Str(name));
    return LayerIdOf(Call("layer_create", std::move(arguments)));
  }
  // An instance of the test object on a layer of the current room.
  CObjInstance* MakeOn(int32_t layerId) {
    CObjInstance* instance = Make(0);
    run->AddInstanceToLayer(run->FindLayerById(layerId), instance, 0);
    return instance;
  }
  bool Warned(const std::string& message) const { return console.text.find(message) != std::string::npos; }

  ConsoleText console;

 private:
  tagIConsole* savedConsole_ = nullptr;
};

// Every registered builtin variable, read and written with values of the wrong kind or
// out of range, on an instance, on a plain struct and without a self: reports are
// allowed, crashes and unset results are not.
#include <cmath>
#include <limits>
#include <string>

#include "builtin_variables_world.h"
#include "runner/instance/instance_physics.h"
#include "runner/room/room_state.h"

using namespace bvt;

namespace {

class BadInput : public BuiltinVariablesWorld {
 protected:
  std::vector<BkValue> Values() {
    return {
        Undefined(),
        Real(std::nan("")),
        Real(std::numeric_limits<double>::infinity()),
        Real(-std::numeric_limits<double>::infinity()),
        Real(1e300),
        Real(-1e300),
        Str(""),
        Str("abc"),
        Str("12"),
        Array(),
        Array({1, 2}),
        NewStruct(),
        Make(KIND_INT64, static_cast<uint64_t>(INT64_MIN)),
        Make(KIND_BOOL, 0),
        Make(KIND_PTR, 0),
        Ref(REFTYPE_SPRITE, 99),
        Make(KIND_UNSET, 0),
    };
  }

  // Variables whose read may be refused (after a report) or may leave the result unset.
  static bool MayRefuseRead(const std::string& name) {
    return name == "argument" || name.rfind("phy_collision_", 0) == 0 || name.rfind("phy_col_normal_", 0) == 0;
  }

  void ReadEverything(BkObjectBase* self, const char* label) {
    for (int32_t id = 0; id < BuiltinVariable_Count(); ++id) {
      const std::string name = BuiltinVariable_GetName(id);
      for (int32_t index : {ARRAY_INDEX_NONE, 0, 5, -1, 100}) {
        Owned out;
        const bool ok = BuiltinVariable_Get(self, id, index, &out.v);
        if (MayRefuseRead(name)) continue;
        EXPECT_TRUE(ok) << label << ": " << name << "[" << index << "]";
        EXPECT_NE(out.kind(), KIND_UNSET) << label << ": " << name << "[" << index << "]";
      }
    }
  }

  void WriteEverything(BkObjectBase* self) {
    const std::vector<BkValue> values = Values();
    for (int32_t id = 0; id < BuiltinVariable_Count(); ++id) {
      for (const BkValue& value : values) {
        for (int32_t index : {ARRAY_INDEX_NONE, 3, -7}) {
          BkValue copy = value;
          BuiltinVariable_Set(self, id, index, &copy);
          if (self && id < BuiltinVariable_FirstGlobalIndex()) self->SetVariable(id, index, value);
        }
      }
    }
  }
};

TEST_F(BadInput, ReadsOfEveryVariableOnEverySelfGiveAValue) {
  CObjInstance* instance = NewInstance();
  BkValue plain = NewStruct();
  ReadEverything(instance, "instance");
  ReadEverything(plain.obj, "struct");
  ReadEverything(nullptr, "no self");
}

TEST_F(BadInput, WritesOfWrongKindsNeverCrashAndLeaveReadableState) {
  CObjInstance* instance = NewInstance();
  BkValue plain = NewStruct();
  WriteEverything(instance);
  WriteEverything(plain.obj);
  WriteEverything(nullptr);
  EXPECT_FALSE(errors.empty()) << "wrong kinds are reported";
  // The instance still answers every read.
  ReadEverything(instance, "instance after writes");
}

TEST_F(BadInput, PhysicsWithABodyTakesEveryValue) {
  PhysicsWorld world;
  InstancePhysicsBody body;
  Room_Extras().physicsWorld = &world;
  CObjInstance* instance = NewInstance();
  instance->state.physicsBody = &body;
  world.contact.a = instance;
  world.contact.pointCount = 1;
  WriteEverything(instance);
  ReadEverything(instance, "with a body");
  instance->state.physicsBody = nullptr;
}

TEST_F(BadInput, WrongKindsReportThroughTheConversionMessages) {
  CObjInstance* self = NewInstance();
  struct Case {
    const char* name;
    BkValue value;
    const char* message;
  };
  const Case cases[] = {
      {"speed", Undefined(), "REAL argument incorrect type undefined"},
      {"alarm", Array({1}), "REAL argument incorrect type array"},
      {"depth", NewStruct(), "REAL argument incorrect type struct"},
      {"visible", Str("yes"), "unable to convert string \"yes\" to number"},
      {"room_width", Undefined(), "REAL argument incorrect type undefined"},
      {"room", Array(), "I32 argument is array"},
      {"image_blend", Undefined(), "Unknown Function argument 1 incorrect type (undefined) expecting a Number (BkGU32)"},
      {"sprite_index", Undefined(), "Unknown Function argument 1 incorrect type (undefined) expecting a sprite"},
  };
  for (const Case& c : cases) {
    errors.clear();
    Write(c.name, self, c.value);
    ASSERT_FALSE(errors.empty()) << c.name;
    EXPECT_EQ(errors.messages().front(), c.message) << c.name;
  }
}

}  // namespace

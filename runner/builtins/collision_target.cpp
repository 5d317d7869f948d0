// The target convention shared by the collision builtins (see collision_target.h).
#include "runner/builtins/collision_target.h"

#include "runner/builtins/collision_builtin_support.h"
#include "runner/instance/instance.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"

namespace {

// One target that is not an array: args[n].
bool TestOne(BkValue& result, BkValue* args, int n, const ShapeArgs& shape, InstanceFinder find,
             TilemapTester tiles, const char* handleMessage) {
  const BkValue& target = args[n];
  if (BkValue_Kind(target) == KIND_REF) {
    const int32_t type = BkValue_RefType(target);
    if (type == REFTYPE_TILEMAP) {
      if (!tiles || !tiles(shape, BkValue_RefIndex(target))) return false;
      BkValue_Free(result);
      result = target;  // a reference value holds nothing counted
      return true;
    }
    if (type != REFTYPE_OBJECT && type != REFTYPE_INSTANCE) ShowRuntimeError(handleMessage, type);
  }
  CObjInstance* hit = find(shape, BkGI32(args, n));
  if (!hit) return false;
  CollisionResult_SetInstance(result, hit);
  return true;
}

}  // namespace

bool CollisionTarget_Dispatch(BkValue& result, BkValue* args, int n, const ShapeArgs& shape, InstanceFinder find,
                              TilemapTester tiles, const char* handleMessage) {
  const BkValue& target = args[n];
  if (BkValue_Kind(target) != KIND_ARRAY) return TestOne(result, args, n, shape, find, tiles, handleMessage);
  ValueArray* array = target.arr;
  if (!array) return false;
  // Elements are read in place: the queries run no script, so the array stays put.
  for (int32_t i = 0; i < ValueArray_Length(array); ++i)
    if (TestOne(result, ValueArray_At(array, 0), i, shape, find, tiles, handleMessage)) return true;
  return false;
}

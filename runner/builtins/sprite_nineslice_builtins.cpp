// Nine-slice settings of sprites.
#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/sprite.h"

namespace {

bool IsMinusOne(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_REAL: return v.real == -1.0;
    case KIND_INT32: return v.i32 == -1;
    case KIND_INT64: return v.i64 == -1;
    default: return false;
  }
}

// The sprite of argument 1 when the builtin got exactly `expected` arguments; null after
// the count error or the console message for a missing sprite.
CSprite* NineSliceSprite(BkValue* args, int argc, int expected, const char* countError) {
  if (argc != expected) {
    ShowRuntimeError("%s", countError);
    return nullptr;
  }
  const int32_t index = Arg_GetSprite(args, 0, RefCheck::Strict);
  CSprite* sprite = Sprite_GetByIndex(index);
  if (!sprite) DebugConsole_Printf("Sprite id %d not found\n", index);
  return sprite;
}

void SetStructResult(BkValue& result, BkObjectBase* object) {
  BkValue_Free(result);
  result.flags = 0;
  BkValue_ConstructStruct(result, object);
}

}  // namespace

ZV_RESOURCE_BUILTIN(sprite_get_nineslice) {
  BkValue_AssignReal(result, -1);
  CSprite* sprite =
      NineSliceSprite(args, argc, 1, "Invalid number of arguments to sprite_get_nineslice() - should be 1 argument");
  if (!sprite) return;
  // The result is always the struct the sprite holds, so edits to it take effect.
  if (!sprite->nineSlice) sprite->SetNineSlice(CNineSliceData_Create());
  SetStructResult(result, sprite->nineSlice);
}

ZV_RESOURCE_BUILTIN(sprite_set_nineslice) {
  BkValue_AssignReal(result, -1);
  CSprite* sprite = NineSliceSprite(
      args, argc, 2, "Invalid number of arguments passed to sprite_set_nineslice() - should be 2 arguments");
  if (!sprite) return;
  const BkValue& settings = args[1];
  if (BkValue_Kind(settings) != KIND_STRUCT && IsMinusOne(settings)) {
    sprite->SetNineSlice(nullptr);
  } else if (BkValue_Kind(settings) == KIND_STRUCT && Object_IsNineSlice(settings.obj)) {
    sprite->SetNineSlice(settings.obj);
  } else {
    DebugConsole_Printf("Invalid second argument passed to sprite_set_nineslice() - should be a nineslice object\n");
  }
}

ZV_RESOURCE_BUILTIN(sprite_nineslice_create) { SetStructResult(result, CNineSliceData_Create()); }

// Nine-slice structs.
#include "runner/sprite/nine_slice.h"

#include "runner/script/calls.h"
#include "runner/value/convert.h"
#include "runner/value/value.h"

BkObjectBase* CNineSliceData_Create() {
  BkValue value;
  value.flags = 0;
  BkValue_ConstructStruct(value, StructObject_Alloc(5, KIND_UNSET, OBJECT_KIND_NINESLICE));
  Struct_InitPlainObject(value);
  BkObjectBase* object = value.obj;
  object->className = "NineSlice";
  object->SetMemberBool("enabled", false, 7);
  object->SetMemberReal("left", 0, 7);
  object->SetMemberReal("top", 0, 7);
  object->SetMemberReal("right", 0, 7);
  object->SetMemberReal("bottom", 0, 7);
  return object;
}

bool NineSlice_IsEnabled(const BkObjectBase* nineSlice) {
  if (!Object_IsNineSlice(nineSlice)) return false;
  const BkValue* enabled = nineSlice->FindMemberByName("enabled");
  return enabled && BkValue_ToBool(*enabled);
}

// The script exception as a native exception, and the exception struct it carries.
#include "runner/value/zvk_exception.h"

#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/gc.h"
#include "runner/value/memory.h"
#include "runner/value/object.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/variables.h"

namespace {

// Member flags: plain members 7; the prototype's "toString" 6 (hidden).
constexpr uint32_t kPlainMemberFlags = 7;
constexpr uint32_t kHiddenMemberFlags = 6;

}  // namespace

BkZVKException::BkZVKException(const BkValue& thrown) {
  BkValue_InitCopy(value, thrown);
  BkValue member;
  member.flags = 0;
  BkValue_ConstructUnset(member);
  if (BkValue_Kind(thrown) == KIND_STRUCT && thrown.obj &&
      Variable_GetOnObject(thrown.obj, VariableName_GetOrAddId("longMessage"), ARRAY_INDEX_NONE, &member, false, false) &&
      BkValue_Kind(member) == KIND_STRING) {
    text_ = BkValue_StringText(member);
  } else {
    text_ = BkValue_TextInFrameArena(thrown);
  }
  BkValue_Free(member);
}
BkZVKException::BkZVKException(const BkZVKException& other) : std::exception(other), text_(other.text_) {
  BkValue_InitCopy(value, other.value);
}
BkZVKException::~BkZVKException() { BkValue_Free(value); }

void BkZVKException::Create(BkValue& result, const char* message, const char* longMessage, const char* script,
                            int32_t line, char** frames, int32_t frameCount) {
  BkValue exception;
  exception.flags = 0;
  StructPrototype_Init(exception);
  BkObjectBase* object = exception.obj;

  // A fresh prototype per exception, so a script that changes one changes no other. It
  // is shaped like the base struct prototype but has no prototype of its own.
  BkObjectBase* prototype = StructObject_Alloc(1, KIND_UNSET, OBJECT_KIND_NATIVE_PROTOTYPE);
  prototype->prototype = nullptr;
  prototype->flags |= OBJECT_FLAG_WRITABLE;
  prototype->className = "[[BkZVKException]]";
  prototype->getOwnMember = Struct_GetOwnMember;
  prototype->SetSlotObject(StructPrototype_ToStringId(), FunctionObject_Create(Struct_ToString, 0, false),
                           kHiddenMemberFlags);

  object->className = "BkZVKException";
  object->prototype = prototype;
  GC_WriteBarrier(object, prototype);

  object->SetMemberString("message", message ? message : "", kPlainMemberFlags);
  object->SetMemberString("longMessage", longMessage ? longMessage : "", kPlainMemberFlags);
  object->SetMemberString("script", script ? script : "", kPlainMemberFlags);
  object->SetMemberReal("line", line, kPlainMemberFlags);

  // Written from the last frame down, so the array takes its full length at once.
  BkValue stack;
  stack.flags = 0;
  stack.kind = KIND_ARRAY;
  stack.arr = ValueArray_Create();
  for (int32_t i = frameCount - 1; i >= 0; --i) {
    BkValue text;
    text.flags = 0;
    BkValue_ConstructCString(text, frames[i] ? frames[i] : "");
    ValueArray_StoreElement(stack, text, object, i);
    BkValue_Free(text);
    if (frames[i]) ZV_FREE(frames[i]);
    frames[i] = nullptr;
  }
  object->SetMemberValue("stacktrace", stack, kPlainMemberFlags);
  BkValue_Free(stack);

  BkValue_Free(result);
  result = exception;
}

// The runtime error handler and the script exception value.
#include "runner/script/error_handler.h"

#include <cstdio>
#include <string>
#include <thread>

#include "runner/script/runtime.h"
#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/variables.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/object.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"

namespace {

RuntimeErrorSettings g_Settings;
std::string g_LastErrorText;
RuntimeErrorObserver g_Observer = nullptr;
void* g_ObserverUser = nullptr;
ErrorPlaceProvider g_PlaceProvider = nullptr;
const std::thread::id g_MainThread = std::this_thread::get_id();

std::string Format(const char* format, auto... args) {
  const int n = snprintf(nullptr, 0, format, args...);
  std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
  snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

std::string FrameText(const TraceFrame* frame) {
  return frame->line < 0 ? std::string(frame->name) : Format("%s (line %d)", frame->name, frame->line);
}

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

void BkZVKException::Create(BkValue& result, const char* message, const char* longMessage, const char* script, int line,
                            const std::vector<std::string>& frames) {
  // A fresh prototype per exception, so scripts that change one cannot change another.
  BkObjectBase* prototype = StructObject_Alloc(1, KIND_UNSET, OBJECT_KIND_NATIVE_PROTOTYPE);
  prototype->className = "[[BkZVKException]]";
  prototype->getOwnMember = Struct_GetOwnMember;
  prototype->SetMemberObject("toString", FunctionObject_Create(Struct_ToString, 0, false), 0);

  BkObjectBase* exception = StructObject_Alloc(5, KIND_UNSET, OBJECT_KIND_STRUCT);
  exception->className = "BkZVKException";
  exception->flags |= OBJECT_FLAG_CLASS_NAMED;
  exception->getOwnMember = Struct_GetOwnMember;
  exception->deleteMember = Struct_DeleteMember;
  exception->putMember = Struct_DefineOwnMember;
  exception->prototype = prototype;
  GC_WriteBarrier(exception, prototype);

  exception->SetMemberString("message", message ? message : "", 0);
  exception->SetMemberString("longMessage", longMessage ? longMessage : "", 0);
  exception->SetMemberString("script", script ? script : "", 0);
  exception->SetMemberReal("line", line, 0);
  BkValue stack;
  stack.flags = 0;
  stack.kind = KIND_ARRAY;
  stack.arr = ValueArray_Create();
  for (int i = static_cast<int>(frames.size()) - 1; i >= 0; --i) {
    BkValue text;
    text.flags = 0;
    BkValue_ConstructCString(text, frames[static_cast<size_t>(i)].c_str());
    ValueArray_StoreElement(stack, text, exception, i);
    BkValue_Free(text);
  }
  exception->SetMemberValue("stacktrace", stack, 0);
  BkValue_Free(stack);

  result.flags = 0;
  BkValue_ConstructStruct(result, exception);
}

RuntimeErrorSettings& RuntimeError_Settings() { return g_Settings; }
const std::string& RuntimeError_LastText() { return g_LastErrorText; }

void RuntimeError_SetObserver(RuntimeErrorObserver observer, void* user) {
  g_Observer = observer;
  g_ObserverUser = user;
}

void RuntimeError_SetPlaceProvider(ErrorPlaceProvider provider) { g_PlaceProvider = provider; }

std::vector<std::string> TraceFrames_CallStack() {
  std::vector<std::string> frames;
  for (const TraceFrame* f = g_CurrentTraceFrame; f; f = f->previous) frames.push_back(FrameText(f));
  return frames;
}

void RuntimeError_Handle(const char* text, bool fatal, bool reportOnly) {
  const ErrorPlace place = g_PlaceProvider ? g_PlaceProvider() : ErrorPlace{};
  std::string report = Format("%sERROR in action number %d\nof %s for object %s:\n%s", "", place.actionNumber,
                              place.eventName, place.objectName, text);
  report += "\n";
  const TraceFrame* innermost = g_CurrentTraceFrame;
  if (innermost) report += Format("at %s\n", innermost->name);

  if (!reportOnly && g_Settings.scriptTablesExist && std::this_thread::get_id() == g_MainThread) {
    BkValue exception;
    BkZVKException::Create(exception, text, report.c_str(), innermost ? innermost->name : "unknown",
                           innermost ? innermost->line : 0, TraceFrames_CallStack());
    BkZVKException thrown(exception);
    BkValue_Free(exception);
    throw thrown;
  }
  (void)fatal;
  RuntimeError_Display(report.c_str(), true);
}

void RuntimeError_Display(const char* text, bool /*flag*/) {
  g_LastErrorText = text;
  if (g_Observer) g_Observer(text, g_ObserverUser);
  if (!g_ErrorsSuppressed && g_Settings.showErrors && !g_Observer) DebugConsole_Get()->Output("ERROR!!! :: %s\n", text);
}

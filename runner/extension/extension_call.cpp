// External_CallFunction: calling a bound native function with script values.
//
// A plain-form function takes numbers as double and strings as const char*, in the
// order the extension declares them, and returns a double or a const char*. The C
// calling convention needs the exact parameter list at the call site, so the thunk
// picks the function type from the argument kinds: any mix for up to 4 arguments, and
// up to 16 arguments when all are numbers (the binder refuses anything else).
#include <utility>

#include "runner/extension/extension_library.h"
#include "runner/instance/instance.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"

namespace {

union NativeArgument {
  double number;
  const char* text;
};

// Calls with the parameter types gathered so far, then adds the next argument's type.
template <typename R, typename... P>
R CallMixed(void* address, const NativeArgument* args, const bool* isString, int32_t remaining, P... gathered) {
  if constexpr (sizeof...(P) < 4) {
    if (remaining > 0) {
      const NativeArgument& next = args[sizeof...(P)];
      if (isString[sizeof...(P)]) return CallMixed<R>(address, args, isString, remaining - 1, gathered..., next.text);
      return CallMixed<R>(address, args, isString, remaining - 1, gathered..., next.number);
    }
  }
  return reinterpret_cast<R (*)(P...)>(address)(gathered...);
}

template <size_t>
using Number = double;

template <typename R, size_t... I>
R CallNumbersExactly(void* address, const NativeArgument* args, std::index_sequence<I...>) {
  return reinterpret_cast<R (*)(Number<I>...)>(address)(args[I].number...);
}

template <typename R, size_t... N>
R CallNumbers(void* address, const NativeArgument* args, int32_t count, std::index_sequence<N...>) {
  R out{};
  // One arm per count 0..16; exactly one matches.
  ((count == static_cast<int32_t>(N) ? (out = CallNumbersExactly<R>(address, args, std::make_index_sequence<N>()), 0) : 0),
   ...);
  return out;
}

template <typename R>
R CallPlain(const NativeFunctionRecord& record, const NativeArgument* args) {
  bool allNumbers = true;
  for (int32_t i = 0; i < record.argumentCount; ++i) allNumbers = allNumbers && !record.argumentIsString[i];
  if (allNumbers) return CallNumbers<R>(record.address, args, record.argumentCount, std::make_index_sequence<17>());
  return CallMixed<R>(record.address, args, record.argumentIsString, record.argumentCount);
}

}  // namespace

void External_CallNative(BkObjectBase* self, BkObjectBase* other, int32_t callIndex, int argc, BkValue* args,
                         BkValue* result) {
  const NativeFunctionRecord* record = DLL_GetRecord(callIndex);
  if (!record) {
    ShowRuntimeError("Extension function call index %d is not bound", callIndex);
    return;
  }
  if (record->form == NativeForm::Builtin) {
    using BuiltinForm = void (*)(BkValue&, CObjInstance*, CObjInstance*, int, BkValue*);
    reinterpret_cast<BuiltinForm>(record->address)(*result, Instance_Cast(self), Instance_Cast(other), argc, args);
    return;
  }
  // A native function reads exactly the parameters it declares; any other count would
  // hand it stale registers, so the call is refused.
  if (argc != record->argumentCount) {
    ShowRuntimeError("Extension function %s takes %d arguments, called with %d", record->symbol.c_str(),
                     record->argumentCount, argc);
    return;
  }
  NativeArgument native[17] = {};
  for (int32_t i = 0; i < record->argumentCount; ++i) {
    if (record->argumentIsString[i]) {
      native[i].text = BkGS(args, i);
      if (!native[i].text) native[i].text = "";
    } else {
      native[i].number = BkGR(args, i);
    }
  }
  if (record->returnsString) {
    const char* text = CallPlain<const char*>(*record, native);
    BkValue_AssignCString(*result, text ? text : "");
  } else {
    BkValue_AssignReal(*result, CallPlain<double>(*record, native));
  }
}

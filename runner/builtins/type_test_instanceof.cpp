// instanceof and is_instanceof: what a struct is an instance of, by name.
//
// Both work on names, not on objects: a constructor is known by the name of its script
// record, and a struct made by it has that name as the class name of its static struct,
// one prototype up; the static structs of parent constructors follow up the chain.
#include <cstring>

#include "runner/builtins/math_builtins.h"
#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/builtin_table.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/script_table.h"
#include "runner/value/value_holder.h"

namespace {

constexpr const char* kScriptPrefix = "zvk_Script_";
constexpr size_t kScriptPrefixLength = 11;
constexpr const char* kStructLiteralPrefix = "___struct___";
constexpr size_t kStructLiteralPrefixLength = 12;
constexpr int32_t kExtensionFlagBit = 1 << 24;

// The name instanceof gives a plain struct: its constructor's (its prototype's class
// name), else its own class name.
const char* PlainStructClassName(const BkObjectBase* object) {
  const char* name = object->prototype ? object->prototype->className : object->className;
  if (!name) return object == g_GlobalObject ? "global" : "<unknown>";
  if (std::strncmp(name, kScriptPrefix, kScriptPrefixLength) == 0) return name + kScriptPrefixLength;
  if (std::strncmp(name, kStructLiteralPrefix, kStructLiteralPrefixLength) == 0) return "struct";
  return name;
}

// The name of the function a constructor argument designates, or null.
const char* ConstructorName(BkValue* args) {
  const BkValue& constructor = args[1];
  if (BkValue_Kind(constructor) == KIND_STRUCT) {
    if (!Object_IsMethod(constructor.obj)) return nullptr;
    const auto* method = static_cast<const CScriptRef*>(constructor.obj);
    const ScriptRecord* record = static_cast<const ScriptRecord*>(method->scriptRecord);
    if (!record) {
      const void* native = method->compiled ? reinterpret_cast<const void*>(method->compiled)
                                            : reinterpret_cast<const void*>(method->builtin);
      record = native ? Script_GetForBuiltin(native) : nullptr;
    }
    return record ? record->name : nullptr;
  }
  const int32_t index = BkGI32(args, 1);
  if (index == -1) return nullptr;
  if (index >= 0 && index < g_BuiltinCount) return g_BuiltinEntries[index].name;
  if (index & kExtensionFlagBit) return nullptr;
  const ScriptRecord* record =
      index < SCRIPT_INDEX_BASE ? Script_GetByCodeIndex(index) : Script_GetByIndex(index - SCRIPT_INDEX_BASE);
  return record ? record->name : nullptr;
}

bool IsInstanceOfName(const BkObjectBase* object, const char* name) {
  switch (object->objectKind) {
    case OBJECT_KIND_STRUCT:
      // From the prototype up: the struct's own class name does not count.
      for (const BkObjectBase* p = object->prototype; p; p = p->prototype)
        if (p->className && std::strcmp(p->className, name) == 0) return true;
      return false;
    case OBJECT_KIND_INSTANCE:
      return std::strcmp(Object_GetName(static_cast<const CObjInstance*>(object)->objectIndex), name) == 0;
    case OBJECT_KIND_INTERNAL_ACCESSOR:
      return std::strcmp("accessor", name) == 0;
    case OBJECT_KIND_METHOD:
      return std::strcmp("function", name) == 0;
    case OBJECT_KIND_WEAK_REF:
      return std::strcmp("weakref", name) == 0;
    default:
      return false;
  }
}

}  // namespace

void F_instanceof(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  if (argc != 1) ShowRuntimeError("too many arguments to instanceof");
  FixedArguments<1> a(argc, args);
  BkValue_AssignUndefined(result);
  const BkValue& v = a[0];
  if (BkValue_Kind(v) != KIND_STRUCT || !v.obj) return;
  const char* name = nullptr;
  switch (v.obj->objectKind) {
    case OBJECT_KIND_STRUCT:
      name = PlainStructClassName(v.obj);
      break;
    case OBJECT_KIND_INSTANCE:
      name = "instance";
      break;
    case OBJECT_KIND_INTERNAL_ACCESSOR:
      name = "accessor";
      break;
    case OBJECT_KIND_METHOD:
      name = "function";
      break;
    case OBJECT_KIND_WEAK_REF:
      name = "weakref";
      break;
    default:
      return;
  }
  BkValue_AssignCString(result, name);
}

void F_is_instanceof(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  BkValue_AssignBool(result, false);
  const char* name = ConstructorName(a.data());
  if (!name) return;
  const BkValue& v = a[0];
  if (BkValue_Kind(v) != KIND_STRUCT || !v.obj) return;
  BkValue_AssignBool(result, IsInstanceOfName(v.obj, name));
}

// The default "toString" of structs: "{ name : value, ... }".
//
// Own members print in member-table order, then the inherited "Property" accessors
// (what their getters give for this struct). Members print as values inside a struct
// (strings quoted), and a struct that is already being printed further out shows a
// recursion warning instead of looping.
#include <cstring>

#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/memory.h"
#include "runner/value/object.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/value_holder.h"
#include "runner/value/variables.h"

namespace {

void AppendText(TextOutput& out, const char* text) {
  const int64_t n = static_cast<int64_t>(strlen(text));
  if (out.position + n + 1 > out.capacity) {
    int64_t capacity = out.capacity * 2;
    if (capacity < out.position + n + 1) capacity = out.position + n + 1;
    out.data = static_cast<char*>(ZV_REALLOC(out.data, static_cast<size_t>(capacity)));
    out.capacity = capacity;
  }
  memcpy(out.data + out.position, text, static_cast<size_t>(n));
  out.position += n;
}

struct TextOutputHolder {
  TextOutput out;
  ~TextOutputHolder() { TextOutput_Free(out); }
};

// Members print as values inside a struct: the nesting depth is one more while they are
// written, so strings come out between double quotes.
struct NestedTextScope {
  int32_t saved = ValueText_NestingDepth();
  NestedTextScope() { ValueText_SetNestingDepth(saved + 1); }
  ~NestedTextScope() { ValueText_SetNestingDepth(saved); }
};

void AppendMemberText(TextOutput& out, const BkValue& value) {
  if (BkValue_Kind(value) == KIND_UNDEFINED) {
    AppendText(out, "undefined");
    return;
  }
  if (BkValue_Kind(value) == KIND_STRUCT && value.obj && ValueText_IsBeingWritten(value.obj)) {
    AppendText(out, "\"Warning: recursive struct found\"");
    return;
  }
  NestedTextScope nested;
  BkValue_WriteAsText(out, value);
}

bool IsHiddenName(const char* name) { return !name || (name[0] == '@' && name[1] == '@'); }

bool IsPropertyAccessorValue(const BkValue& v) {
  return BkValue_Kind(v) == KIND_STRUCT && v.obj && v.obj->objectKind == OBJECT_KIND_PROPERTY;
}

void AppendEntry(TextOutput& out, bool& first, const char* name) {
  if (!first) AppendText(out, ", ");
  first = false;
  AppendText(out, name);
  AppendText(out, " : ");
}

}  // namespace

void Struct_ToString(BkValue& result, BkObjectBase* self, BkObjectBase* /*other*/, int /*argc*/, BkValue* /*args*/) {
  TextOutputHolder text;
  AppendText(text.out, "{ ");
  bool first = true;
  // The table is read again at every step: printing a member may run script code.
  for (int32_t i = 0; self && self->properties && i < self->properties->capacity; ++i) {
    const PropertyEntry entry = self->properties->entries[i];
    if (entry.hash == 0) continue;
    const int32_t id = PropertyEntry_SlotId(entry);
    if (id == VARIABLE_ID_STATIC_MARKER || BkValue_Kind(*entry.value) == KIND_UNSET) continue;
    const char* name = VariableId_GetName(id);
    if (IsHiddenName(name)) continue;
    AppendEntry(text.out, first, name);
    AppendMemberText(text.out, *entry.value);
  }
  // Inherited "Property" accessors print what their getters give for this struct.
  for (BkObjectBase* p = self ? self->prototype : nullptr; p; p = p->prototype) {
    for (int32_t i = 0; p->properties && i < p->properties->capacity; ++i) {
      const PropertyEntry entry = p->properties->entries[i];
      if (entry.hash == 0 || !IsPropertyAccessorValue(*entry.value)) continue;
      const char* name = VariableId_GetName(PropertyEntry_SlotId(entry));
      if (IsHiddenName(name)) continue;
      ValueHolder value;
      Slot_ReadIndexed(value.v, *entry.value, self, ARRAY_INDEX_NONE, false, false);
      AppendEntry(text.out, first, name);
      AppendMemberText(text.out, value.v);
    }
  }
  AppendText(text.out, " }");
  BkValue_Free(result);
  result.flags = 0;
  BkValue_ConstructStringRecord(result, SharedString_CreateFromBytes(text.out.data, static_cast<int32_t>(text.out.position)));
}

// The global-variable section of a saved game state:
//   int32 declared-global count
//   int32 N, then N int32 declaration flags
//   int32 M, then M records {int32 slot id, value in binary form}, in property-table order
// All integers through the buffer's typed write as type 6 (signed 32-bit).
#include "runner/base/runtime_error.h"
#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/gc.h"
#include "runner/value/ibuffer.h"
#include "runner/value/variables_internal.h"

namespace {

void WriteInt32(IBuffer* buffer, int32_t value) {
  BkValue v;
  BkValue_ConstructReal(v, value);
  v.flags = 0;
  buffer->Write(BUFFER_S32, v);
}

int32_t ReadInt32(IBuffer* buffer) { return BkValue_ToInt32(*buffer->Read(BUFFER_S32)); }

}  // namespace

void GlobalVariables_Save(IBuffer* buffer) {
  WriteInt32(buffer, VariableTables_DeclaredCount());
  const GlobalDeclarationTable& declarations = GlobalDeclarations_Table();
  WriteInt32(buffer, declarations.count);
  for (int32_t i = 0; i < declarations.count; ++i) WriteInt32(buffer, declarations.flags[i]);

  BkObjectBase* global = g_GlobalObject;
  g_CurrentVariableOwner = global;
  PropertyTable* table = global ? global->properties : nullptr;
  WriteInt32(buffer, table ? table->count : 0);
  if (table) {
    for (int32_t i = 0; i < table->capacity; ++i) {
      const PropertyEntry& entry = table->entries[i];
      if (entry.hash == 0) continue;
      const int32_t id = PropertyEntry_SlotId(entry);
      BkValue* slot = entry.value;
      // A never-assigned global named like a function is saved as that function.
      if (BkValue_Kind(*slot) == KIND_UNSET && Variable_MakeFunctionMethod(*slot, VariableId_GetName(id)))
        GC_WriteBarrier(global, slot->obj);
      WriteInt32(buffer, id);
      BkValue_WriteBinary(*slot, buffer);
    }
  }
  g_CurrentVariableOwner = nullptr;
}

bool GlobalVariables_Load(IBuffer* buffer, bool loadAll) {
  if (ReadInt32(buffer) != VariableTables_DeclaredCount()) {
    ShowRuntimeError("Save game format has changed");
    return false;
  }
  const int32_t flagCount = ReadInt32(buffer);
  GlobalDeclarations_Resize(flagCount);
  GlobalDeclarationTable& declarations = GlobalDeclarations_Table();
  for (int32_t i = 0; i < declarations.count; ++i) declarations.flags[i] = static_cast<uint8_t>(ReadInt32(buffer));

  const int32_t recordCount = ReadInt32(buffer);
  const int32_t usedSlots = g_GlobalObject ? g_GlobalObject->MemberCount() : 0;
  // The game may have gained or lost globals since the save; what matches still loads.
  if (recordCount != usedSlots) ShowRuntimeError("Save game format has changed");
  for (int32_t i = 0; i < recordCount; ++i) {
    const int32_t id = ReadInt32(buffer);
    BkValue value;
    BkValue_ConstructUndefined(value);
    value.flags = 0;
    BkValue_ReadBinary(value, buffer);
    // Structs, methods and accessors load only on request: their objects are not saved.
    const uint32_t kind = BkValue_Kind(value);
    if (loadAll || (kind != KIND_STRUCT && kind != KIND_ACCESSOR)) Variable_SetGlobal(id, ARRAY_INDEX_NONE, value);
    BkValue_Free(value);
  }
  return true;
}

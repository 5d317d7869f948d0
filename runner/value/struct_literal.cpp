// Struct literals of known member names: the layout and the literal made from it.
#include "runner/value/struct_literal.h"

#include "runner/value/gc_context.h"
#include "runner/value/hashmap.h"
#include "runner/value/object.h"
#include "runner/value/struct_runtime.h"

namespace {

static_assert(StructLiteralLayout::kMaxMembers <= BkObjectBase::kInlineSlotCount, "every laid-out member is inline");

constexpr uint8_t kWholeRoomFree = uint8_t((1u << BkObjectBase::kInlineSlotCount) - 1);

// The literal's table can be laid down only on a record as a fresh standard struct has
// it: the starting table empty (or none yet) and the whole room free.
bool IsFreshStandardRecord(const BkObjectBase* object) {
  const PropertyTable* table = object->properties;
  if (object->inlineSlotsFree != kWholeRoomFree) return false;
  return !table || (table->capacity == StructLiteralLayout::kTableCapacity && table->count == 0);
}

// A member copied into its new slot (undefined, never counted): a plain value is taken
// as it is; a reference is copied with the struct on the context stack for the barrier.
void WriteNewMember(BkObjectBase* object, BkValue& slot, const BkValue& value) {
  if (!BkValue_HoldsReference(value)) {
    slot.bits = value.bits;
    slot.flags = value.flags;
    slot.kind = value.kind;
    return;
  }
  slot.bits = 0;
  slot.flags = 0;
  slot.kind = KIND_UNSET;
  GCContextScope scope(object);
  BkValue_Assign(slot, value);
}

// Member by member, as any struct gains members (the record is not a fresh one, or the
// names could not be laid out).
void WriteMembersOneByOne(BkObjectBase* object, int32_t count, const int32_t* ids, const BkValue* const* values) {
  for (int32_t i = 0; i < count; ++i) {
    BkValue* slot = object->LiteralMemberSlot(ids[i]);
    if (BkValue_Kind(*slot) == KIND_UNSET) {
      WriteNewMember(object, *slot, *values[i]);
    } else {
      GCContextScope scope(object);  // a key written again: the earlier value is released
      BkValue_Assign(*slot, *values[i]);
    }
  }
}

}  // namespace

void StructLiteralLayout_Build(StructLiteralLayout& layout, const int32_t* ids, int32_t count) {
  layout = StructLiteralLayout{};
  layout.memberCount = count;
  if (count > StructLiteralLayout::kMaxMembers) count = StructLiteralLayout::kMaxMembers;
  for (int32_t i = 0; i < count; ++i) layout.ids[i] = ids[i];
  if (layout.memberCount > StructLiteralLayout::kMaxMembers) return;
  for (int32_t i = 0; i < count; ++i) {
    if (ids[i] < 0) return;
    for (int32_t j = 0; j < i; ++j)
      if (ids[j] == ids[i]) return;
  }
  // The table insert itself decides the places, so the laid-down table is the one the
  // member-by-member path makes; stand-in member values tell the members apart.
  PropertyTable* table = PropertyTable_New(StructLiteralLayout::kTableCapacity);
  if (!table) return;
  BkValue standIns[StructLiteralLayout::kMaxMembers];
  for (int32_t i = 0; i < count; ++i) PropertyTable_Insert(table, ids[i], &standIns[i]);
  bool fits = table->capacity == StructLiteralLayout::kTableCapacity;
  for (int32_t p = 0; fits && p < table->capacity; ++p) {
    const PropertyEntry& entry = table->entries[p];
    if (entry.hash == 0) continue;
    const auto member = static_cast<int32_t>(entry.value - standIns);
    layout.entryPosition[member] = p;
    layout.entryHash[member] = entry.hash;
  }
  PropertyTable_Delete(table);
  layout.laidOut = fits;
}

void StructLiteral_New(BkValue& result, const StructLiteralLayout& layout, const int32_t* ids, const BkValue* const* values) {
  StructPrototype_Init(result);
  BkObjectBase* object = result.obj;
  if (!layout.laidOut || !IsFreshStandardRecord(object)) {
    WriteMembersOneByOne(object, layout.memberCount, ids, values);
    return;
  }
  PropertyTable*& table = object->properties;
  if (!table) {
    table = PropertyTable_New(StructLiteralLayout::kTableCapacity);
    if (!table) {  // out of memory: the general path reports it as any member would
      WriteMembersOneByOne(object, layout.memberCount, ids, values);
      return;
    }
  }
  BkValue* inlineSlots = object->InlineSlots();
  PropertyEntry* entries = table->entries;
  const int32_t count = layout.memberCount;
  for (int32_t i = 0; i < count; ++i) {
    entries[layout.entryPosition[i]] = PropertyEntry{&inlineSlots[i], layout.entryHash[i]};
    WriteNewMember(object, inlineSlots[i], *values[i]);
  }
  table->count = count;
  object->inlineSlotsFree = uint8_t(kWholeRoomFree << count);
}

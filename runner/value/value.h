// Dynamic values.
//
// BkValue is the one value type of the script language: every variable, argument, result,
// array element and struct member is one. It is 16 bytes, three fields in a fixed order,
// because builtins, native extensions and compiled code all pass arrays of values and
// write results through a value passed by reference:
//
//   payload  64 bits  a double, an int32 (low half), an int64, a packed reference, or a pointer
//   flags    32 bits  bits that travel with the value on copy (member attributes, the
//                     sequence number of an element reference, bit 3 "owns its native object")
//   kind     32 bits  the kind in the low 24 bits; readers mask before comparing
//
// Only three kinds hold references that copies must account for: strings (a counted
// SharedString), arrays (a ValueArray owned by the collector, counted only while
// copy-on-write is on) and structs (owned by the collector, never counted). The test for
// them is one shift and mask, so copies of plain numbers never leave the inline path.
#pragma once

#include <cstdint>

struct SharedString;
struct ValueArray;
class BkObjectBase;
class IBuffer;

enum BkKind : uint32_t {
  KIND_REAL = 0,
  KIND_STRING = 1,
  KIND_ARRAY = 2,
  KIND_PTR = 3,
  KIND_VEC3 = 4,
  KIND_UNDEFINED = 5,
  KIND_STRUCT = 6,  // also method values: a struct whose object is a CScriptRef
  KIND_INT32 = 7,
  KIND_VEC4 = 8,
  KIND_VEC44 = 9,
  KIND_INT64 = 10,
  KIND_ACCESSOR = 11,
  KIND_NULL = 12,
  KIND_BOOL = 13,
  KIND_ITERATOR = 14,
  KIND_REF = 15,
  KIND_UNSET = 0xFFFFFF,  // a variable that was never assigned
};

constexpr uint32_t KIND_MASK = 0xFFFFFF;
// Bit (kind & 31) set in this mask: string, array, struct. The unset kind has low bits 31.
constexpr uint32_t KIND_REFERENCE_MASK = (1u << KIND_STRING) | (1u << KIND_ARRAY) | (1u << KIND_STRUCT);
// A ptr value whose flags carry this bit owns (and destroys on release) the object it points at.
constexpr uint32_t VALUE_FLAG_OWNS_POINTER = 1u << 3;

struct BkValue {
  union {
    double real;
    int64_t i64;
    int32_t i32;
    uint64_t bits;
    void* ptr;
    SharedString* str;
    ValueArray* arr;
    BkObjectBase* obj;
  };
  uint32_t flags;
  uint32_t kind;
};
static_assert(sizeof(BkValue) == 16, "BkValue is a 16-byte binary interface");

// Reference type ids of kind-15 values: high 32 bits of the payload.
enum RefType : int32_t {
  REFTYPE_INSTANCE = 0x4000001,
  REFTYPE_DS_LIST = 0x2000001,
  REFTYPE_DS_MAP = 0x2000002,
  REFTYPE_DS_GRID = 0x2000004,
  REFTYPE_DS_QUEUE = 0x2000008,
  REFTYPE_DS_STACK = 0x2000010,
  REFTYPE_DS_PRIORITY = 0x2000020,
  REFTYPE_OBJECT = 0x1000000,
  REFTYPE_SPRITE = 0x1000001,
  REFTYPE_SOUND = 0x1000002,
  REFTYPE_ROOM = 0x1000003,
  REFTYPE_PATH = 0x1000004,
  REFTYPE_SCRIPT = 0x1000005,
  REFTYPE_FONT = 0x1000006,
  REFTYPE_TIMELINE = 0x1000007,
  REFTYPE_SHADER = 0x1000008,
  REFTYPE_SEQUENCE = 0x1000009,
  REFTYPE_ANIMCURVE = 0x100000A,
  REFTYPE_PARTICLE_SYSTEM_RESOURCE = 0x100000B,
  REFTYPE_DBGREF = 0x4000002,
  REFTYPE_PARTICLE_SYSTEM_INSTANCE = 0x4000004,
  REFTYPE_PARTICLE_EMITTER = 0x4000008,
  REFTYPE_PARTICLE_TYPE = 0x4000010,
  REFTYPE_BUFFER = 0x8000001,
  REFTYPE_VERTEX_BUFFER = 0x8000002,
  REFTYPE_VERTEX_FORMAT = 0x8000003,
  REFTYPE_SURFACE = 0x8000004,
  REFTYPE_TIME_SOURCE = 0x8000005,
  REFTYPE_LAYER = 0x8000006,
  REFTYPE_FLEXPANEL = 0x8000007,
  REFTYPE_TILEMAP = 0x100000C,
  REFTYPE_TILESET = 0x100000D,
};

// The builtin function signature: result by reference, self, other, argument count and a
// contiguous argument array. Native extension libraries export builtins in this form too.
using BuiltinFunction = void (*)(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args);
// The compiled script function signature: arguments as an array of pointers, returns result.
using CompiledFunction = BkValue* (*)(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, BkValue** args);
// A compiled object event.
using CompiledEvent = void (*)(BkObjectBase* self, BkObjectBase* other);

inline uint32_t BkValue_Kind(const BkValue& v) { return v.kind & KIND_MASK; }
inline bool BkValue_HoldsReference(const BkValue& v) { return ((1u << (v.kind & 31)) & KIND_REFERENCE_MASK) != 0; }
inline int32_t BkValue_RefType(const BkValue& v) { return static_cast<int32_t>(v.bits >> 32); }
inline int32_t BkValue_RefIndex(const BkValue& v) { return static_cast<int32_t>(v.bits); }

// A native object that a ptr value may own (flags bit 3): releasing the value destroys it.
struct BkNativeObject {
  virtual ~BkNativeObject() = default;
};

// ---- Out-of-line reference handling (value.cpp) --------------------------------------
void BkValue_ReleaseRef(BkValue& v);
void BkValue_CopyRefPayload(BkValue& dst, const BkValue& src);
// The collector learns that a value of kind `oldKind` holding `payload` was overwritten by undefined.
void BkValue_NoteDropped(uint32_t oldKind, uint64_t payload);

// ---- Constructors: fresh storage, no release, flags untouched ------------------------
inline void BkValue_ConstructUnset(BkValue& v) { v.kind = KIND_UNSET; v.bits = 0; }
inline void BkValue_ConstructUndefined(BkValue& v) { v.kind = KIND_UNDEFINED; v.bits = 0; }
inline void BkValue_ConstructReal(BkValue& v, double d) { v.kind = KIND_REAL; v.real = d; }
inline void BkValue_ConstructInt(BkValue& v, int32_t i) { v.kind = KIND_REAL; v.real = i; }
inline void BkValue_ConstructInt32(BkValue& v, int32_t i) { v.kind = KIND_INT32; v.i32 = i; }
inline void BkValue_ConstructInt64(BkValue& v, int64_t i) { v.kind = KIND_INT64; v.i64 = i; }
inline void BkValue_ConstructBool(BkValue& v, bool b) { v.kind = KIND_BOOL; v.real = b ? 1.0 : 0.0; }
inline void BkValue_ConstructStruct(BkValue& v, BkObjectBase* o) { v.kind = KIND_STRUCT; v.obj = o; }
inline void BkValue_ConstructPtr(BkValue& v, void* p) { v.kind = KIND_PTR; v.ptr = p; }
inline void BkValue_ConstructRef(BkValue& v, int32_t type, int32_t index) {
  v.kind = KIND_REF;
  v.bits = (static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32) | static_cast<uint32_t>(index);
}
void BkValue_ConstructCString(BkValue& v, const char* text);
void BkValue_ConstructNewStruct(BkValue& v);
void BkValue_ConstructNewMethod(BkValue& v);

// The value that a holder leaves behind when it lets go of a value: payload 0, flags 0, undefined.
inline void BkValue_SetUndefined(BkValue& v) { v.bits = 0; v.flags = 0; v.kind = KIND_UNDEFINED; }

// ---- Release and copy -------------------------------------------------------------------
// What compiled code calls when a value goes out of scope.
inline void BkValue_Free(BkValue& v) {
  if (BkValue_HoldsReference(v)) BkValue_ReleaseRef(v);
}

// Copies into a destination whose old reference is already released. An undefined written
// over an array or struct tells the collector of the dropped reference (its payload is
// still in the destination because releasing keeps array and struct payloads).
inline void BkValue_Copy(BkValue& dst, const BkValue& src) {
  const uint32_t oldKind = dst.kind & KIND_MASK;
  dst.kind = src.kind;
  dst.flags = src.flags;
  if (BkValue_HoldsReference(src)) {
    BkValue_CopyRefPayload(dst, src);
    return;
  }
  if ((src.kind & KIND_MASK) == KIND_UNDEFINED &&
      (oldKind == KIND_ARRAY || oldKind == KIND_STRUCT || oldKind == KIND_ACCESSOR))
    BkValue_NoteDropped(oldKind, dst.bits);
  dst.bits = src.bits;
}

// Copies into fresh storage: no release, no dropped-reference note.
inline void BkValue_InitCopy(BkValue& dst, const BkValue& src) {
  dst.kind = src.kind;
  dst.flags = src.flags;
  if (BkValue_HoldsReference(src))
    BkValue_CopyRefPayload(dst, src);
  else
    dst.bits = src.bits;
}

// The assignment operator. The source is taken aside first: releasing the destination
// may free storage that the source lives in (an element of the array being overwritten).
inline void BkValue_Assign(BkValue& dst, const BkValue& src) {
  if (&dst == &src) return;
  const BkValue aside = src;
  if (BkValue_HoldsReference(dst)) BkValue_ReleaseRef(dst);
  BkValue_Copy(dst, aside);
}

// ---- Typed assignments: release the old reference, then write kind and payload --------
inline void BkValue_AssignReal(BkValue& v, double d) { BkValue_Free(v); v.kind = KIND_REAL; v.real = d; }
inline void BkValue_AssignInt64(BkValue& v, int64_t i) { BkValue_Free(v); v.kind = KIND_INT64; v.i64 = i; }
inline void BkValue_AssignBool(BkValue& v, bool b) { BkValue_Free(v); v.kind = KIND_BOOL; v.real = b ? 1.0 : 0.0; }
inline void BkValue_AssignUndefined(BkValue& v) { BkValue_Free(v); v.kind = KIND_UNDEFINED; v.bits = 0; }
void BkValue_AssignStruct(BkValue& v, BkObjectBase* o);  // passes the write barrier
void BkValue_AssignCString(BkValue& v, const char* text);
void BkValue_AssignAssetRef(BkValue& v, uint32_t packedAsset);

// The object a value designates: a struct's object, or the instance an object index or
// instance id names; null for every other kind.
BkObjectBase* BkValue_GetObject(const BkValue& v);

// Binary form, used by saved game states.
void BkValue_WriteBinary(const BkValue& v, IBuffer* buffer);
void BkValue_ReadBinary(BkValue& v, IBuffer* buffer);

// ---- Frame arena: scratch memory valid until the next loop turn ------------------------
void* GCNursery_Alloc(uint32_t size);
void GCNursery_FreeLast(void* memory);
void GCNursery_Reset();

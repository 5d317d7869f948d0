// The compiled-code interface: a thin C++ layer over the runtime interface that the
// game's compiled scripts are written on.
//
// The game's scripts exist here only in compiled form, one C++ function per script
// function, method, constructor and object event. This header makes such a function
// read like the script it stands for:
//
//   // Script: advanceUpgradeTier(key, tier)
//   Value advanceUpgradeTier(Self self, Other other, Args args) {
//     Frame frame("zvk_Script_advanceUpgradeTier");
//     Value key = args[0], tier = args[1];
//     Value state = global[v_activeUpgrades][key];   // member by name at run time
//     state[v_tier] = tier;                          // member by slot, bound at link time
//     return undefined;
//   }
//   ZVK_SCRIPT(advanceUpgradeTier);
//
// Everything here is inline and allocation-free on the common paths: a Value is a
// BkValue (same 16 bytes) that releases itself, member access goes by slot id through
// name link records resolved once, builtins are called by index, trace frames are RAII
// so an exception pops them too, and string literals are made once at program start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "runner/script/calls.h"
#include "runner/script/error_handler.h"
#include "runner/value/gc_context.h"
#include "runner/base/trace_frame.h"
#include "runner/script/with_block.h"
#include "runner/value/array.h"
#include "runner/value/builtin_table.h"
#include "runner/value/convert.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/object.h"
#include "runner/value/operators.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/variables.h"

namespace zvk {

class Value;
class Self;

// ---- Name link records --------------------------------------------------------------
// Compiled code names every variable, builtin and script through a record of a name and
// an id; the ids are filled by name when the compiled code is linked to the game data.
// Records register themselves at program start (compiled code's are static) and leave
// the list when destroyed, so a record may also live for a scope only.

struct VarLink {
  const char* name;
  int32_t id = -1;
  VarLink* next;
  explicit VarLink(const char* variableName);
  ~VarLink();
  VarLink(const VarLink&) = delete;
  VarLink& operator=(const VarLink&) = delete;
};

// A builtin instance or global variable (x, y, room_speed ...): read and written through
// the builtin-variable table, never as a plain member.
struct BuiltinVarLink {
  const char* name;
  int32_t id = -1;
  BuiltinVarLink* next;
  explicit BuiltinVarLink(const char* variableName);
  ~BuiltinVarLink();
  BuiltinVarLink(const BuiltinVarLink&) = delete;
  BuiltinVarLink& operator=(const BuiltinVarLink&) = delete;
};

struct FunctionLink {
  const char* name;
  int32_t index = -1;
  FunctionLink* next;
  explicit FunctionLink(const char* functionName);
  ~FunctionLink();
  FunctionLink(const FunctionLink&) = delete;
  FunctionLink& operator=(const FunctionLink&) = delete;
};

// The first name compiled code links to that names nothing: a builtin variable, or a
// function (builtin, script or extension function).
struct MissingLink {
  const char* name = nullptr;
  bool variable = false;
};
// Resolves every link record (variable names added to the tables, functions by name).
// Answers false and says in `missing` which name was unknown first; the records of
// unknown names keep the id -1.
bool Links_Resolve(MissingLink* missing);

// ---- Values -----------------------------------------------------------------------------

// A value owned by compiled code: released when it goes out of scope. Layout-compatible
// with BkValue, so arrays of Values are argument arrays.
class Value : public BkValue {
 public:
  Value() { flags = 0; kind = KIND_UNDEFINED; bits = 0; }
  Value(double d) { flags = 0; kind = KIND_REAL; real = d; }
  Value(int i) { flags = 0; kind = KIND_REAL; real = i; }
  Value(int64_t i) { flags = 0; kind = KIND_INT64; i64 = i; }
  // Exactly bool: a text or pointer must not turn into `true` through the bool conversion.
  template <typename B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0>
  Value(B b) { flags = 0; kind = KIND_BOOL; real = b ? 1.0 : 0.0; }
  Value(BkObjectBase* o) { flags = 0; kind = KIND_STRUCT; obj = o; }
  // A new string holding a copy of the text. For literals use "text"_s, made once.
  explicit Value(const char* text) { flags = 0; BkValue_ConstructCString(*this, text); }
  Value(const BkValue& v) { BkValue_InitCopy(*this, v); }
  Value(const Value& v) : BkValue() { BkValue_InitCopy(*this, v); }
  Value(Value&& v) noexcept : BkValue(v) { v.kind = KIND_UNDEFINED; v.bits = 0; }
  ~Value() { BkValue_Free(*this); }

  Value& operator=(const BkValue& v) { BkValue_Assign(*this, v); return *this; }
  Value& operator=(const Value& v) { BkValue_Assign(*this, v); return *this; }
  Value& operator=(Value&& v) noexcept {
    if (this != &v) {
      BkValue_Free(*this);
      static_cast<BkValue&>(*this) = v;
      v.kind = KIND_UNDEFINED;
      v.bits = 0;
    }
    return *this;
  }
  Value& operator=(double d) { BkValue_AssignReal(*this, d); return *this; }
  Value& operator=(int i) { BkValue_AssignReal(*this, i); return *this; }
  template <typename B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0>
  Value& operator=(B b) { BkValue_AssignBool(*this, b); return *this; }

  // Takes over a value the caller owns (a builtin's result), without a new count.
  static Value Adopt(BkValue& v) {
    Value out;
    static_cast<BkValue&>(out) = v;
    BkValue_SetUndefined(v);
    return out;
  }

  uint32_t Kind() const { return BkValue_Kind(*this); }
  bool IsUndefined() const { return Kind() == KIND_UNDEFINED; }
  bool IsString() const { return Kind() == KIND_STRING; }
  bool IsArray() const { return Kind() == KIND_ARRAY; }
  bool IsStruct() const { return Kind() == KIND_STRUCT; }
  BkObjectBase* Object() const { return Kind() == KIND_STRUCT ? obj : nullptr; }
  const char* Text() const { return BkValue_StringText(*this); }
  double Real() const { return BkValue_AsReal(*this); }
  int32_t Int() const { return BkValue_ToInt32(*this); }
  explicit operator bool() const { return BkValue_ToBool(*this); }

  // Compound assignments, in place.
  Value& operator+=(const BkValue& o) { BkValue_AddAssign(*this, o); return *this; }
  Value& operator+=(double d) { BkValue_AddAssignReal(*this, d); return *this; }
  Value& operator+=(int i) { BkValue_AddAssignInt(*this, i); return *this; }
  Value& operator-=(const BkValue& o) { BkValue_SubAssign(*this, o); return *this; }
  Value& operator*=(const BkValue& o) { BkValue_MulAssign(*this, o); return *this; }
  Value& operator/=(const BkValue& o) { BkValue_DivAssign(*this, o); return *this; }
  Value& operator%=(const BkValue& o) { BkValue_ModAssign(*this, o); return *this; }
  Value& operator++() { BkValue_Increment(*this); return *this; }
  Value& operator--() { BkValue_Decrement(*this); return *this; }

  // Element `i` of the array this value holds.
  class Element operator[](int32_t index);
  Value operator[](int32_t index) const;
  // Member by slot id of the struct or instance this value holds.
  class Member operator[](const VarLink& variable) const;
  // A member by name (a string key) or an element (a numeric key), decided at run time.
  class Index operator[](const BkValue& key);
};
static_assert(sizeof(Value) == sizeof(BkValue), "a Value is a BkValue");

inline const Value undefined{};

// ---- Binary operators and comparisons ---------------------------------------------
inline Value operator+(const BkValue& a, const BkValue& b) { Value r; BkValue_Add(r, a, b); return r; }
inline Value operator-(const BkValue& a, const BkValue& b) { Value r; BkValue_Subtract(r, a, b); return r; }
inline Value operator*(const BkValue& a, const BkValue& b) { Value r; BkValue_Multiply(r, a, b); return r; }
inline Value operator/(const BkValue& a, const BkValue& b) { Value r; BkValue_Divide(r, a, b); return r; }
inline Value operator%(const BkValue& a, const BkValue& b) { Value r; BkValue_Modulo(r, a, b); return r; }
inline Value operator+(const BkValue& a, double b) { Value r; BkValue_AddReal(r, a, b); return r; }
inline Value operator-(const BkValue& a, double b) { Value r; BkValue_SubtractReal(r, a, b); return r; }
inline Value operator*(const BkValue& a, double b) { Value r; BkValue_MultiplyReal(r, a, b); return r; }
inline Value operator/(const BkValue& a, double b) { Value r; BkValue_DivideReal(r, a, b); return r; }
inline Value operator+(double a, const BkValue& b) { Value r; BkValue_RealAdd(r, a, b); return r; }
inline Value operator*(double a, const BkValue& b) { Value r; BkValue_RealMultiply(r, a, b); return r; }

inline bool operator==(const BkValue& a, const BkValue& b) { return BkValue_Equals(a, b); }
inline bool operator!=(const BkValue& a, const BkValue& b) { return BkValue_NotEquals(a, b); }
inline bool operator<(const BkValue& a, const BkValue& b) { return BkValue_Less(a, b); }
inline bool operator<=(const BkValue& a, const BkValue& b) { return BkValue_LessEqual(a, b); }
inline bool operator>(const BkValue& a, const BkValue& b) { return BkValue_Greater(a, b); }
inline bool operator>=(const BkValue& a, const BkValue& b) { return BkValue_GreaterEqual(a, b); }
inline bool operator==(const BkValue& a, double b) { return BkValue_Equals(a, Value(b)); }
inline bool operator!=(const BkValue& a, double b) { return BkValue_NotEquals(a, Value(b)); }
inline bool operator<(const BkValue& a, double b) { return BkValue_LessReal(a, b); }
inline bool operator<=(const BkValue& a, double b) { return BkValue_LessEqualReal(a, b); }
inline bool operator>(const BkValue& a, double b) { return BkValue_GreaterReal(a, b); }
inline bool operator>=(const BkValue& a, double b) { return !BkValue_LessReal(a, b) && BkValue_Compare(a, Value(b), g_CompareEpsilon, 1) != -2; }

// ---- String literals ------------------------------------------------------------------
// "text"_s is a global string value made once at program start over the literal's own
// text (not copied, never freed), so a literal costs no allocation where it is used.
template <size_t N>
struct LiteralText {
  char text[N];
  constexpr LiteralText(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

class StringLiteral {
 public:
  explicit StringLiteral(const char* text) { value_.flags = 0; BkValue_MakeConstantString(value_, text); }
  ~StringLiteral() { BkValue_Free(value_); }
  operator const Value&() const { return static_cast<const Value&>(value_); }

 private:
  BkValue value_;
};

template <LiteralText S>
inline const StringLiteral kLiteral{S.text};

template <LiteralText S>
const Value& operator""_s() {
  return kLiteral<S>;
}

// ---- Members ----------------------------------------------------------------------------
// A member of another struct or instance (`state.tier`). Structs are not counted, so a
// struct target is held bitwise; other targets (an instance number) take a counted copy.
class Member {
 public:
  Member(const BkValue& target, int32_t id) : id_(id) {
    if (BkValue_Kind(target) == KIND_STRUCT) {
      target_ = target;
    } else {
      BkValue_InitCopy(target_, target);
    }
  }
  Member(const Member& m) : Member(m.target_, m.id_) {}
  ~Member() {
    if (BkValue_Kind(target_) != KIND_STRUCT) BkValue_Free(target_);
  }
  operator Value() const { return Get(); }
  Value Get() const;
  Member& operator=(const BkValue& v) { Variable_SetOnValue(target_, id_, ARRAY_INDEX_NONE, v); return *this; }
  Member& operator=(const Member& m) { return *this = m.Get(); }
  Member& operator=(double d) { return *this = Value(d); }
  Member& operator=(int i) { return *this = Value(i); }
  Member& operator+=(const BkValue& v) { Value x = Get(); x += v; return *this = x; }
  Member& operator+=(double d) { Value x = Get(); x += d; return *this = x; }
  Member operator[](const VarLink& variable) const { return Member(Get(), variable.id); }
  class Index operator[](const BkValue& key) const;
  Value operator[](int32_t index) const { return static_cast<const Value&>(Get())[index]; }
  explicit operator bool() const { return static_cast<bool>(Get()); }

 private:
  BkValue target_;
  int32_t id_;
};

inline Value Member::Get() const {
  Value out;
  // Own plain members of a struct are read directly; everything else (prototype chain,
  // accessors, arrays, builtin variables, instances by number) goes through the reader.
  if (BkValue_Kind(target_) == KIND_STRUCT && target_.obj && id_ >= VARIABLE_ID_BASE) {
    const BkValue* own = target_.obj->FindSlot(id_);
    if (own) {
      const uint32_t k = BkValue_Kind(*own);
      if (k != KIND_ARRAY && k != KIND_STRUCT && k != KIND_UNSET) {
        BkValue_InitCopy(out, *own);
        return out;
      }
    }
  }
  BkValue_ConstructUnset(out);
  if (!Variable_GetOnValue(target_, id_, ARRAY_INDEX_NONE, &out, false, false) || out.Kind() == KIND_UNSET)
    BkValue_AssignUndefined(out);
  return out;
}

inline Member Value::operator[](const VarLink& variable) const { return Member(*this, variable.id); }

// Access by a key known only at run time: a string names a member, a number an element.
// It works on a place (a local or a member) so element writes reach the array there.
class Index {
 public:
  Index(BkValue& place, const BkValue& key) : place_(&place), key_(key) {}
  // Through a temporary (the value read from a member): the temporary is kept here.
  Index(Value&& holder, const BkValue& key) : holder_(std::move(holder)), place_(nullptr), key_(key) {}
  Index(const Index& other) : holder_(other.holder_), place_(other.place_), key_(other.key_) {}
  operator Value() const;
  Index& operator=(const BkValue& v);
  Index& operator=(double d) { return *this = Value(d); }
  Index& operator=(const Index& other) { return *this = static_cast<Value>(other); }
  Member operator[](const VarLink& variable) const { return Member(static_cast<Value>(*this), variable.id); }
  Index operator[](const BkValue& key) const { return Index(static_cast<Value>(*this), key); }

 private:
  BkValue& Place() const { return place_ ? *place_ : const_cast<Value&>(holder_); }
  Value holder_;
  BkValue* place_;
  Value key_;
};

inline Index Member::operator[](const BkValue& key) const { return Index(Get(), key); }
inline Index Value::operator[](const BkValue& key) { return Index(*this, key); }

// An element of an array held in a place (a local, a member): writes make the array
// writable first (created, grown or copied as copy-on-write requires).
class Element {
 public:
  Element(BkValue& place, int32_t index) : place_(place), index_(index) {}
  operator Value() const {
    BkValue* e = BkValue_ArrayAt(place_, index_);
    return e ? Value(*e) : Value();
  }
  Element& operator=(const BkValue& v) {
    const Value aside(v);  // the source may live in the array being grown
    BkValue* e = BkValue_ArrayElementForWrite(place_, index_);
    if (e) {
      GCContextScope scope(place_.arr->holder);
      BkValue_Assign(*e, aside);
    }
    return *this;
  }
  Element& operator=(const Element& e) { return *this = static_cast<Value>(e); }
  Element& operator=(double d) { return *this = Value(d); }
  Element& operator=(int i) { return *this = Value(i); }
  Element operator[](int32_t index) {
    BkValue* e = BkValue_ArrayElementForWrite(place_, index_);
    return Element(*e, index);
  }
  Member operator[](const VarLink& variable) const { return Member(static_cast<Value>(*this), variable.id); }

 private:
  BkValue& place_;
  int32_t index_;
};

inline Element Value::operator[](int32_t index) { return Element(*this, index); }
inline Value Value::operator[](int32_t index) const {
  BkValue* e = BkValue_ArrayAt(const_cast<Value&>(*this), index);
  return e ? Value(*e) : Value();
}

// ---- Self, other and the global object ----------------------------------------------
// A variable of self or of the global object: read through the object's resolve-slot
// operation (prototype chain), written through its own-slot operation with the object
// on the collector's context stack. The returned member address is stable.
class Slot {
 public:
  Slot(BkObjectBase* object, int32_t id) : object_(object), id_(id) {}
  operator const Value&() const { return static_cast<const Value&>(*object_->ResolveSlot(id_)); }
  Value Get() const { return Value(*object_->ResolveSlot(id_)); }
  Slot& operator=(const BkValue& v) {
    GCContextScope scope(object_);
    BkValue_Assign(*object_->OwnSlot(id_), v);
    return *this;
  }
  Slot& operator=(const Slot& s) { return *this = s.Get(); }
  Slot& operator=(double d) {
    BkValue_AssignReal(*object_->OwnSlot(id_), d);
    return *this;
  }
  Slot& operator=(int i) { return *this = static_cast<double>(i); }
  Slot& operator+=(const BkValue& v) {
    GCContextScope scope(object_);
    BkValue_AddAssign(*object_->OwnSlot(id_), v);
    return *this;
  }
  Slot& operator+=(double d) {
    BkValue_AddAssignReal(*object_->OwnSlot(id_), d);
    return *this;
  }
  Slot& operator-=(const BkValue& v) {
    GCContextScope scope(object_);
    BkValue_SubAssign(*object_->OwnSlot(id_), v);
    return *this;
  }
  Slot& operator++() {
    BkValue_Increment(*object_->OwnSlot(id_));
    return *this;
  }
  Element operator[](int32_t index) { return Element(*object_->OwnSlot(id_), index); }
  Member operator[](const VarLink& variable) const { return Member(*object_->ResolveSlot(id_), variable.id); }
  Index operator[](const BkValue& key) { return Index(*object_->OwnSlot(id_), key); }
  explicit operator bool() const { return BkValue_ToBool(*object_->ResolveSlot(id_)); }
  BkValue& Place() { return *object_->OwnSlot(id_); }

 private:
  BkObjectBase* object_;
  int32_t id_;
};

// A builtin variable of self (x, image_index ...) or a global builtin (room_speed ...),
// or one element of an array-capable builtin (alarm[0]). Instance builtins are written
// through the object, which refuses read-only ones with a report; global builtins go
// straight to their setter.
class BuiltinSlot {
 public:
  BuiltinSlot(BkObjectBase* object, int32_t id, int32_t index = ARRAY_INDEX_NONE)
      : object_(object), id_(id), index_(index) {}
  BuiltinSlot(const BuiltinSlot&) = default;
  operator Value() const {
    Value out;
    BuiltinVariable_Get(object_, id_, index_, &out);
    if (out.Kind() == KIND_UNSET) BkValue_SetUndefined(out);  // a getter that found nothing
    return out;
  }
  BuiltinSlot& operator=(const BkValue& v) {
    if (id_ >= BuiltinVariable_FirstGlobalIndex())
      BuiltinVariable_Set(object_, id_, index_, const_cast<BkValue*>(&v));
    else
      object_->SetVariable(id_, index_, v);
    return *this;
  }
  BuiltinSlot& operator=(const BuiltinSlot& s) { return *this = static_cast<Value>(s); }
  BuiltinSlot& operator=(double d) { return *this = Value(d); }
  BuiltinSlot operator[](int32_t index) const { return BuiltinSlot(object_, id_, index); }

 private:
  BkObjectBase* object_;
  int32_t id_;
  int32_t index_;
};

class Self {
 public:
  Self(BkObjectBase* object) : object_(object) {}
  BkObjectBase* Object() const { return object_; }
  operator BkObjectBase*() const { return object_; }
  operator Value() const { return Value(object_); }
  Slot operator[](const VarLink& variable) const { return Slot(object_, variable.id); }
  BuiltinSlot operator[](const BuiltinVarLink& variable) const { return BuiltinSlot(object_, variable.id); }
  Index operator[](const BkValue& key) const { return Index(Value(object_), key); }

 private:
  BkObjectBase* object_;
};
using Other = Self;

// The global object: global variables are its members.
struct GlobalScope {
  Slot operator[](const VarLink& variable) const { return Slot(g_GlobalObject, variable.id); }
  Index operator[](const BkValue& key) const { return Index(Value(g_GlobalObject), key); }
};
inline constexpr GlobalScope global{};

// ---- Arguments --------------------------------------------------------------------------
// A compiled function's arguments; one past the count reads as undefined.
class Args {
 public:
  Args(int argc, BkValue** argv) : argc_(argc), argv_(argv) {}
  const Value& operator[](int i) const {
    return i < argc_ ? static_cast<const Value&>(*argv_[i]) : undefined;
  }
  int Count() const { return argc_; }
  BkValue** Pointers() const { return argv_; }

 private:
  int argc_;
  BkValue** argv_;
};

// ---- Trace frames -----------------------------------------------------------------------
// Pushed on entry, popped on every exit including an exception. `frame.line = n` before
// each statement keeps the script line the error report shows.
class Frame {
 public:
  explicit Frame(const char* name, int32_t line = 0) { PushTraceFrame(&frame_, name, line); }
  ~Frame() { PopTraceFrame(&frame_); }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  int32_t& line = frame_.line;

 private:
  TraceFrame frame_;
};

// ---- With-blocks -------------------------------------------------------------------------
// `with (target) { body }` reads as
//
//   for (auto [self, other] : With(self, other, target)) { body }
//
// The loop's self and other shadow the function's: in the body self is each target in
// turn and other is the self of the code around the block; after it both are the
// function's again. The targets are gathered once, before the body first runs, so
// instances the body creates or destroys do not change the iteration. Leaving the body
// by break, return or an exception frees the gathered list.
inline constexpr int all = TARGET_ALL;
inline constexpr int noone = TARGET_NOONE;

struct WithScope {
  Self self;
  Other other;
};

class With {
 public:
  With(Self self, Other other, const Value& target) : self_(self), other_(other) {
    count_ = WithIterator_Begin(&iterator_, &self_, &other_, target);
  }
  ~With() { WithIterator_Destroy(&iterator_); }
  With(const With&) = delete;
  With& operator=(const With&) = delete;

  // How many targets the block visits: 0 for none, -1 for noone and the like.
  int32_t Count() const { return count_; }

  class Iterator {
   public:
    explicit Iterator(With* with) : with_(with) {}
    WithScope operator*() const { return WithScope{with_->self_, with_->other_}; }
    Iterator& operator++() {
      if (!WithIterator_Next(&with_->iterator_, &with_->self_)) with_ = nullptr;
      return *this;
    }
    bool operator!=(const Iterator& end) const { return with_ != end.with_; }

   private:
    With* with_;
  };
  Iterator begin() { return Iterator(count_ > 0 ? this : nullptr); }
  Iterator end() { return Iterator(nullptr); }

 private:
  WithIterator iterator_;
  BkObjectBase* self_;
  BkObjectBase* other_;
  int32_t count_;
};

// ---- Calls ------------------------------------------------------------------------------
template <typename... A>
Value Call(const FunctionLink& builtin, Self self, Other other, const A&... arguments) {
  Value parts[sizeof...(A) > 0 ? sizeof...(A) : 1] = {Value(arguments)...};
  BkValue* pointers[sizeof...(A) > 0 ? sizeof...(A) : 1];
  for (size_t i = 0; i < sizeof...(A); ++i) pointers[i] = &parts[i];
  Value result;
  CallBuiltinByIndex(self, other, &result, static_cast<int>(sizeof...(A)), builtin.index, pointers);
  return result;
}

// Calls a method value or a function index held in a value.
template <typename... A>
Value CallValue(const BkValue& callee, Self self, Other other, const A&... arguments) {
  Value parts[sizeof...(A) > 0 ? sizeof...(A) : 1] = {Value(arguments)...};
  BkValue* pointers[sizeof...(A) > 0 ? sizeof...(A) : 1];
  for (size_t i = 0; i < sizeof...(A); ++i) pointers[i] = &parts[i];
  Value result;
  CallMethodValue(self, other, &result, static_cast<int>(sizeof...(A)), callee, pointers);
  return result;
}

using ScriptBody = Value (*)(Self self, Other other, Args args);

// Calls a compiled script function directly, as a script calls another it knows.
template <typename... A>
Value CallScript(ScriptBody body, Self self, Other other, const A&... arguments) {
  Value parts[sizeof...(A) > 0 ? sizeof...(A) : 1] = {Value(arguments)...};
  BkValue* pointers[sizeof...(A) > 0 ? sizeof...(A) : 1];
  for (size_t i = 0; i < sizeof...(A); ++i) pointers[i] = &parts[i];
  return body(self, other, Args(static_cast<int>(sizeof...(A)), pointers));
}

// The raw compiled-function form of a script body, for the compiled function table.
template <ScriptBody Body>
BkValue* Compiled(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, BkValue** argv) {
  Value value = Body(self, other, Args(argc, argv));
  BkValue_Free(*result);
  *result = value;
  value.kind = KIND_UNDEFINED;
  value.bits = 0;
  return result;
}

// Registers a compiled script function at program start under "zvk_Script_<name>".
struct ScriptRegistration {
  ScriptRegistration(const char* name, CompiledFunction function);
  const char* name;
  CompiledFunction function;
  ScriptRegistration* next;
};
#define ZVK_SCRIPT(fn) \
  static const ::zvk::ScriptRegistration zvk_registration_##fn { "zvk_Script_" #fn, ::zvk::Compiled<fn> }

// Every registered script, newest first.
const ScriptRegistration* ScriptRegistrations();

// Adds every registered script to the script table (once, at game start, before code runs).
void Scripts_RegisterAll();
// What the global scripts do first: each script function becomes a global variable of
// its name holding an unbound method value over it (so `new` and calls by name find it).
void Scripts_DefineGlobalFunctions();
int32_t ScriptIndexOfCompiled(CompiledFunction function);
// The call index (100000 + slot) of a registered script body, -1 when it is not registered.
template <ScriptBody Body>
int32_t ScriptIndex() {
  static const int32_t index = ScriptIndexOfCompiled(Compiled<Body>);
  return index;
}

// ---- Structs, arrays, methods, constructors ---------------------------------------------
// A struct literal: {a: 1, b: "x"}. The standard struct is made directly, not through
// the "@@NewZVKObject@@" builtin, and a small one keeps its members in its own record.
Value NewStruct(std::initializer_list<std::pair<const VarLink*, Value>> members = {});
// An array literal: [1, 2, 3].
Value NewArray(std::initializer_list<Value> elements = {});
// A method value over a compiled body, bound to `boundSelf` (a function declared in a
// struct or constructor), or unbound when it is null.
template <ScriptBody Body>
Value MakeMethod(BkObjectBase* boundSelf) {
  Value v;
  BkValue_SetMethod(v, Compiled<Body>, boundSelf);
  return v;
}

extern FunctionLink fn_NewZVKObject;
// `new Constructor(args...)`: the constructor runs on a new struct whose prototype is its
// static struct; its own result is ignored.
template <ScriptBody Constructor, typename... A>
Value New(Self self, const A&... arguments) {
  Value parts[] = {Value(static_cast<double>(ScriptIndex<Constructor>())), Value(arguments)...};
  BkValue* pointers[sizeof...(A) + 1];
  for (size_t i = 0; i <= sizeof...(A); ++i) pointers[i] = &parts[i];
  Value result;
  CallBuiltinByIndex(self, self, &result, static_cast<int>(sizeof...(A) + 1), fn_NewZVKObject.index, pointers);
  return result;
}

// The static struct of a constructor or function: shared by every struct it makes.
template <ScriptBody Body>
BkObjectBase* StaticOf() {
  return GetScriptStaticStruct(ScriptIndex<Body>());
}

// The first statement of a constructor without a parent: links self to its static struct.
template <ScriptBody Constructor>
void ConstructorBegin(Self self) {
  Constructor_Begin(self, StaticOf<Constructor>());
}

// The record name of a script ("zvk_Script_<name>").
const char* ScriptName(int32_t index);

// The first statements of a constructor with a parent: runs the parent's body on self,
// chains self -> own static -> parent static, names both after the child, then begins.
template <ScriptBody Child, ScriptBody Parent, typename... A>
void ConstructorBeginWithParent(Self self, Other other, const A&... parentArguments) {
  Constructor_NoteNew();
  CallScript(Parent, self, other, parentArguments...);
  BkObjectBase* own = StaticOf<Child>();
  BkObjectBase_ChainPrototype(self, own, StaticOf<Parent>());
  const char* name = ScriptName(ScriptIndex<Child>());
  Struct_SetClassName(own, name);
  Struct_SetClassName(self, name);
  Constructor_Begin(self, own);
}
// `throw value`: a counted copy travels as the exception.
[[noreturn]] void Throw(const BkValue& value);

// ---- try / catch / finally ----------------------------------------------------------------
// A script's try block is a native try block; its exception is BkZVKException, whose
// payload is the thrown value (a runtime error throws an exception struct). `finally`
// is a guard declared first in the block, so it runs on every way out, return and
// exception included:
//
//   // try { a(); } catch (e) { b(e); } finally { c(); }
//   {
//     Finally finally([&] { c(); });
//     try {
//       a();
//     } catch (BkZVKException& caught) {
//       Value e = ScriptCatch(caught);
//       b(e);
//     }
//   }

// The catch variable: takes the thrown value over and ends the pending exception.
inline Value ScriptCatch(BkZVKException& caught) {
  ScriptException_Clear();
  return Value::Adopt(caught.value);
}

template <typename Body>
class Finally {
 public:
  explicit Finally(Body body) : body_(std::move(body)), inFlight_(std::uncaught_exceptions()) {}
  Finally(const Finally&) = delete;
  Finally& operator=(const Finally&) = delete;
  // A throw from the block replaces a normal exit. While an exception passes, one
  // native exception cannot replace another: the block's own error is shown instead
  // and the passing exception goes on.
  ~Finally() noexcept(false) {
    if (std::uncaught_exceptions() == inFlight_) {
      body_();
      return;
    }
    try {
      body_();
    } catch (const BkZVKException& e) {
      RuntimeError_Display(e.what(), true);
    }
  }

 private:
  Body body_;
  int inFlight_;
};

}  // namespace zvk

// What the collision and instance builtins share: hit results and the caller's space.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

class BkObjectBase;
class CObjInstance;

// noone: the instance reference with id -4.
constexpr int32_t INSTANCE_NOONE = -4;

// The instance reference of the hit, noone for null.
void CollisionResult_SetInstance(BkValue& result, const CObjInstance* hit);
// The reals 1 and 0.
inline void CollisionResult_SetBool(BkValue& result, bool value) { BkValue_AssignReal(result, value ? 1.0 : 0.0); }
// The collision space the builtins pass for the caller.
int32_t Collision_CallerSpace(BkObjectBase* self);

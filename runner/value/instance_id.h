// The one fact about instances that value conversions need: an instance (a struct whose
// object kind is OBJECT_KIND_INSTANCE) converts to a number as its instance id.
#pragma once

#include <cstdint>

class BkObjectBase;

// Instance ids start here; target numbers below it are object indices.
constexpr int32_t INSTANCE_ID_BASE = 100000;

// The instance id of an instance object. The instance record belongs to the instance
// subsystem, which lends it (variable_targets.h).
int32_t Instance_GetId(const BkObjectBase* instance);

// The one fact about instances that value conversions need: an instance (a struct whose
// object kind is OBJECT_KIND_INSTANCE) converts to a number as its instance id.
#pragma once

#include <cstdint>

class BkObjectBase;

// The instance id of an instance object. The instance record belongs to the instance
// subsystem, which defines this.
int32_t Instance_GetId(const BkObjectBase* instance);

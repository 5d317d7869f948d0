// Variable access through instances: target numbers (an object index, an instance id,
// all) and what only an instance knows (its id, its object, the rollback lock).
//
// Instances stand above the value core, so the instance layer lends these services when
// it starts (runner/instance/instance_services.cpp). Until it does, no number target finds an
// instance and no object counts as an instance's.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

// How a read through a target number ended: read (whatever the slot read answered),
// failed and to be reported, or failed without a report.
enum class VariableNumberRead { Read, Failed, FailedSilently };

struct VariableTargetServices {
  // Reads through an instance id, an object index or all (other numbers are the value
  // core's). A missing or gone instance id counts as read, leaving `out` alone.
  VariableNumberRead (*readNumber)(int32_t number, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow) = nullptr;
  // Variable_GetOnObjectIndex, Variable_GetByTargetNumber, Variable_SetOnNumber,
  // Variable_SetOnNumberDirect and Instance_FindByIdOrObject (variables.h).
  bool (*getOnObjectIndex)(int32_t objectIndex, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow) = nullptr;
  bool (*getByTargetNumber)(int32_t number, int32_t id, int32_t arrayIndex, BkValue* out, bool createArray, bool grow) = nullptr;
  bool (*setOnNumber)(int32_t number, int32_t id, int32_t arrayIndex, const BkValue& value) = nullptr;
  bool (*setOnNumberDirect)(int32_t number, int32_t id, int32_t arrayIndex, const BkValue& value) = nullptr;
  BkObjectBase* (*findByIdOrObject)(int32_t number) = nullptr;
  // The first instance a target designates as a with-block would (self, other, an
  // object index...), null when none.
  BkObjectBase* (*firstInstance)(BkObjectBase* self, BkObjectBase* other, int32_t target) = nullptr;
  // The instance id of an instance object, and the object index of an instance (-1 for
  // anything else).
  int32_t (*instanceId)(BkObjectBase* instance) = nullptr;
  int32_t (*objectIndexOf)(BkObjectBase* object) = nullptr;
  // The name of an object index as error reports show it.
  const char* (*objectName)(int32_t objectIndex) = nullptr;
  // True when a write must not happen (reported already): a locked rollback instance.
  bool (*refusesWrite)(BkObjectBase* object, int32_t id, const BkValue& value) = nullptr;
};

void VariableTargets_Install(const VariableTargetServices& services);
const VariableTargetServices& VariableTargets();

// Services of the maths group that other builtins use: the function index behind a
// method value (script_execute, room_get_info, timeline_moment_add_script, rollback) and
// the existence test behind handle values (handle_parse, the JSON reader).
#pragma once

#include <cstdint>

#include "runner/value/value.h"

// The function index of a method value: script slot + 100000 for a method over a script,
// else the index of the builtin with the method's native function (the later name of a
// function registered twice), else -1 (also for values that are not methods).
int32_t Method_GetFunctionIndex(const BkValue& method);

// Whether a reference of this type and index names something that exists. Types whose
// tables have no bound (layers, flex panels, unknown types) are always valid.
bool Reference_IsValid(int32_t referenceType, int32_t index);

// What Reference_IsValid needs of the subsystems that own runtime resources. Each is
// installed by its subsystem at start-up; a missing one means the subsystem has made
// none of its resources yet (a count of 0, nothing found).
struct ReferenceTableQueries {
  int32_t (*debugRefCount)() = nullptr;
  int32_t (*particleSystemCount)() = nullptr;
  int32_t (*particleTypeCount)() = nullptr;
  int32_t (*bufferCount)() = nullptr;
  int32_t (*vertexBufferCount)() = nullptr;
  int32_t (*vertexFormatCount)() = nullptr;
  int32_t (*surfaceCount)() = nullptr;
  bool (*timeSourceExists)(int32_t index) = nullptr;
};
ReferenceTableQueries& Reference_TableQueries();

// Builtin groups as tables. Every group of the builtin library is a table of rows and
// is registered by adding its table whole: the order of the rows is the order of the
// call indices, so a table reads as the contract compiled code links against.
#pragma once

#include <cstdint>
#include <span>

#include "runner/value/builtin_table.h"

struct BuiltinRow {
  const char* name;
  BuiltinFunction function;
  int32_t argumentCount;  // -1: any number
  bool pure;
};

using BuiltinTable = std::span<const BuiltinRow>;

// The row of a builtin whose native function is F_<name>, naming it once. A builtin whose
// native function has another name (an alias, an internal "@@...@@" name, a shared stub)
// is written as a plain row: {"name", function, argumentCount, pure}.
#define ZV_BUILTIN(name, argumentCount, pure) BuiltinRow{#name, F_##name, argumentCount, pure}

// Registers the rows in order; each takes the next call index.
void Function_AddTable(BuiltinTable rows);

// Reading the arguments of the tag builtins: the asset (a name, a reference or an index
// with its type) and the tags (one name or an array of names).
#pragma once

#include <cstdint>
#include <vector>

#include "runner/value/value.h"

// Argument `position` as a list of tag names: a string gives one name; an array gives
// its string elements in order (others skipped). False (a null list) for an empty array
// silently, and with a message on the debug console for an array without element
// storage or a value of any other kind. The texts belong to the argument values.
bool Arg_GetTagList(BkValue* args, int position, const char* builtinName, std::vector<const char*>& names);

// The asset a tag builtin names. `typePosition` is where its optional type argument
// sits; `minArgs` its smallest argument count (one more is allowed). False when a
// wrong-count, type-required or type-mismatch error was raised: the builtin then gives
// its default result.
struct TagAsset {
  int32_t index = -1;
  int32_t type = -1;
};
bool TagArgs_ResolveAsset(BkValue* args, int argc, int minArgs, int typePosition, const char* builtinName,
                          TagAsset& asset);

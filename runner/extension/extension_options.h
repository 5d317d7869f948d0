// The option queries of the extension_get_option_* builtins and of the runner interface:
// a package's options, each stored base64-encoded and decoded by its kind.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

constexpr int32_t kExtensionOptionBool = 0;
constexpr int32_t kExtensionOptionNumber = 1;
constexpr int32_t kExtensionOptionString = 2;

// Each leaves `out` undefined when the package index is outside the table or its slot
// is empty. `out` must be fresh or released storage.
void Extension_GetOptionCount(int32_t package, BkValue& out);
// A new array of the option names, in option order.
void Extension_GetOptionNames(int32_t package, BkValue& out);
// A new plain struct with one member per option, holding its decoded value.
void Extension_GetOptions(int32_t package, BkValue& out);
// The decoded value of the named option; undefined when there is none.
void Extension_GetOptionValue(int32_t package, const char* name, BkValue& out);
// The package's version text (undefined outside the table).
void Extension_GetVersion(int32_t package, BkValue& out);

// How compiled game code calls an extension function.
//
//   static zvk::ExtensionLink ext_add{"ext_add"};
//   Value sum = zvk::CallExtension(ext_add, self, other, 2.0, 3.0);
//
// An extension function is reached by its index (500000 + its function id), like a
// builtin by its index. Its name can only be resolved once the game data's extension
// chunk has been read and the libraries bound, which is after the builtin and script
// links resolve, so extension links are records of their own, resolved by
// Extension_LoadLibraries. A call through a link that did not resolve (the game has no
// such extension function) is reported and gives undefined.
#pragma once

#include <cstdint>

#include "runner/script/compiled.h"

namespace zvk {

struct ExtensionLink {
  const char* name;
  int32_t index = -1;  // 500000 + function id; -1 unresolved
  ExtensionLink* next;
  explicit ExtensionLink(const char* functionName);
};

// Resolves every extension link against the loaded extension tables.
void ExtensionLinks_Resolve();

// Calls the function of an extension link with a bitwise copy of the arguments.
Value CallExtensionIndex(const ExtensionLink& link, BkObjectBase* self, BkObjectBase* other, int argc, BkValue** args);

template <typename... A>
Value CallExtension(const ExtensionLink& link, Self self, Other other, const A&... arguments) {
  Value parts[sizeof...(A) > 0 ? sizeof...(A) : 1] = {Value(arguments)...};
  BkValue* pointers[sizeof...(A) > 0 ? sizeof...(A) : 1];
  for (size_t i = 0; i < sizeof...(A); ++i) pointers[i] = &parts[i];
  return CallExtensionIndex(link, self, other, static_cast<int>(sizeof...(A)), pointers);
}

}  // namespace zvk

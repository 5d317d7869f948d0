// Native extension libraries: loading them with dlopen from the game's folder, binding
// their functions with dlsym, and the records the call thunks read.
//
// A library name comes from the game data file, so it is never trusted to name a place:
// an absolute name or one with a ".." component is refused, and the library is looked
// for only inside the game's folder. Libraries stay loaded for the process, and a
// function bound once (same path and symbol) reuses its record, so a second game run in
// the same process gets the same call indices.
#pragma once

#include <cstdint>
#include <string>

#include "runner/value/value.h"

constexpr size_t kExtensionPathCapacity = 1024;

// How a bound symbol is called.
enum class NativeForm : int32_t {
  Plain,    // numbers as double, strings as const char*, returns double or const char*
  Builtin,  // void f(BkValue& result, CObjInstance* self, CObjInstance* other, int argc, BkValue* args)
};

struct NativeFunctionRecord {
  void* address = nullptr;
  NativeForm form = NativeForm::Plain;
  std::string path;
  std::string symbol;
  bool kindFlag = true;  // the function kind is not 12; kept for the call paths that read it
  int32_t argumentCount = 0;
  bool argumentIsString[17] = {};  // argument i is a string; 17 flags as the binder builds them
  bool returnsString = false;
};

// Whether a library name from the data file stays inside the game's folder: not empty,
// not absolute (no leading separator, no drive letter) and no ".." component.
bool ExtensionLibrary_NameIsContained(const char* fileName);
// Resolves and loads a library; null, with the failure on the debug console, when the
// name is refused, the path is too long or the system cannot load it. `resolvedPath`
// receives the path tried.
void* ExtensionLibrary_Load(const char* folder, const char* fileName, std::string& resolvedPath);
// A library's exported symbol; null when absent.
void* ExtensionLibrary_Symbol(void* library, const char* symbol);

// Binds a function of a loaded library: the plain symbol, then its stdcall-decorated
// form, then the builtin form (the C++ function taking the builtin arguments). Returns
// its call index, or -1 (reported on the debug console) when it is missing or its
// arguments cannot be passed.
int32_t DLL_RFunction(void* library, const char* path, const char* symbol, bool kindFlag, int32_t argumentCount,
                      const bool* argumentIsString, bool returnsString);
// The bound record of a call index; null when there is none.
const NativeFunctionRecord* DLL_GetRecord(int32_t callIndex);
// The linker name of `void name(BkValue&, CObjInstance*, CObjInstance*, int, BkValue*)`,
// the builtin form a library exports from C++.
std::string ExtensionLibrary_BuiltinFormSymbol(const char* name);

// Calls native function `callIndex` of a loaded library with the script arguments
// (the value core reaches it as External_CallFunction).
void External_CallNative(BkObjectBase* self, BkObjectBase* other, int32_t callIndex, int argc, BkValue* args, BkValue* result);

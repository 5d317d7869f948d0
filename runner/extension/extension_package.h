// Extension packages: what the "EXTN" chunk of the game data file describes, and the
// call tables that map an extension function's id to the native function bound for it.
//
// A package holds files (native libraries or script files) with their functions, and
// options set in the game's project. Texts are borrowed from the loaded game data file,
// so the tables live only as long as the file does: Extension_FreeAll lets them go
// before the file is released. Libraries, once loaded, stay loaded for the process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/data/game_data_view.h"

constexpr int32_t kExtensionMaxArguments = 16;
constexpr int32_t kExtensionTypeString = 1;  // argument and return types: 1 string, others numbers
// The type an argument beyond the kept ones reads as.
constexpr int32_t kExtensionTypeBeyondKept = 2;
// Call kinds of the call table.
constexpr int32_t kExtensionCallUnbound = -1;
constexpr int32_t kExtensionCallNative = 0;
constexpr int32_t kExtensionCallFileKind5 = 5;
// Packages with this id text are read (their options answer queries) but never loaded.
constexpr const char* kExtensionBuiltInIdText = "BrennikGames";

struct CExtensionPackage;

struct CExtensionFunction {
  const char* name = "";
  const char* externalName = "";  // the symbol in the library
  int32_t kind = 0;
  int32_t id = -1;                // unique over all packages; indexes the call tables
  int32_t argumentCount = 0;
  int32_t argumentTypes[kExtensionMaxArguments] = {};
  int32_t returnType = 0;
  CExtensionPackage* package = nullptr;

  int32_t ArgumentType(int32_t index) const {
    return index >= 0 && index < kExtensionMaxArguments ? argumentTypes[index] : kExtensionTypeBeyondKept;
  }
};

struct CExtensionFile {
  const char* fileName = "";
  int32_t kind = 0;
  const char* initName = "";
  const char* finalName = "";
  std::vector<CExtensionFunction> functions;
};

struct CExtensionOption {
  const char* name = "";
  const char* value = "";  // base64 of the value's text
  int32_t kind = 0;        // 0 bool, 1 number, 2 string
};

struct CExtensionPackage {
  const char* idText = "";
  const char* name = "";
  const char* version = "";
  const char* extra = "";  // stored, never read
  std::vector<CExtensionFile> files;
  std::vector<CExtensionOption> options;

  // The function of that name in any file of the package; null when none.
  const CExtensionFunction* FindFunction(const char* functionName) const;
  bool IsBuiltIn() const;
};

// The package table: one slot per package of the chunk; a slot is null when the chunk
// left it absent.
std::vector<std::unique_ptr<CExtensionPackage>>& Extension_Packages();

// Fills the package table from the "EXTN" chunk. Every offset and count is checked
// against the file; a corrupt chunk is reported through GameData_Fail, leaves the table
// empty and answers false.
bool Extension_LoadChunk(const GameDataChunk& chunk);
// Loads the packages' native libraries, fills the call tables and hands each library
// the runner interface record. The libraries are found in `folder` (the game's folder).
void Extension_LoadLibraries(const char* folder);
// The game's folder: where the game data file is (the executable's folder when the game
// came from memory without a file name).
std::string Extension_GameFolder();
// The first pass's handling of "EXTN": the chunk, then the libraries of the game's folder.
bool Extension_LoadChunkAndLibraries(const GameDataChunk& chunk);
// Runs every file's initialisation function in order; false after the first failure.
bool Extension_Initialize();
// Runs every file's finalisation function; false when one cannot be found.
bool Extension_Finalize();
// Empties the package and call tables (the game data file is going away).
void Extension_FreeAll();

// Package index of that name, -1 when none.
int32_t Extension_FindByName(const char* name);
// The function of that id in the tables, null when none.
const CExtensionFunction* Extension_FunctionById(int32_t id);
// The largest function id of the loaded packages (call tables hold this + 1 entries).
int32_t Extension_MaxId();
// Call table entries of a function id; unbound (-1) outside the tables.
int32_t Extension_CallIndexOf(int32_t id);
int32_t Extension_CallKindOf(int32_t id);

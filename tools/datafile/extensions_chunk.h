// Writes the "EXTN" chunk of a game data file: extension packages with their files,
// functions and options.
//
// Layout (32-bit words; offsets are file offsets, 0 = absent):
//   chunk:    package count, package record offsets
//   package:  id text, name, version, further text, file list offset, option list offset
//   list:     count, record offsets
//   file:     file name, finalisation name, initialisation name, kind, function count,
//             function record offsets
//   function: name, id, kind, return type (1 string), external name, argument count,
//             argument types (1 string, 2 number)
//   option:   name, base64 of the value's text, kind (0 bool, 1 number, 2 string)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datafile/writer.h"

namespace datafile {

constexpr int32_t kExtensionString = 1;
constexpr int32_t kExtensionNumber = 2;

struct ExtensionFunctionDescription {
  std::string name;          // what game code calls
  int32_t id = 0;            // unique over all packages
  int32_t kind = 1;
  int32_t returnType = kExtensionNumber;
  std::string externalName;  // the symbol in the library; empty = the name
  std::vector<int32_t> argumentTypes;
};

struct ExtensionFileDescription {
  std::string fileName;  // relative to the game's folder
  std::string initFunction;
  std::string finalFunction;
  int32_t kind = 1;
  std::vector<ExtensionFunctionDescription> functions;
};

struct ExtensionOptionDescription {
  std::string name;
  std::string value;  // the plain text; written base64-encoded
  int32_t kind = 2;
};

struct ExtensionDescription {
  std::string idText;
  std::string name;
  std::string version = "1.0.0";
  std::string furtherText;
  std::vector<ExtensionFileDescription> files;
  std::vector<ExtensionOptionDescription> options;
};

// Appends the "EXTN" chunk (nothing when there are no packages).
void WriteExtensionsChunk(Writer& writer, const std::vector<ExtensionDescription>& extensions);

// Base64 (standard alphabet, '=' padding) of a text.
std::string Base64Encode(const std::string& text);

}  // namespace datafile

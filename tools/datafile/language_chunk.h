// Writes the language table chunk ("LANG") of a game data file.
//
// Layout (little-endian 32-bit values; a text is a file offset, 0 = none): a version
// word (1, not read by the runner), L, E, E key texts, then per language its two names
// and its E texts in key order.
#pragma once

#include <string>
#include <vector>

#include "tools/datafile/writer.h"

namespace datafile {

struct LanguageDescription {
  std::string names[2];            // e.g. the language code and its own name
  std::vector<std::string> texts;  // one per key, in key order; missing ones are written as none
};

struct LanguageTableDescription {
  std::vector<std::string> keys;
  std::vector<LanguageDescription> languages;
};

void WriteLanguageChunk(Writer& writer, const LanguageTableDescription& table);

}  // namespace datafile

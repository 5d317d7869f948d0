#include "tools/datafile/language_chunk.h"

namespace datafile {

void WriteLanguageChunk(Writer& w, const LanguageTableDescription& table) {
  w.BeginChunk("LANG");
  w.U32(1);
  w.U32(static_cast<uint32_t>(table.languages.size()));
  w.U32(static_cast<uint32_t>(table.keys.size()));
  for (const std::string& key : table.keys) w.String(key);
  for (const LanguageDescription& language : table.languages) {
    w.String(language.names[0]);
    w.String(language.names[1]);
    for (size_t e = 0; e < table.keys.size(); ++e) {
      if (e < language.texts.size())
        w.String(language.texts[e]);
      else
        w.NoString();
    }
  }
  w.EndChunk();
}

}  // namespace datafile

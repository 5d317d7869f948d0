#include "tools/datafile/extensions_chunk.h"

namespace datafile {

namespace {

// A count followed by that many reserved offset slots; returns the first slot.
uint32_t OffsetList(Writer& writer, size_t count) {
  writer.U32(static_cast<uint32_t>(count));
  uint32_t first = writer.Here();
  for (size_t i = 0; i < count; ++i) writer.Reserve32();
  return first;
}

void WriteFunction(Writer& writer, const ExtensionFunctionDescription& function) {
  writer.String(function.name);
  writer.I32(function.id);
  writer.I32(function.kind);
  writer.I32(function.returnType);
  writer.String(function.externalName.empty() ? function.name : function.externalName);
  writer.I32(static_cast<int32_t>(function.argumentTypes.size()));
  for (int32_t type : function.argumentTypes) writer.I32(type);
}

void WriteFile(Writer& writer, const ExtensionFileDescription& file) {
  writer.String(file.fileName);
  writer.String(file.finalFunction);
  writer.String(file.initFunction);
  writer.I32(file.kind);
  writer.U32(static_cast<uint32_t>(file.functions.size()));
  const uint32_t slots = writer.Here();
  for (size_t i = 0; i < file.functions.size(); ++i) writer.Reserve32();
  for (size_t i = 0; i < file.functions.size(); ++i) {
    writer.PatchHere(slots + 4 * static_cast<uint32_t>(i));
    WriteFunction(writer, file.functions[i]);
  }
}

void WritePackage(Writer& writer, const ExtensionDescription& package) {
  writer.String(package.idText);
  writer.String(package.name);
  writer.String(package.version);
  writer.String(package.furtherText);
  const uint32_t fileList = writer.Reserve32();
  const uint32_t optionList = writer.Reserve32();

  writer.PatchHere(fileList);
  uint32_t slots = OffsetList(writer, package.files.size());
  for (size_t i = 0; i < package.files.size(); ++i) {
    writer.PatchHere(slots + 4 * static_cast<uint32_t>(i));
    WriteFile(writer, package.files[i]);
  }

  writer.PatchHere(optionList);
  slots = OffsetList(writer, package.options.size());
  for (size_t i = 0; i < package.options.size(); ++i) {
    writer.PatchHere(slots + 4 * static_cast<uint32_t>(i));
    writer.String(package.options[i].name);
    writer.String(Base64Encode(package.options[i].value));
    writer.I32(package.options[i].kind);
  }
}

}  // namespace

std::string Base64Encode(const std::string& text) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < text.size(); i += 3) {
    const uint32_t b0 = static_cast<uint8_t>(text[i]);
    const uint32_t b1 = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0;
    const uint32_t b2 = i + 2 < text.size() ? static_cast<uint8_t>(text[i + 2]) : 0;
    const uint32_t group = (b0 << 16) | (b1 << 8) | b2;
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += i + 1 < text.size() ? kAlphabet[(group >> 6) & 63] : '=';
    out += i + 2 < text.size() ? kAlphabet[group & 63] : '=';
  }
  return out;
}

void WriteExtensionsChunk(Writer& writer, const std::vector<ExtensionDescription>& extensions) {
  if (extensions.empty()) return;
  writer.BeginChunk("EXTN");
  const uint32_t slots = OffsetList(writer, extensions.size());
  for (size_t i = 0; i < extensions.size(); ++i) {
    writer.PatchHere(slots + 4 * static_cast<uint32_t>(i));
    WritePackage(writer, extensions[i]);
  }
  writer.EndChunk();
}

}  // namespace datafile

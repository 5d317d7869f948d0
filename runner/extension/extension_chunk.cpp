// Extension_LoadChunk: the "EXTN" chunk into the package table.
//
// Layout (little-endian 32-bit words; offsets are file offsets, 0 = absent; texts are
// offsets of zero-terminated UTF-8):
//   chunk:    package count n, n offsets of package records
//   package:  id text, name, version, further text, file list offset, option list offset
//   list:     count, that many record offsets (absent ones skipped)
//   file:     file name, finalisation name, initialisation name, kind, function count m,
//             m function record offsets
//   function: name, id, kind, return type, external name, argument count k, k types
//   option:   name, value (base64), kind
// Every offset and count comes from the file, so each is checked before it is used.
#include <cinttypes>
#include <cstring>

#include "runner/data/game_data_error.h"
#include "runner/extension/extension_package.h"

namespace {

class ChunkReader {
 public:
  explicit ChunkReader(const GameDataView& file) : file_(file) {}

  bool Word(uint64_t at, uint32_t* out, const char* what) {
    if (file_.ReadU32(at, out)) return true;
    return Fail(what, at);
  }
  bool Int(uint64_t at, int32_t* out, const char* what) {
    if (file_.ReadI32(at, out)) return true;
    return Fail(what, at);
  }
  // The text a word at `at` points to; "" when the word is 0.
  bool Text(uint64_t at, const char** out, const char* what) {
    uint32_t offset = 0;
    if (!Word(at, &offset, what)) return false;
    if (offset == 0) {
      *out = "";
      return true;
    }
    *out = file_.StringAt(offset);
    return *out != nullptr || Fail(what, offset);
  }
  // A list at the offset stored in the word at `at`: its count, checked to fit the file.
  bool List(uint64_t at, uint64_t* entries, uint32_t* count, const char* what) {
    uint32_t offset = 0;
    if (!Word(at, &offset, what)) return false;
    if (offset == 0) {
      GameData_Fail("Error on load\nExtension %s list is missing\n", what);
      return false;
    }
    if (!Word(offset, count, what)) return false;
    *entries = uint64_t(offset) + 4;
    if (!file_.Contains(*entries, uint64_t(*count) * 4)) {
      GameData_Fail("Error on load\nExtension %s list of %" PRIu32 " entries runs past the end of the file\n", what, *count);
      return false;
    }
    return true;
  }

 private:
  bool Fail(const char* what, uint64_t at) {
    GameData_Fail("Error on load\nExtension %s at %" PRIu64 " lies outside the file\n", what, at);
    return false;
  }
  const GameDataView& file_;
};

bool ReadFunction(ChunkReader& in, uint32_t at, CExtensionFunction& out) {
  int32_t count = 0;
  if (!in.Text(at, &out.name, "function name") || !in.Int(at + 4, &out.id, "function id") ||
      !in.Int(at + 8, &out.kind, "function kind") || !in.Int(at + 12, &out.returnType, "function return type") ||
      !in.Text(at + 16, &out.externalName, "function external name") || !in.Int(at + 20, &count, "argument count"))
    return false;
  if (out.id < 0) {
    GameData_Fail("Error on load\nExtension function %s has the negative id %d\n", out.name, out.id);
    return false;
  }
  if (count < 0) {
    GameData_Fail("Error on load\nExtension function %s has the negative argument count %d\n", out.name, count);
    return false;
  }
  out.argumentCount = count;
  // Every type must lie in the file, though only the first 16 are kept.
  for (int32_t i = 0; i < count; ++i) {
    int32_t type = 0;
    if (!in.Int(at + 24 + 4ull * uint32_t(i), &type, "argument type")) return false;
    if (i < kExtensionMaxArguments) out.argumentTypes[i] = type;
  }
  return true;
}

bool ReadFile(ChunkReader& in, uint32_t at, CExtensionFile& out) {
  uint32_t count = 0;
  if (!in.Text(at, &out.fileName, "file name") || !in.Text(at + 4, &out.finalName, "finalisation name") ||
      !in.Text(at + 8, &out.initName, "initialisation name") || !in.Int(at + 12, &out.kind, "file kind") ||
      !in.Word(at + 16, &count, "function count"))
    return false;
  // Each function needs an offset word after the count: a count the file cannot hold is corrupt.
  uint32_t last = 0;
  if (count > 0 && !in.Word(at + 20 + 4ull * (count - 1), &last, "function list")) return false;
  out.functions.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t record = 0;
    if (!in.Word(at + 20 + 4ull * i, &record, "function list")) return false;
    if (record == 0) {
      GameData_Fail("Error on load\nExtension file %s has an absent function record\n", out.fileName);
      return false;
    }
    if (!ReadFunction(in, record, out.functions[i])) return false;
  }
  return true;
}

bool ReadPackage(ChunkReader& in, uint32_t at, CExtensionPackage& out) {
  if (!in.Text(at, &out.idText, "package id") || !in.Text(at + 4, &out.name, "package name") ||
      !in.Text(at + 8, &out.version, "package version") || !in.Text(at + 12, &out.extra, "package text"))
    return false;
  uint64_t entries = 0;
  uint32_t count = 0;
  if (!in.List(at + 16, &entries, &count, "file")) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t record = 0;
    in.Word(entries + 4ull * i, &record, "file list");
    if (record == 0) continue;
    CExtensionFile& file = out.files.emplace_back();
    if (!ReadFile(in, record, file)) return false;
  }
  if (!in.List(at + 20, &entries, &count, "option")) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t record = 0;
    in.Word(entries + 4ull * i, &record, "option list");
    if (record == 0) continue;
    CExtensionOption& option = out.options.emplace_back();
    if (!in.Text(record, &option.name, "option name") || !in.Text(record + 4, &option.value, "option value") ||
        !in.Int(record + 8, &option.kind, "option kind"))
      return false;
  }
  return true;
}

}  // namespace

bool Extension_LoadChunk(const GameDataView& file, uint32_t chunkOffset, uint32_t chunkLength) {
  Extension_FreeAll();
  auto& packages = Extension_Packages();
  ChunkReader in(file);
  uint32_t count = 0;
  if (chunkLength < 4) {
    GameData_Fail("Error on load\nChunk EXTN is too short (%u bytes)\n", chunkLength);
    return false;
  }
  if (!in.Word(chunkOffset, &count, "package count")) return false;
  if (count > (chunkLength - 4) / 4) {
    GameData_Fail("Error on load\nChunk EXTN holds a list longer than the chunk\n");
    return false;
  }
  packages.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t record = 0;
    in.Word(chunkOffset + 4 + 4ull * i, &record, "package list");
    if (record == 0) continue;
    packages[i] = std::make_unique<CExtensionPackage>();
    if (!ReadPackage(in, record, *packages[i])) {
      Extension_FreeAll();
      return false;
    }
  }
  return true;
}

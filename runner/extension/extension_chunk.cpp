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
// Every offset and count comes from the file, so each is checked (by the record reader)
// before it is used.
#include "runner/data/game_data_reader.h"
#include "runner/extension/extension_package.h"

namespace {

constexpr uint32_t kPackageRecordBytes = 24;   // four texts, the file and option list offsets
constexpr uint32_t kFileRecordBytes = 20;      // three texts, kind, function count
constexpr uint32_t kFunctionRecordBytes = 24;  // name, id, kind, return type, external name, argument count
constexpr uint32_t kOptionRecordBytes = 12;    // name, value, kind

bool ReadFunction(GameDataReader& in, uint32_t at, CExtensionFunction& out) {
  const GameDataRecord record = in.Record(at, kFunctionRecordBytes, "function record");
  out.name = record.Text(0, "");
  out.id = record.I32(4);
  out.kind = record.I32(8);
  out.returnType = record.I32(12);
  out.externalName = record.Text(16, "");
  // Every type must lie in the file, though only the first 16 are kept.
  const GameDataList types = in.Items(uint64_t{at} + kFunctionRecordBytes, record.U32(20), 4, "argument type");
  if (!in.Ok()) return false;
  if (out.id < 0) return in.Fail("function %s has the negative id %d", out.name, out.id);
  // The call tables hold an entry for every id up to the largest: an id beyond any the
  // file could number (one per word of it) is corrupt and would size them in gigabytes.
  if (static_cast<uint64_t>(out.id) > in.File().size / 4)
    return in.Fail("function %s has the id %d, more than the file can number", out.name, out.id);
  out.argumentCount = static_cast<int32_t>(types.Count());
  for (uint32_t i = 0; i < types.Count() && i < static_cast<uint32_t>(kExtensionMaxArguments); ++i)
    out.argumentTypes[i] = static_cast<int32_t>(types.Word(i));
  return true;
}

bool ReadFile(GameDataReader& in, uint32_t at, CExtensionFile& out) {
  const GameDataRecord record = in.Record(at, kFileRecordBytes, "file record");
  out.fileName = record.Text(0, "");
  out.finalName = record.Text(4, "");
  out.initName = record.Text(8, "");
  out.kind = record.I32(12);
  const GameDataList functions = in.Items(uint64_t{at} + kFileRecordBytes, record.U32(16), 4, "function");
  if (!in.Ok()) return false;
  out.functions.resize(functions.Count());
  for (uint32_t i = 0; i < functions.Count(); ++i) {
    const uint32_t function = functions.Word(i);
    if (function == 0) return in.Fail("file %s has an absent function record", out.fileName);
    if (!ReadFunction(in, function, out.functions[i])) return false;
  }
  return true;
}

// A list offset of 0 is a package without that list, which the format does not allow.
GameDataList RequiredList(GameDataReader& in, uint32_t offset, const char* what) {
  if (offset == 0) {
    in.Fail("the package has no %s list", what);
    return GameDataList{};
  }
  return in.List(offset, 4, what);
}

bool ReadPackage(GameDataReader& in, uint32_t at, CExtensionPackage& out) {
  const GameDataRecord record = in.Record(at, kPackageRecordBytes, "package record");
  out.idText = record.Text(0, "");
  out.name = record.Text(4, "");
  out.version = record.Text(8, "");
  out.extra = record.Text(12, "");
  const GameDataList files = RequiredList(in, record.U32(16), "file");
  for (uint32_t i = 0; i < files.Count() && in.Ok(); ++i) {
    if (files.Word(i) == 0) continue;
    if (!ReadFile(in, files.Word(i), out.files.emplace_back())) return false;
  }
  const GameDataList options = RequiredList(in, record.U32(20), "option");
  for (uint32_t i = 0; i < options.Count() && in.Ok(); ++i) {
    if (options.Word(i) == 0) continue;
    const GameDataRecord option = in.Record(options.Word(i), kOptionRecordBytes, "option record");
    CExtensionOption& kept = out.options.emplace_back();
    kept.name = option.Text(0, "");
    kept.value = option.Text(4, "");
    kept.kind = option.I32(8);
  }
  return in.Ok();
}

}  // namespace

bool Extension_LoadChunk(const GameDataChunk& chunk) {
  Extension_FreeAll();
  auto& packages = Extension_Packages();
  GameDataReader in(chunk, "EXTN");
  const GameDataList records = in.ChunkList("package");
  packages.resize(records.Count());
  for (uint32_t i = 0; i < records.Count() && in.Ok(); ++i) {
    if (records.Word(i) == 0) continue;
    in.SetRecord("package", i);
    packages[i] = std::make_unique<CExtensionPackage>();
    if (!ReadPackage(in, records.Word(i), *packages[i])) break;
  }
  if (in.Ok()) return true;
  Extension_FreeAll();
  return false;
}

// Loading the "SHDR" chunk (see shader_chunk.h).
#include "runner/draw/shader_chunk.h"

#include <memory>
#include <string>

#include "runner/base/console.h"
#include "runner/data/game_data_reader.h"
#include "runner/draw/shader_build.h"
#include "runner/draw/shader_table.h"
#include "runner/render/shader_reflection.h"

namespace {

constexpr uint32_t kEntrySize = 24;

// A stage entry: `size` bytes at `offset` inside the file; a blob is parsed once here so
// a malformed one fails the load rather than the first draw.
bool ReadEntry(GameDataReader& in, uint32_t offset, uint32_t size, bool blob, const char* stage, ShaderEntry& out) {
  if (offset == 0) return true;
  const GameDataRecord bytes = in.Record(offset, size, stage);
  if (!in.Ok()) return false;
  out.bytes = in.File().base + bytes.Offset();
  out.size = size;
  if (!blob) return true;
  ShaderReflection reflection;
  std::string error;
  if (!ShaderReflection_Parse(out.bytes, size, reflection, error)) return in.Fail("%s: %s", stage, error.c_str());
  return true;
}

}  // namespace

bool Shader_LoadChunk(const GameDataChunk& chunk) {
  Shaders_FreeAll();
  GameDataReader in(chunk, "SHDR");
  const GameDataList entries = in.ChunkList("shader");
  std::vector<std::unique_ptr<ShaderRecord>> records;
  for (uint32_t i = 0; i < entries.Count() && in.Ok(); ++i) {
    if (entries.Word(i) == 0) {
      records.emplace_back();
      continue;
    }
    in.SetRecord("shader", i);
    const GameDataRecord r = in.Record(entries.Word(i), kEntrySize, "shader entry");
    auto record = std::make_unique<ShaderRecord>();
    record->name = r.Text(0, "");
    record->languageKind = r.I32(4);
    const uint32_t vertexOffset = r.U32(8), vertexSize = r.U32(12), pixelOffset = r.U32(16), pixelSize = r.U32(20);
    const bool both = vertexOffset != 0 && pixelOffset != 0;
    if (!ReadEntry(in, vertexOffset, vertexSize, both, "vertex blob", record->vertex) ||
        !ReadEntry(in, pixelOffset, pixelSize, both, "pixel blob", record->pixel))
      break;
    records.push_back(std::move(record));
  }
  if (!in.Ok()) return false;
  for (std::unique_ptr<ShaderRecord>& record : records) {
    ShaderRecord* shader = record.get();
    Shader_AddRecord(std::move(record));
    if (!shader || Shader_BuildAndBindBuiltins(shader) || shader->hasError) continue;
    DebugConsole_Printf("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                        shader->name.c_str());
    shader->hasError = true;
    shader->errorText = "Invalid shader";
  }
  return true;
}

// The shader table.
#include "runner/draw/shader_table.h"

#include "runner/draw/font_sdf.h"
#include "runner/draw/shader_current.h"
#include "runner/render/shader_program.h"
#include "runner/value/asset_names.h"

AssetSlotTable<ShaderRecord>& Shader_Table() {
  static auto* table = new AssetSlotTable<ShaderRecord>;
  return *table;
}

int32_t Shader_FindByName(const char* name) { return Shader_Table().FindByName(name); }
bool Shader_Exists(int32_t index) { return Shader_Table().Exists(index); }
const char* Shader_GetName(int32_t index) { return Shader_Table().NameOf(index); }
ShaderRecord* Shader_GetByIndex(int32_t index) { return Shader_Table().Get(index); }
void Shader_ListIds(std::vector<int32_t>& out) { Shader_Table().ListIds(out); }

int32_t Shader_Add(const char* name) {
  auto record = std::make_unique<ShaderRecord>();
  record->name = name ? name : "";
  return Shader_Table().Add(std::move(record));
}

int32_t Shader_AddRecord(std::unique_ptr<ShaderRecord> record) { return Shader_Table().Add(std::move(record)); }

void Shaders_FreeAll() {
  Shader_ForgetCurrent();
  Shader_Table().Clear();
  ShaderProgram_FreeAll();
  // The SDF shaders were records of this table.
  FontSdf_LoadShaders();
}

namespace {

// References to shaders print the shader's name.
[[maybe_unused]] const bool g_AssetNamesRegistered =
    AssetNames_Register(ASSET_TYPE_SHADER, [](int32_t index) -> const char* { return Shader_Exists(index) ? Shader_GetName(index) : nullptr; });

}  // namespace

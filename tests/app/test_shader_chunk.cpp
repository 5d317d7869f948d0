// The shader chunk of the game data file: shaders load into the table by index and name,
// and a corrupt chunk fails the load with a message naming the chunk, the shader and the
// part that lies outside, leaving no shaders behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_data_world.h"
#include "runner/draw/shader_build.h"
#include "runner/draw/shader_table.h"
#include "runner/render/shader_program.h"
#include "tools/datafile/game_description.h"

namespace {

class ShaderChunk : public GameDataWorld {
 protected:
  static std::vector<uint8_t> Game() {
    datafile::GameDescription game;
    datafile::ShaderDescription shader;
    shader.name = "shTint";
    shader.vertexSource =
        "#version 330 core\nuniform mat4 zv_Matrices[5];\nin vec3 in_Position;\n"
        "void main() { gl_Position = ZV_ToDevice(vec4(in_Position, 1.0) * zv_Matrices[4]); }\n";
    shader.fragmentSource =
        "#version 330 core\nuniform vec4 u_Tint;\nout vec4 o;\nvoid main() { o = u_Tint; }\n";
    game.shaders.push_back(shader);
    datafile::ShaderDescription deleted;
    deleted.emptySlot = true;
    game.shaders.push_back(deleted);
    datafile::ShaderDescription refused;
    refused.name = "shRefused";
    refused.vertexSource = "#version 330 core\nuniform mat3x2 u_Odd;\nvoid main() {}\n";
    refused.fragmentSource = "#version 330 core\nvoid main() {}\n";
    game.shaders.push_back(refused);
    return datafile::BuildGameData(game);
  }
  // File offset of the first shader's entry record.
  static uint32_t FirstEntry(const std::vector<uint8_t>& bytes) { return Word(bytes, ChunkBody(bytes, "SHDR") + 4); }
};

TEST_F(ShaderChunk, ShadersLoadByIndexAndNameWithAnEmptySlotKept) {
  ASSERT_TRUE(Load(Game())) << FirstError();
  EXPECT_EQ(Shader_FindByName("shTint"), 0);
  EXPECT_FALSE(Shader_Exists(1)) << "a deleted asset leaves its slot empty";
  EXPECT_EQ(Shader_FindByName("shRefused"), 2);
  ShaderRecord* tint = Shader_GetByIndex(0);
  ASSERT_GE(tint->program, 0) << "kept without device objects until a device exists";
  EXPECT_GE(Shader_GetUniformIndex(tint, "u_Tint"), 0);
  EXPECT_EQ(tint->handles.matrices, Shader_GetUniformIndex(tint, "zv_Matrices"));
}

TEST_F(ShaderChunk, AShaderTheBuilderCouldNotDescribeCarriesTheReasonAsItsBuildError) {
  ASSERT_TRUE(Load(Game())) << FirstError();
  const ShaderRecord* refused = Shader_GetByIndex(2);
  EXPECT_EQ(refused->program, -1);
  EXPECT_EQ(refused->errorStage, 0);
  EXPECT_NE(refused->errorText.find("u_Odd"), std::string::npos) << refused->errorText;
}

TEST_F(ShaderChunk, ACorruptChunkFailsTheLoadWithAClearMessage) {
  struct Case {
    const char* what;
    void (*corrupt)(std::vector<uint8_t>&);
    const char* message;
  };
  const Case cases[] = {
      {"entry count past the chunk", [](std::vector<uint8_t>& b) { SetWord(b, ChunkBody(b, "SHDR"), 0x10000000); },
       "SHDR"},
      {"entry offset past the file",
       [](std::vector<uint8_t>& b) { SetWord(b, ChunkBody(b, "SHDR") + 4, static_cast<uint32_t>(b.size()) + 16); },
       "shader entry"},
      {"vertex blob runs past the file",
       [](std::vector<uint8_t>& b) { SetWord(b, FirstEntry(b) + 12, static_cast<uint32_t>(b.size())); }, "vertex blob"},
      {"pixel blob offset past the file", [](std::vector<uint8_t>& b) { SetWord(b, FirstEntry(b) + 16, 0xFFFFFFF0); },
       "pixel blob"},
      {"uniform table outside the vertex blob",
       [](std::vector<uint8_t>& b) {
         const uint32_t blob = Word(b, FirstEntry(b) + 8);
         SetWord(b, blob + 8, 1000000);  // the uniform count
       },
       "vertex blob: uniform table"},
      {"vertex blob shorter than its header", [](std::vector<uint8_t>& b) { SetWord(b, FirstEntry(b) + 12, 20); },
       "shorter than its header"},
      {"shader name outside the file",
       [](std::vector<uint8_t>& b) { SetWord(b, FirstEntry(b), static_cast<uint32_t>(b.size()) + 4); }, "SHDR"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Game();
    c.corrupt(bytes);
    GameData_ClearErrors();
    EXPECT_FALSE(Load(bytes)) << c.what;
    const std::string error = FirstError();
    EXPECT_NE(error.find("SHDR"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(Shader_Table().LiveCount(), 0) << c.what << ": no shader of a corrupt chunk stays";
    GameData_FreeAll();
  }
}

}  // namespace

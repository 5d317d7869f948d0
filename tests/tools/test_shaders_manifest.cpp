// Shaders in a manifest: their GLSL files are read from beside the manifest into the
// game data file, and entries of the wrong form are refused with a reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tools/datafile/manifest.h"
#include "tools/datafile/shaders_manifest.h"

namespace {

class ShaderManifest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zv_shaders_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + directory_ + "'").c_str()); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(directory_ + "/" + name) << text; }

  std::string directory_;
};

TEST_F(ShaderManifest, ReadsEachShadersSourcesFromBesideTheManifest) {
  Write("tint.vsh", "#version 330 core\nvoid main() {}\n");
  Write("tint.fsh", "#version 330 core\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n");
  const char* manifest = R"({ "name": "g", "shaders": [
      { "name": "shTint", "vertex": "tint.vsh", "fragment": "tint.fsh" },
      { "name": "shBroken", "buildError": "no compiler for this target", "stage": "fragment" } ] })";
  datafile::GameDescription game;
  std::string error;
  ASSERT_TRUE(datafile::ParseGameManifest(manifest, game, error)) << error;
  ASSERT_TRUE(datafile::LoadShaderSources(game, directory_, error)) << error;
  ASSERT_EQ(game.shaders.size(), 2u);
  EXPECT_EQ(game.shaders[0].vertexSource, "#version 330 core\nvoid main() {}\n");
  EXPECT_NE(game.shaders[0].fragmentSource.find("vec4(1.0)"), std::string::npos);
  EXPECT_EQ(game.shaders[1].buildError, "no compiler for this target");
  EXPECT_EQ(game.shaders[1].buildErrorStage, 1);
}

TEST_F(ShaderManifest, AMissingSourceFileIsNamed) {
  datafile::GameDescription game;
  std::string error;
  ASSERT_TRUE(datafile::ParseGameManifest(
      R"({ "name": "g", "shaders": [ { "name": "shX", "vertex": "none.vsh", "fragment": "none.fsh" } ] })", game, error));
  EXPECT_FALSE(datafile::LoadShaderSources(game, directory_, error));
  EXPECT_NE(error.find("none.vsh"), std::string::npos) << error;
}

TEST(ShaderManifestForm, EntriesOfTheWrongFormAreRefused) {
  const char* cases[] = {
      R"({ "name": "g", "shaders": {} })",
      R"({ "name": "g", "shaders": [ { "name": "shX", "vertex": "a.vsh" } ] })",
      R"({ "name": "g", "shaders": [ { "vertex": "a.vsh", "fragment": "a.fsh" } ] })",
      R"({ "name": "g", "shaders": [ { "name": 3, "vertex": "a.vsh", "fragment": "a.fsh" } ] })",
      R"({ "name": "g", "shaders": [ { "name": "shX", "buildError": "x", "stage": "geometry" } ] })",
  };
  for (const char* json : cases) {
    datafile::GameDescription game;
    std::string error;
    EXPECT_FALSE(datafile::ParseGameManifest(json, game, error)) << json;
    EXPECT_NE(error.find("shaders"), std::string::npos) << json << ": " << error;
  }
}

}  // namespace

#include "tools/datafile/shaders_manifest.h"

#include <json-c/json.h>

#include "tools/datafile/sdf_shaders.h"

#include <fstream>
#include <iterator>

namespace datafile {

namespace {

bool Text(json_object* entry, const char* key, std::string& out) {
  json_object* value = nullptr;
  if (!json_object_object_get_ex(entry, key, &value)) return true;
  if (!json_object_is_type(value, json_type_string)) return false;
  out = json_object_get_string(value);
  return true;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

bool ParseShaders(json_object* root, GameDescription& out, std::string& error) {
  json_object* sdf = nullptr;
  if (json_object_object_get_ex(root, "sdfShaders", &sdf)) {
    if (!json_object_is_type(sdf, json_type_boolean)) {
      error = "\"sdfShaders\" must be true or false";
      return false;
    }
    if (json_object_get_boolean(sdf))
      for (ShaderDescription& shader : SdfShaderDescriptions()) out.shaders.push_back(std::move(shader));
  }
  json_object* list = nullptr;
  if (!json_object_object_get_ex(root, "shaders", &list)) return true;
  if (!json_object_is_type(list, json_type_array)) {
    error = "\"shaders\" must be an array";
    return false;
  }
  for (size_t i = 0; i < json_object_array_length(list); ++i) {
    json_object* entry = json_object_array_get_idx(list, i);
    const std::string where = "shaders entry " + std::to_string(i);
    ShaderDescription shader;
    std::string stage = "vertex";
    if (!json_object_is_type(entry, json_type_object) || !Text(entry, "name", shader.name) ||
        !Text(entry, "vertex", shader.vertexFile) || !Text(entry, "fragment", shader.fragmentFile) ||
        !Text(entry, "buildError", shader.buildError) || !Text(entry, "stage", stage)) {
      error = where + ": needs \"name\" and either \"vertex\" and \"fragment\" or \"buildError\", all strings";
      return false;
    }
    if (shader.name.empty() || (shader.buildError.empty() && (shader.vertexFile.empty() || shader.fragmentFile.empty()))) {
      error = where + ": needs \"name\" and either \"vertex\" and \"fragment\" or \"buildError\"";
      return false;
    }
    if (stage != "vertex" && stage != "fragment") {
      error = where + ": \"stage\" must be \"vertex\" or \"fragment\"";
      return false;
    }
    shader.buildErrorStage = stage == "vertex" ? 0 : 1;
    out.shaders.push_back(std::move(shader));
  }
  return true;
}

bool LoadShaderSources(GameDescription& game, const std::string& directory, std::string& error) {
  const std::string prefix = directory.empty() ? "" : directory + "/";
  for (ShaderDescription& shader : game.shaders) {
    if (!shader.buildError.empty()) continue;
    for (auto [file, source] : {std::pair{&shader.vertexFile, &shader.vertexSource},
                                std::pair{&shader.fragmentFile, &shader.fragmentSource}}) {
      if (file->empty() || ReadFile(file->front() == '/' ? *file : prefix + *file, *source)) continue;
      error = "shader \"" + shader.name + "\": cannot read " + *file;
      return false;
    }
  }
  return true;
}

}  // namespace datafile

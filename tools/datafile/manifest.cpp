#include "tools/datafile/manifest.h"

#include <json-c/json.h>

#include "tools/datafile/fonts_manifest.h"
#include "tools/datafile/periphery_manifest.h"
#include "tools/datafile/shaders_manifest.h"
#include "tools/datafile/tilesets_manifest.h"
#include "tools/datafile/textures_manifest.h"

namespace datafile {

namespace {

bool ReadString(json_object* root, const char* key, std::string& out, std::string& error) {
  json_object* value = nullptr;
  if (!json_object_object_get_ex(root, key, &value)) return true;
  if (!json_object_is_type(value, json_type_string)) {
    error = std::string("\"") + key + "\" must be a string";
    return false;
  }
  out = json_object_get_string(value);
  return true;
}

bool ReadInt(json_object* root, const char* key, int32_t& out, std::string& error) {
  json_object* value = nullptr;
  if (!json_object_object_get_ex(root, key, &value)) return true;
  if (!json_object_is_type(value, json_type_int)) {
    error = std::string("\"") + key + "\" must be an integer";
    return false;
  }
  out = json_object_get_int(value);
  return true;
}

bool ReadNames(json_object* root, const char* key, std::vector<std::string>& out, std::string& error) {
  json_object* value = nullptr;
  if (!json_object_object_get_ex(root, key, &value)) return true;
  if (!json_object_is_type(value, json_type_array)) {
    error = std::string("\"") + key + "\" must be an array of names";
    return false;
  }
  for (size_t i = 0; i < json_object_array_length(value); ++i) {
    json_object* name = json_object_array_get_idx(value, i);
    if (!json_object_is_type(name, json_type_string)) {
      error = std::string("\"") + key + "\" entry " + std::to_string(i) + " must be a string";
      return false;
    }
    out.emplace_back(json_object_get_string(name));
  }
  return true;
}

bool ParseRoot(json_object* root, GameDescription& out, std::string& error) {
  if (!json_object_is_type(root, json_type_object)) {
    error = "the manifest must be a JSON object";
    return false;
  }
  HeaderDescription& header = out.header;
  if (!ReadString(root, "name", header.name, error) || !ReadString(root, "displayName", header.displayName, error) ||
      !ReadInt(root, "gameId", header.gameId, error))
    return false;
  if (header.name.empty()) {
    error = "\"name\" is required";
    return false;
  }
  if (header.displayName.empty()) header.displayName = header.name;
  json_object* window = nullptr;
  if (json_object_object_get_ex(root, "window", &window)) {
    if (!json_object_is_type(window, json_type_object)) {
      error = "\"window\" must be an object with \"width\" and \"height\"";
      return false;
    }
    if (!ReadInt(window, "width", header.windowWidth, error) || !ReadInt(window, "height", header.windowHeight, error))
      return false;
    if (header.windowWidth <= 0 || header.windowHeight <= 0) {
      error = "the window size must be positive";
      return false;
    }
  }
  if (!ReadNames(root, "scripts", out.scripts, error) || !ReadNames(root, "globalInit", out.globalInit, error) ||
      !ReadNames(root, "gameEnd", out.gameEnd, error) || !ReadNames(root, "emptyChunks", out.emptyChunks, error))
    return false;
  for (const std::string& tag : out.emptyChunks)
    if (tag.size() != 4) {
      error = "\"emptyChunks\" entry \"" + tag + "\" is not a 4-character tag";
      return false;
    }
  json_object* list = nullptr;
  if (json_object_object_get_ex(root, "objects", &list) && !ParseObjectDescriptions(list, out.objects, error)) {
    error = "objects: " + error;
    return false;
  }
  if (json_object_object_get_ex(root, "rooms", &list) && !ParseRoomDescriptions(list, out.rooms, error)) {
    error = "rooms: " + error;
    return false;
  }
  // Tags may name the objects, rooms, timelines and scripts read before them.
  return ParseTilesets(root, out, error) && ParseTimelines(root, out, error) && ParseTags(root, out, error) &&
         ParseLanguages(root, out, error) && ParseShaders(root, out, error) && ParseTextures(root, out.textures, error) &&
         ParseFonts(root, out, error);
}

}  // namespace

bool ParseGameManifest(const std::string& jsonText, GameDescription& out, std::string& error) {
  json_tokener* tokener = json_tokener_new();
  json_object* root = json_tokener_parse_ex(tokener, jsonText.c_str(), static_cast<int>(jsonText.size()) + 1);
  const json_tokener_error status = json_tokener_get_error(tokener);
  json_tokener_free(tokener);
  if (!root || status != json_tokener_success) {
    error = std::string("the manifest is not valid JSON: ") + json_tokener_error_desc(status);
    if (root) json_object_put(root);
    return false;
  }
  const bool parsed = ParseRoot(root, out, error);
  json_object_put(root);
  return parsed;
}

}  // namespace datafile

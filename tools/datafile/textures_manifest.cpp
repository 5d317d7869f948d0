#include "tools/datafile/textures_manifest.h"

namespace datafile {

namespace {

bool Text(json_object* object, const char* key, std::string& out, std::string& error) {
  json_object* value = nullptr;
  if (!json_object_object_get_ex(object, key, &value)) return true;
  if (!json_object_is_type(value, json_type_string)) {
    error = std::string("textures: \"") + key + "\" must be a string";
    return false;
  }
  out = json_object_get_string(value);
  return true;
}

bool Array(json_object* object, const char* key, json_object** out, std::string& error) {
  *out = nullptr;
  if (!json_object_object_get_ex(object, key, out)) return true;
  if (!json_object_is_type(*out, json_type_array)) {
    error = std::string("textures: \"") + key + "\" must be an array of objects";
    return false;
  }
  for (size_t i = 0; i < json_object_array_length(*out); ++i)
    if (!json_object_is_type(json_object_array_get_idx(*out, i), json_type_object)) {
      error = std::string("textures: \"") + key + "\" must be an array of objects";
      return false;
    }
  return true;
}

}  // namespace

bool ParseTextures(json_object* root, TexturesDescription& out, std::string& error) {
  json_object* section = nullptr;
  if (!json_object_object_get_ex(root, "textures", &section)) return true;
  if (!json_object_is_type(section, json_type_object)) {
    error = "\"textures\" must be an object";
    return false;
  }
  json_object* value = nullptr;
  if (json_object_object_get_ex(section, "pageSize", &value)) {
    out.pageSize = json_object_get_int(value);
    if (!json_object_is_type(value, json_type_int) || out.pageSize < 1 || out.pageSize > 16384) {
      error = "textures: \"pageSize\" must be a whole number from 1 to 16384";
      return false;
    }
  }
  std::string form = "png";
  if (!Text(section, "form", form, error)) return false;
  if (form != "png" && form != "qoi") {
    error = "textures: \"form\" must be \"png\" or \"qoi\"";
    return false;
  }
  out.form = form == "qoi" ? PageForm::Qoi : PageForm::Png;
  json_object* list = nullptr;
  if (!Array(section, "groups", &list, error)) return false;
  for (size_t i = 0; list && i < json_object_array_length(list); ++i) {
    json_object* item = json_object_array_get_idx(list, i);
    TextureGroupDescription group;
    std::string kind = "default";
    if (!Text(item, "name", group.name, error) || !Text(item, "kind", kind, error) ||
        !Text(item, "directory", group.directory, error) || !Text(item, "extension", group.extension, error))
      return false;
    if (group.name.empty() || (kind != "default" && kind != "dynamic")) {
      error = "textures: a group needs a \"name\" and a \"kind\" of \"default\" or \"dynamic\"";
      return false;
    }
    group.kind = kind == "dynamic" ? 1 : 0;
    out.groups.push_back(group);
  }
  if (!Array(section, "images", &list, error)) return false;
  for (size_t i = 0; list && i < json_object_array_length(list); ++i) {
    json_object* item = json_object_array_get_idx(list, i);
    TextureImageDescription image;
    if (!Text(item, "name", image.name, error) || !Text(item, "file", image.file, error) ||
        !Text(item, "group", image.group, error))
      return false;
    if (image.name.empty() || image.file.empty()) {
      error = "textures: an image needs a \"name\" and a \"file\"";
      return false;
    }
    out.images.push_back(image);
  }
  if (json_object_object_get_ex(section, "embedded", &value)) {
    if (!json_object_is_type(value, json_type_object)) {
      error = "textures: \"embedded\" must map names to image names";
      return false;
    }
    json_object_object_foreach(value, name, image) {
      if (!json_object_is_type(image, json_type_string)) {
        error = "textures: \"embedded\" must map names to image names";
        return false;
      }
      out.embedded[name] = json_object_get_string(image);
    }
  }
  return true;
}

}  // namespace datafile

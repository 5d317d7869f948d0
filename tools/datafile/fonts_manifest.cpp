#include "tools/datafile/fonts_manifest.h"

#include <json-c/json.h>

namespace datafile {

namespace {

constexpr int32_t kMinSpread = 2, kMaxSpread = 32, kDefaultSpread = 8;

// A member of the expected JSON type, or absent (left alone); false with `error` set for
// a member of another type.
bool FontMember(json_object* item, const char* key, json_type type, json_object** out, std::string& error) {
  *out = nullptr;
  if (!json_object_object_get_ex(item, key, out)) return true;
  const bool number = type == json_type_double && json_object_is_type(*out, json_type_int);
  if (!json_object_is_type(*out, type) && !number) {
    const char* kind = type == json_type_string    ? "a string"
                       : type == json_type_boolean ? "true or false"
                       : type == json_type_array   ? "an array"
                       : type == json_type_int     ? "a whole number"
                                                   : "a number";
    error = std::string("fonts: \"") + key + "\" must be " + kind;
    return false;
  }
  return true;
}

bool FontFlag(json_object* item, const char* key, bool& out, std::string& error) {
  json_object* value = nullptr;
  if (!FontMember(item, key, json_type_boolean, &value, error)) return false;
  if (value) out = json_object_get_boolean(value);
  return true;
}

bool FontText(json_object* item, const char* key, std::string& out, std::string& error) {
  json_object* value = nullptr;
  if (!FontMember(item, key, json_type_string, &value, error)) return false;
  if (value) out = json_object_get_string(value);
  return true;
}

bool FontRanges(json_object* item, FontSourceDescription& font, std::string& error) {
  json_object* list = nullptr;
  if (!FontMember(item, "ranges", json_type_array, &list, error)) return false;
  if (!list) return true;
  font.ranges.clear();
  for (size_t i = 0; i < json_object_array_length(list); ++i) {
    json_object* range = json_object_array_get_idx(list, i);
    json_object* first = json_object_is_type(range, json_type_array) && json_object_array_length(range) == 2
                             ? json_object_array_get_idx(range, 0) : nullptr;
    json_object* last = first ? json_object_array_get_idx(range, 1) : nullptr;
    const bool whole = first && json_object_is_type(first, json_type_int) && json_object_is_type(last, json_type_int);
    const int64_t a = whole ? json_object_get_int64(first) : -1, b = whole ? json_object_get_int64(last) : -1;
    if (a < 0 || b > 0xFFFF || a > b) {
      error = "fonts: \"" + font.name + "\": each range must be [first, last] with 0 <= first <= last <= 65535";
      return false;
    }
    font.ranges.emplace_back(static_cast<int32_t>(a), static_cast<int32_t>(b));
  }
  if (font.ranges.empty()) {
    error = "fonts: \"" + font.name + "\": \"ranges\" names no character";
    return false;
  }
  return true;
}

bool ParseFont(json_object* item, FontSourceDescription& font, std::string& error) {
  if (!json_object_is_type(item, json_type_object)) {
    error = "fonts: each font must be an object";
    return false;
  }
  if (!FontText(item, "name", font.name, error) || !FontText(item, "file", font.file, error) ||
      !FontText(item, "group", font.group, error))
    return false;
  if (font.name.empty() || font.file.empty()) {
    error = "fonts: a font needs a \"name\" and a \"file\"";
    return false;
  }
  json_object* size = nullptr;
  if (!FontMember(item, "size", json_type_double, &size, error)) return false;
  const double points = size ? json_object_get_double(size) : 0.0;
  if (!(points > 0.0 && points <= 1000.0)) {
    error = "fonts: \"" + font.name + "\": \"size\" must be a number of points above 0 (at most 1000)";
    return false;
  }
  font.size = static_cast<float>(points);
  bool sdf = false;
  if (!FontFlag(item, "bold", font.bold, error) || !FontFlag(item, "italic", font.italic, error) ||
      !FontFlag(item, "antialias", font.antialias, error) || !FontFlag(item, "sdf", sdf, error) || !FontRanges(item, font, error))
    return false;
  json_object* spread = nullptr;
  if (!FontMember(item, "spread", json_type_int, &spread, error)) return false;
  const int64_t pixels = spread ? json_object_get_int64(spread) : kDefaultSpread;
  if (pixels < kMinSpread || pixels > kMaxSpread) {
    error = "fonts: \"" + font.name + "\": \"spread\" must be a whole number of pixels from 2 to 32";
    return false;
  }
  font.sdfSpread = sdf ? static_cast<int32_t>(pixels) : 0;
  return true;
}

}  // namespace

bool ParseFonts(json_object* root, GameDescription& out, std::string& error) {
  json_object* section = nullptr;
  if (!json_object_object_get_ex(root, "fonts", &section)) return true;
  if (!json_object_is_type(section, json_type_array)) {
    error = "\"fonts\" must be an array of fonts";
    return false;
  }
  for (size_t i = 0; i < json_object_array_length(section); ++i) {
    FontSourceDescription font;
    if (!ParseFont(json_object_array_get_idx(section, i), font, error)) return false;
    for (const FontSourceDescription& other : out.fontSources)
      if (other.name == font.name) {
        error = "fonts: \"" + font.name + "\" is named twice";
        return false;
      }
    out.fontSources.push_back(font);
  }
  return true;
}

}  // namespace datafile

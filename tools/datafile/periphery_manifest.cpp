// The timelines, tags and language table of a manifest (see periphery_manifest.h).
#include "tools/datafile/periphery_manifest.h"

namespace datafile {

namespace {

constexpr int32_t kScriptIndexBase = 100000;

json_object* Member(json_object* object, const char* key) {
  json_object* value = nullptr;
  return json_object_object_get_ex(object, key, &value) ? value : nullptr;
}

bool IsInt(json_object* value) { return value && json_object_is_type(value, json_type_int); }
bool IsString(json_object* value) { return value && json_object_is_type(value, json_type_string); }
bool IsArray(json_object* value) { return value && json_object_is_type(value, json_type_array); }

// An array of strings into `out`; false when `value` is not one.
bool Strings(json_object* value, std::vector<std::string>& out) {
  if (!IsArray(value)) return false;
  for (size_t i = 0; i < json_object_array_length(value); ++i) {
    json_object* text = json_object_array_get_idx(value, i);
    if (!IsString(text)) return false;
    out.emplace_back(json_object_get_string(text));
  }
  return true;
}

// The type and index of an asset of the manifest by name; false when none has it.
bool FindAsset(const GameDescription& game, const std::string& name, AssetTagsDescription& out) {
  auto find = [&name](const auto& list, auto nameOf) -> int32_t {
    for (size_t i = 0; i < list.size(); ++i)
      if (nameOf(list[i]) == name) return static_cast<int32_t>(i);
    return -1;
  };
  struct Candidate {
    int32_t type;
    int32_t index;
  };
  const Candidate candidates[] = {
      {0, find(game.objects, [](const ObjectDescription& o) { return o.name; })},
      {3, find(game.rooms, [](const RoomDescription& r) { return r.name; })},
      {7, find(game.timelines, [](const TimelineDescription& t) { return t.name; })},
      {5, find(game.scripts, [](const std::string& s) { return s; })},
  };
  for (const Candidate& c : candidates) {
    if (c.index < 0) continue;
    out.type = c.type;
    out.index = c.type == 5 ? kScriptIndexBase + c.index : c.index;
    return true;
  }
  return false;
}

}  // namespace

bool ParseTimelines(json_object* root, GameDescription& out, std::string& error) {
  json_object* list = Member(root, "timelines");
  if (!list) return true;
  if (!IsArray(list)) {
    error = "\"timelines\" must be an array";
    return false;
  }
  for (size_t i = 0; i < json_object_array_length(list); ++i) {
    json_object* entry = json_object_array_get_idx(list, i);
    const std::string where = "timelines entry " + std::to_string(i);
    json_object* name = Member(entry, "name");
    if (!IsString(name)) {
      error = where + ": \"name\" must be a string";
      return false;
    }
    TimelineDescription timeline;
    timeline.name = json_object_get_string(name);
    json_object* moments = Member(entry, "moments");
    if (moments && !IsArray(moments)) {
      error = where + ": \"moments\" must be an array";
      return false;
    }
    for (size_t m = 0; moments && m < json_object_array_length(moments); ++m) {
      json_object* moment = json_object_array_get_idx(moments, m);
      json_object* time = Member(moment, "time");
      json_object* code = Member(moment, "code");
      if (!IsInt(time) || (code && !IsString(code))) {
        error = where + " moment " + std::to_string(m) + ": needs an integer \"time\" and a string \"code\"";
        return false;
      }
      const int32_t at = json_object_get_int(time);
      if (!timeline.moments.empty() && at <= timeline.moments.back().time) {
        error = where + ": moment times must ascend";
        return false;
      }
      timeline.moments.push_back({at, code ? json_object_get_string(code) : ""});
    }
    out.timelines.push_back(std::move(timeline));
  }
  return true;
}

bool ParseTags(json_object* root, GameDescription& out, std::string& error) {
  json_object* list = Member(root, "tags");
  if (!list) return true;
  if (!IsArray(list)) {
    error = "\"tags\" must be an array";
    return false;
  }
  out.writeTags = true;
  for (size_t i = 0; i < json_object_array_length(list); ++i) {
    json_object* entry = json_object_array_get_idx(list, i);
    const std::string where = "tags entry " + std::to_string(i);
    AssetTagsDescription asset;
    if (json_object* name = Member(entry, "asset")) {
      if (!IsString(name) || !FindAsset(out, json_object_get_string(name), asset)) {
        error = where + ": \"asset\" names no object, room, timeline or script of the manifest";
        return false;
      }
    } else if (IsInt(Member(entry, "type")) && IsInt(Member(entry, "index"))) {
      asset.type = json_object_get_int(Member(entry, "type"));
      asset.index = json_object_get_int(Member(entry, "index"));
    } else {
      error = where + ": needs \"asset\", or integers \"type\" and \"index\"";
      return false;
    }
    if (!Strings(Member(entry, "tags"), asset.tags)) {
      error = where + ": \"tags\" must be an array of strings";
      return false;
    }
    out.tags.assets.push_back(std::move(asset));
  }
  return true;
}

bool ParseLanguages(json_object* root, GameDescription& out, std::string& error) {
  json_object* table = Member(root, "languages");
  if (!table) return true;
  LanguageTableDescription& languages = out.languages;
  json_object* list = Member(table, "languages");
  if (!Strings(Member(table, "keys"), languages.keys) || !IsArray(list)) {
    error = "\"languages\" needs \"keys\" (strings) and \"languages\" (an array)";
    return false;
  }
  for (size_t i = 0; i < json_object_array_length(list); ++i) {
    json_object* entry = json_object_array_get_idx(list, i);
    LanguageDescription language;
    std::vector<std::string> names;
    if (!Strings(Member(entry, "names"), names) || names.size() != 2 ||
        !Strings(Member(entry, "texts"), language.texts) || language.texts.size() > languages.keys.size()) {
      error = "languages entry " + std::to_string(i) +
              ": needs two \"names\" and at most one \"texts\" string per key";
      return false;
    }
    language.names[0] = names[0];
    language.names[1] = names[1];
    languages.languages.push_back(std::move(language));
  }
  out.writeLanguages = true;
  return true;
}

}  // namespace datafile

#include "tools/datafile/glsl_declarations.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace datafile {

namespace {

// The source with comments and preprocessor lines blanked out.
std::string WithoutComments(const std::string& source) {
  std::string out;
  out.reserve(source.size());
  bool lineStart = true;
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      while (i < source.size() && source[i] != '\n') ++i;
      out += '\n';
      lineStart = true;
      continue;
    }
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      i += 2;
      while (i + 1 < source.size() && !(source[i] == '*' && source[i + 1] == '/')) ++i;
      ++i;
      out += ' ';
      continue;
    }
    if (lineStart && c == '#') {
      while (i < source.size() && source[i] != '\n') ++i;
      out += '\n';
      continue;
    }
    if (c == '\n') lineStart = true;
    else if (!std::isspace(static_cast<unsigned char>(c))) lineStart = false;
    out += c;
  }
  return out;
}

// The statements outside any braces (declarations), each without its ';'.
std::vector<std::string> TopLevelStatements(const std::string& text) {
  std::vector<std::string> statements;
  std::string current;
  int depth = 0;
  for (char c : text) {
    if (c == '{') {
      ++depth;
      current.clear();
    } else if (c == '}') {
      if (depth > 0) --depth;
      current.clear();
    } else if (depth == 0) {
      if (c == ';') {
        statements.push_back(current);
        current.clear();
      } else {
        current += c;
      }
    }
  }
  return statements;
}

// Words, with "layout(...)" dropped and each "[N]" kept as a word of its own.
std::vector<std::string> Words(const std::string& statement) {
  std::string spaced;
  for (char c : statement) {
    if (c == '[' || c == ']' || c == ',' || c == '(' || c == ')') {
      spaced += ' ';
      spaced += c;
      spaced += ' ';
    } else {
      spaced += c;
    }
  }
  std::istringstream in(spaced);
  std::vector<std::string> words;
  std::string word;
  int parentheses = 0;
  while (in >> word) {
    if (word == "(") {
      ++parentheses;
      if (!words.empty() && words.back() == "layout") words.pop_back();
      continue;
    }
    if (word == ")") {
      if (parentheses > 0) --parentheses;
      continue;
    }
    if (parentheses > 0) continue;
    static const char* const kQualifiers[] = {"lowp", "mediump", "highp", "flat", "smooth", "noperspective",
                                              "centroid", "invariant", "const"};
    bool qualifier = false;
    for (const char* q : kQualifiers) qualifier = qualifier || word == q;
    if (!qualifier) words.push_back(word);
  }
  return words;
}

// Kind, columns and rows of a type name; false for a type the runner cannot set.
bool ShapeOf(const std::string& type, GlslUniform& out) {
  struct Shape {
    const char* name;
    int32_t kind, columns, rows;
  };
  static const Shape kShapes[] = {
      {"float", 5, 1, 1}, {"vec2", 5, 2, 1},  {"vec3", 5, 3, 1},  {"vec4", 5, 4, 1},  {"mat2", 5, 2, 2},
      {"mat3", 5, 3, 3},  {"mat4", 5, 4, 4},  {"mat2x2", 5, 2, 2}, {"mat3x3", 5, 3, 3}, {"mat4x4", 5, 4, 4},
      {"int", 2, 1, 1},   {"ivec2", 2, 2, 1}, {"ivec3", 2, 3, 1}, {"ivec4", 2, 4, 1}, {"uint", 2, 1, 1},
      {"uvec2", 2, 2, 1}, {"uvec3", 2, 3, 1}, {"uvec4", 2, 4, 1}, {"bool", 1, 1, 1},  {"bvec2", 1, 2, 1},
      {"bvec3", 1, 3, 1}, {"bvec4", 1, 4, 1},
  };
  for (const Shape& shape : kShapes) {
    if (type != shape.name) continue;
    out.kind = shape.kind;
    out.columns = shape.columns;
    out.rows = shape.rows;
    return true;
  }
  return false;
}

bool IsSampler(const std::string& type) {
  return type.find("sampler") != std::string::npos;
}

// The names declared after the type, each with its array length (0 = none).
bool Declarators(const std::vector<std::string>& words, size_t first, std::vector<std::pair<std::string, int32_t>>& out,
                 std::string& error) {
  for (size_t i = first; i < words.size(); ++i) {
    if (words[i] == ",") continue;
    std::pair<std::string, int32_t> declared{words[i], 0};
    if (i + 1 < words.size() && words[i + 1] == "[") {
      char* end = nullptr;
      const long length = i + 2 < words.size() ? std::strtol(words[i + 2].c_str(), &end, 10) : 0;
      if (i + 3 >= words.size() || words[i + 3] != "]" || !end || *end != '\0' || length <= 0 || length > 4096) {
        error = "the array \"" + words[i] + "\" needs a length written as a number";
        return false;
      }
      declared.second = static_cast<int32_t>(length);
      i += 3;
    }
    out.push_back(declared);
  }
  return true;
}

}  // namespace

bool ReadGlslDeclarations(const std::string& source, GlslStage& out, std::string& error) {
  out = GlslStage{};
  for (const std::string& statement : TopLevelStatements(WithoutComments(source))) {
    const std::vector<std::string> words = Words(statement);
    if (words.size() < 3) continue;
    const bool uniform = words[0] == "uniform", input = words[0] == "in";
    if (!uniform && !input) continue;
    const std::string& type = words[1];
    std::vector<std::pair<std::string, int32_t>> names;
    if (!Declarators(words, 2, names, error)) return false;
    for (const auto& [name, elements] : names) {
      if (input) {
        out.inputs.push_back(name);
      } else if (IsSampler(type)) {
        out.samplers.push_back(name);
      } else {
        GlslUniform declared;
        declared.name = name;
        declared.elements = elements;
        if (!ShapeOf(type, declared)) {
          error = "the uniform \"" + name + "\" is of type " + type + ", which the runner cannot set";
          return false;
        }
        out.uniforms.push_back(declared);
      }
    }
  }
  return true;
}

}  // namespace datafile

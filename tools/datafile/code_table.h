// The code entries of a game data file being built: every compiled name that objects,
// rooms and scripts refer to gets one code index, in order of first use. The "CODE"
// chunk is written from this table.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace datafile {

class CodeTable {
 public:
  // The code index of a compiled name, adding it when new; -1 for an empty name (no code).
  int32_t IndexOf(const std::string& compiledName) {
    if (compiledName.empty()) return -1;
    auto [it, inserted] = indices_.try_emplace(compiledName, static_cast<int32_t>(names_.size()));
    if (inserted) names_.push_back(compiledName);
    return it->second;
  }
  const std::vector<std::string>& Names() const { return names_; }

 private:
  std::unordered_map<std::string, int32_t> indices_;
  std::vector<std::string> names_;
};

}  // namespace datafile

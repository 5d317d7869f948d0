// handle_parse: the text form of a reference ("ref instance 100004", "ref sprite
// spr_player") back into the reference. An index that no longer names anything gives
// the type's "none" index instead: -4 for instances, -1 for every other type.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/builtins/asset_types.h"
#include "runner/builtins/math_builtins.h"
#include "runner/builtins/math_methods.h"
#include "runner/value/arguments.h"
#include "runner/value/convert.h"
#include "runner/value/value_holder.h"

namespace {

constexpr const char* kReferencePrefix = "ref ";
constexpr size_t kReferencePrefixLength = 4;
constexpr int32_t kNoInstanceIndex = -4;

bool IsAssetType(int32_t referenceType) { return referenceType >= 0x1000000 && referenceType <= 0x1FFFFFF; }

// The next word of `text` from `*position`, skipping the spaces before it; empty at the end.
std::string NextWord(const char* text, size_t* position) {
  size_t p = *position;
  while (text[p] == ' ') ++p;
  const size_t start = p;
  while (text[p] != 0 && text[p] != ' ') ++p;
  *position = p;
  return std::string(text + start, p - start);
}

// A name in place of a number: the index of that asset of the reference's asset type.
int32_t AssetIndexByName(const std::string& word, int32_t referenceType) {
  int32_t foundType = -1;
  const int32_t index = Asset_FindByName(word.c_str(), &foundType);
  return index >= 0 && foundType == (referenceType & 0xFFFFFF) ? index : -1;
}

}  // namespace

void F_handle_parse(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignUndefined(result);
  const char* text = BkGS(a.data(), 0);
  if (std::strncmp(text, kReferencePrefix, kReferencePrefixLength) != 0) return;
  size_t position = kReferencePrefixLength;
  const std::string typeName = NextWord(text, &position);
  const std::string indexWord = NextWord(text, &position);
  if (typeName.empty() || indexWord.empty()) return;
  const int32_t type = RefType_FindByName(typeName.c_str());
  if (type == -1) return;

  // atoi's reading (leading sign and digits, 0 when there are none), without its
  // undefined behaviour on overflow.
  int32_t index = static_cast<int32_t>(std::strtol(indexWord.c_str(), nullptr, 10));
  const char first = indexWord[0];
  const bool numeric = std::isdigit(static_cast<unsigned char>(first)) || first == '+' || first == '-';
  if (index == 0 && !numeric && IsAssetType(type)) index = AssetIndexByName(indexWord, type);

  if (!Reference_IsValid(type, index)) index = type == REFTYPE_INSTANCE ? kNoInstanceIndex : -1;
  BkValue_ConstructRef(result, type, index);
}

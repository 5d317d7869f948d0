// Option queries of the extension packages (see extension_options.h).
#include "runner/extension/extension_options.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/room/resource_args.h"
#include "runner/script/base64.h"
#include "runner/extension/extension_package.h"
#include "runner/value/array.h"
#include "runner/value/object.h"

namespace {

constexpr uint32_t kMemberFlags = 7;

const CExtensionPackage* PackageAt(int32_t index) {
  const auto& packages = Extension_Packages();
  if (index < 0 || static_cast<size_t>(index) >= packages.size()) return nullptr;
  return packages[static_cast<size_t>(index)].get();
}

// Kind 0 is true only for exactly "True"; kind 1 reads a real as strtod does.
void Decode(const CExtensionOption& option, BkValue& out) {
  const std::string text = ExtensionBase64_Decode(option.value);
  switch (option.kind) {
    case kExtensionOptionBool:
      BkValue_ConstructBool(out, text == "True");
      break;
    case kExtensionOptionNumber:
      BkValue_ConstructReal(out, std::strtod(text.c_str(), nullptr));
      break;
    case kExtensionOptionString:
      BkValue_ConstructCString(out, text.c_str());
      break;
    default:
      BkValue_ConstructUndefined(out);
      break;
  }
}

}  // namespace

void Extension_GetOptionCount(int32_t package, BkValue& out) {
  BkValue_ConstructUndefined(out);
  if (const CExtensionPackage* p = PackageAt(package)) BkValue_ConstructReal(out, static_cast<double>(p->options.size()));
}

void Extension_GetOptionNames(int32_t package, BkValue& out) {
  BkValue_ConstructUndefined(out);
  const CExtensionPackage* p = PackageAt(package);
  if (!p) return;
  BkValue_SetRealArray(out, 0);
  for (const CExtensionOption& option : p->options) {
    BkValue name;
    name.flags = 0;
    BkValue_ConstructCString(name, option.name);
    BkValue_ArrayAppend(out, name);
    BkValue_Free(name);
  }
}

void Extension_GetOptions(int32_t package, BkValue& out) {
  BkValue_ConstructUndefined(out);
  const CExtensionPackage* p = PackageAt(package);
  if (!p) return;
  BkObjectBase* options = PlainStruct_New();
  BkValue_ConstructStruct(out, options);
  for (const CExtensionOption& option : p->options) {
    BkValue value;
    value.flags = 0;
    Decode(option, value);
    options->SetMemberValue(option.name, value, kMemberFlags);
    BkValue_Free(value);
  }
}

void Extension_GetOptionValue(int32_t package, const char* name, BkValue& out) {
  BkValue_ConstructUndefined(out);
  const CExtensionPackage* p = PackageAt(package);
  if (!p || !name) return;
  for (const CExtensionOption& option : p->options)
    if (std::strcmp(option.name, name) == 0) return Decode(option, out);
}

void Extension_GetVersion(int32_t package, BkValue& out) {
  BkValue_ConstructUndefined(out);
  if (const CExtensionPackage* p = PackageAt(package)) BkValue_ConstructCString(out, p->version);
}

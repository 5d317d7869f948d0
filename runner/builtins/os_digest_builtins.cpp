// Digest and base64 builtins of the platform group: MD5 and SHA-1 of strings (as UTF-8
// bytes or as 16-bit units) and of files, base64 of strings.
#include <cstring>
#include <string>
#include <vector>

#include "runner/builtins/platform_builtins.h"
#include "runner/builtins/platform_files.h"
#include "runner/script/base64.h"
#include "runner/os/os_digest.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

// The text as 16-bit units, little-endian: one unit per code point holding its low 16
// bits, and for a code point above U+FFFF a second unit holding the bits above those.
std::vector<unsigned char> UnicodeUnits(const char* text) {
  std::vector<unsigned char> bytes;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  auto pushUnit = [&](uint32_t unit) {
    bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
    bytes.push_back(static_cast<unsigned char>((unit >> 8) & 0xFF));
  };
  while (*p) {
    uint32_t code = *p++;
    int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
    if (extra) code &= 0x3Fu >> extra;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra) code = (code << 6) | (*p++ & 0x3Fu);
    pushUnit(code & 0xFFFF);
    if (code > 0xFFFF) pushUnit(code >> 16);
  }
  return bytes;
}

void DigestOfUtf8(BkValue& result, int argc, BkValue* args, OsDigestKind kind) {
  FixedArguments<1> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  if (!text) text = "";
  BkValue_AssignCString(result, OsDigest_OfBytes(kind, text, std::strlen(text)).c_str());
}

void DigestOfUnicode(BkValue& result, int argc, BkValue* args, OsDigestKind kind) {
  FixedArguments<1> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  const std::vector<unsigned char> units = UnicodeUnits(text ? text : "");
  BkValue_AssignCString(result, OsDigest_OfBytes(kind, units.data(), units.size()).c_str());
}

// A file of the save area or the bundle; the empty string when it is in neither or
// cannot be read.
void DigestOfFile(BkValue& result, int argc, BkValue* args, OsDigestKind kind) {
  BkValue_AssignCString(result, "");
  FixedArguments<1> a(argc, args);
  const std::string path = PlatformFile_Resolve(BkGS(a.data(), 0));
  if (path.empty()) return;
  BkValue_AssignCString(result, OsDigest_OfFile(kind, path.c_str()).c_str());
}

}  // namespace

ZV_PLATFORM_BUILTIN(md5_string_utf8) { DigestOfUtf8(result, argc, args, OsDigestKind::Md5); }
ZV_PLATFORM_BUILTIN(md5_string_unicode) { DigestOfUnicode(result, argc, args, OsDigestKind::Md5); }
ZV_PLATFORM_BUILTIN(md5_file) { DigestOfFile(result, argc, args, OsDigestKind::Md5); }
ZV_PLATFORM_BUILTIN(sha1_string_utf8) { DigestOfUtf8(result, argc, args, OsDigestKind::Sha1); }
ZV_PLATFORM_BUILTIN(sha1_string_unicode) { DigestOfUnicode(result, argc, args, OsDigestKind::Sha1); }
ZV_PLATFORM_BUILTIN(sha1_file) { DigestOfFile(result, argc, args, OsDigestKind::Sha1); }

ZV_PLATFORM_BUILTIN(base64_encode) {
  FixedArguments<1> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  if (!text) text = "";
  BkValue_AssignCString(result, ExtensionBase64_Encode(text, std::strlen(text)).c_str());
}

ZV_PLATFORM_BUILTIN(base64_decode) {
  FixedArguments<1> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  // The decoded bytes read as text up to the first zero byte.
  const std::string bytes = ExtensionBase64_Decode(text ? text : "");
  BkValue_AssignCString(result, bytes.c_str());
}

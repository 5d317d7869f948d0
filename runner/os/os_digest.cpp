// Digests through OpenSSL's libcrypto (see os_digest.h).
#include "runner/os/os_digest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace {

using ContextPtr = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using FilePtr = std::unique_ptr<FILE, decltype(&std::fclose)>;

constexpr size_t kFileChunk = 2048;

const EVP_MD* Algorithm(OsDigestKind kind) { return kind == OsDigestKind::Md5 ? EVP_md5() : EVP_sha1(); }

std::string Hex(const unsigned char* bytes, unsigned size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (unsigned i = 0; i < size; ++i) {
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 0xF]);
  }
  return text;
}

std::string Finish(EVP_MD_CTX* context) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  if (EVP_DigestFinal_ex(context, digest, &size) != 1) return {};
  return Hex(digest, size);
}

}  // namespace

std::string OsDigest_OfBytes(OsDigestKind kind, const void* data, size_t size) {
  ContextPtr context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), Algorithm(kind), nullptr) != 1) return {};
  if (size > 0 && EVP_DigestUpdate(context.get(), data, size) != 1) return {};
  return Finish(context.get());
}

std::string OsDigest_OfFile(OsDigestKind kind, const char* path) {
  FilePtr file(std::fopen(path, "rb"), &std::fclose);
  if (!file) return {};
  ContextPtr context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), Algorithm(kind), nullptr) != 1) return {};
  unsigned char chunk[kFileChunk];
  size_t read = 0;
  while ((read = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    if (EVP_DigestUpdate(context.get(), chunk, read) != 1) return {};
  }
  if (std::ferror(file.get())) return {};
  return Finish(context.get());
}

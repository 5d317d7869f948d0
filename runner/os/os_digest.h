// MD5 and SHA-1 digests, as lower-case hexadecimal text.
#pragma once

#include <cstddef>
#include <string>

enum class OsDigestKind { Md5, Sha1 };

// The digest of a block of bytes (32 hex characters for MD5, 40 for SHA-1).
std::string OsDigest_OfBytes(OsDigestKind kind, const void* data, size_t size);
// The digest of a file's contents, read in chunks; empty when it cannot be opened or read.
std::string OsDigest_OfFile(OsDigestKind kind, const char* path);

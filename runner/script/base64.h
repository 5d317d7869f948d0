// Base64 for extension option values (stored encoded in the game data file) and for the
// runner interface's encoder entry.
#pragma once

#include <cstddef>
#include <string>

// Standard alphabet with '=' padding.
std::string ExtensionBase64_Encode(const void* data, size_t size);
// Decodes until the first character outside the alphabet or a '='; whitespace is skipped.
std::string ExtensionBase64_Decode(const char* text);

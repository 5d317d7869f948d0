// Text operations behind the string builtins that other subsystems call too: the
// placeholder formatter (show_debug_message), text replacement and the list trims.
#pragma once

#include <cstdint>

#include "runner/value/shared_string.h"

struct ValueArray;

// Appends `format` to `output` with each placeholder "{i}" (i below `count`) replaced by
// texts[i]. With `escape` set, "{{" and "}}" give one brace each. A null format appends
// nothing; no texts append the format unchanged, doubled braces included. Inserted
// texts are never rescanned; a placeholder whose index is `count` or more stays as written.
void String_FormatPlaceholders(TextBuffer& output, const char* format, const char* const* texts, int32_t count,
                               bool escape);

// A new memory-manager block (free with MemoryManager_Free) holding `text` with the first,
// or with `all` every, occurrence of `search` replaced. Matches start at character
// starts, compare bytes and do not overlap; an empty search gives a copy.
char* String_ReplaceText(const char* text, const char* search, const char* replacement, bool all);

// The list trims work on bytes: an element of `list` that begins (ends) what is left is
// removed, the first in array order each time, until none does. They answer the bytes to
// skip at the start (to keep from the start), or -1 when an element is not a string.
int32_t String_TrimStartList(const char* text, const ValueArray* list);
int32_t String_TrimEndList(const char* text, const ValueArray* list);

// The string builtins. The maths group registers them (Function_Math_Register), with the
// names and argument counts of its list; they are declared here in that order.
//
// Texts are UTF-8; positions are 1-based and count characters, except in the byte
// builtins (string_byte_at, string_set_byte_at, string_byte_length), which count bytes.
// A builtin that yields a string makes a new string of its own unless its comment says
// it shares an argument's string.
#pragma once

#include "runner/value/value.h"

#define ZV_STRING_BUILTIN(name) \
  void F_##name(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args)

// ---- Conversion and formatting (string_format.cpp) -----------------------------------------
// string(value, ...): the text form of a value; a lone string is shared; a string followed
// by values is a format whose "{0}", "{1}", ... take their texts ("{{" and "}}" give braces).
ZV_STRING_BUILTIN(string);
// "@@string@@", compiled code's string conversion: as `string`, but doubled braces stay doubled.
ZV_STRING_BUILTIN(internal_string);
// string_format(value, total, decimals): "%W.Pf"; a string comes back unchanged.
ZV_STRING_BUILTIN(string_format);

// ---- Characters, bytes and positions (string_access.cpp, string_search.cpp) -------------------
ZV_STRING_BUILTIN(string_length);
ZV_STRING_BUILTIN(string_pos);
ZV_STRING_BUILTIN(string_pos_ext);
ZV_STRING_BUILTIN(string_last_pos);
ZV_STRING_BUILTIN(string_last_pos_ext);
ZV_STRING_BUILTIN(string_copy);
ZV_STRING_BUILTIN(string_char_at);
ZV_STRING_BUILTIN(string_ord_at);
ZV_STRING_BUILTIN(string_byte_length);
ZV_STRING_BUILTIN(string_byte_at);
ZV_STRING_BUILTIN(string_set_byte_at);
ZV_STRING_BUILTIN(string_delete);
ZV_STRING_BUILTIN(string_insert);

// ---- Case, filters and repetition (string_transform.cpp) -------------------------------------
ZV_STRING_BUILTIN(string_lower);
ZV_STRING_BUILTIN(string_upper);
ZV_STRING_BUILTIN(string_repeat);
ZV_STRING_BUILTIN(string_letters);
ZV_STRING_BUILTIN(string_digits);
ZV_STRING_BUILTIN(string_lettersdigits);

// ---- Replacing, counting, line breaks, formats (string_replace.cpp, string_search.cpp,
//      string_transform.cpp, string_format.cpp) -------------------------------------------------
ZV_STRING_BUILTIN(string_replace);
ZV_STRING_BUILTIN(string_replace_all);
ZV_STRING_BUILTIN(string_count);
ZV_STRING_BUILTIN(string_hash_to_newline);
// string_ext(format, array): `string`'s placeholders filled from the array's elements.
ZV_STRING_BUILTIN(string_ext);

// ---- Trimming and affixes (string_trim.cpp, string_search.cpp) -------------------------------
// Registered with 1 argument; an optional second one is an array of strings to trim.
ZV_STRING_BUILTIN(string_trim_start);
ZV_STRING_BUILTIN(string_trim_end);
ZV_STRING_BUILTIN(string_trim);
ZV_STRING_BUILTIN(string_starts_with);
ZV_STRING_BUILTIN(string_ends_with);

// ---- Splitting, joining, iterating (string_split.cpp, string_join.cpp, string_foreach.cpp) ----
ZV_STRING_BUILTIN(string_split);
ZV_STRING_BUILTIN(string_split_ext);
ZV_STRING_BUILTIN(string_join);
ZV_STRING_BUILTIN(string_join_ext);
ZV_STRING_BUILTIN(string_concat);
ZV_STRING_BUILTIN(string_concat_ext);
// string_foreach(text, callback, pos, length): callback(character, position) per character.
ZV_STRING_BUILTIN(string_foreach);

#undef ZV_STRING_BUILTIN

// The array builtins of the maths group: length queries, element access in the forms
// compiled code uses for indexing, creation and restructuring, deep equality, and the
// builtins that work over a range of an array (search, script callbacks, set
// operations, reversal, shuffling, sorting). The maths group's registrar enters them
// under their script names; `@@array_get@@`, `@@array_get_2D@@` and `@@array_set_owner@@`
// are F_internal_array_get, F_internal_array_get_2D and F_internal_array_set_owner.
#pragma once

#include <cstdint>

#include "runner/value/array.h"
#include "runner/value/value.h"

#define ZV_ARRAY_BUILTIN(name) \
  void F_##name(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args)

// ---- Length queries and element access (array_access.cpp, array_access_2d.cpp) --------
ZV_ARRAY_BUILTIN(array_length);  // also `array_length_1d`
ZV_ARRAY_BUILTIN(array_height_2d);
ZV_ARRAY_BUILTIN(array_length_2d);
ZV_ARRAY_BUILTIN(array_get);
ZV_ARRAY_BUILTIN(internal_array_get);  // `@@array_get@@`
ZV_ARRAY_BUILTIN(array_set);
ZV_ARRAY_BUILTIN(array_set_pre);
ZV_ARRAY_BUILTIN(array_set_post);
ZV_ARRAY_BUILTIN(internal_array_get_2D);  // `@@array_get_2D@@`
ZV_ARRAY_BUILTIN(array_set_2D);
ZV_ARRAY_BUILTIN(array_set_2D_pre);
ZV_ARRAY_BUILTIN(array_set_2D_post);
ZV_ARRAY_BUILTIN(internal_array_set_owner);  // `@@array_set_owner@@`

// ---- Creation, size and removal (array_structure.cpp, array_copy.cpp) ------------------
ZV_ARRAY_BUILTIN(array_create);
ZV_ARRAY_BUILTIN(array_create_ext);
ZV_ARRAY_BUILTIN(array_copy);
ZV_ARRAY_BUILTIN(array_resize);
ZV_ARRAY_BUILTIN(array_push);
ZV_ARRAY_BUILTIN(array_pop);
ZV_ARRAY_BUILTIN(array_shift);
ZV_ARRAY_BUILTIN(array_insert);
ZV_ARRAY_BUILTIN(array_delete);
ZV_ARRAY_BUILTIN(array_first);
ZV_ARRAY_BUILTIN(array_last);

// ---- Deep equality (array_equals.cpp) ------------------------------------------------------
ZV_ARRAY_BUILTIN(array_equals);

// ---- Searching (array_search.cpp) ------------------------------------------------------------
ZV_ARRAY_BUILTIN(array_get_index);
ZV_ARRAY_BUILTIN(array_contains);
ZV_ARRAY_BUILTIN(array_contains_ext);

// ---- Script callbacks per element (array_callbacks.cpp, array_create_ext in array_structure.cpp)
ZV_ARRAY_BUILTIN(array_find_index);
ZV_ARRAY_BUILTIN(array_any);
ZV_ARRAY_BUILTIN(array_all);
ZV_ARRAY_BUILTIN(array_foreach);
ZV_ARRAY_BUILTIN(array_reduce);
ZV_ARRAY_BUILTIN(array_filter);
ZV_ARRAY_BUILTIN(array_filter_ext);
ZV_ARRAY_BUILTIN(array_map);
ZV_ARRAY_BUILTIN(array_map_ext);
ZV_ARRAY_BUILTIN(array_copy_while);

// ---- Set operations (array_sets.cpp) -----------------------------------------------------------
ZV_ARRAY_BUILTIN(array_unique);
ZV_ARRAY_BUILTIN(array_unique_ext);
ZV_ARRAY_BUILTIN(array_concat);
ZV_ARRAY_BUILTIN(array_union);
ZV_ARRAY_BUILTIN(array_intersection);

// ---- Order (array_reorder.cpp, array_sort.cpp) -------------------------------------------------
ZV_ARRAY_BUILTIN(array_reverse);
ZV_ARRAY_BUILTIN(array_reverse_ext);
ZV_ARRAY_BUILTIN(array_shuffle);
ZV_ARRAY_BUILTIN(array_shuffle_ext);
ZV_ARRAY_BUILTIN(array_sort);

#undef ZV_ARRAY_BUILTIN

// ---- Operations behind the builtins -----------------------------------------------------------
// Sets the length to `length` (below 0 counts as 0). Shrinking releases every element
// from `length` on and leaves it undefined in the storage; growing past the capacity
// reallocates to exactly `length`, the new elements reading as the number 0; growing
// within the capacity exposes whatever earlier removals left in the storage.
void ValueArray_Resize(ValueArray* array, int32_t length);
// Deep comparison: b's length minus a's, else the first non-zero element comparison
// (nested arrays deeply, others with BkValue_Compare(b's, a's) and the comparison
// epsilon); 0 means equal. A null record counts as an empty array.
int32_t ValueArray_CompareDeep(ValueArray* a, ValueArray* b);

// The comparators of `array_sort`, over two element pointers. By-method calls the
// callback of the innermost sort in progress.
int32_t Sort_CompareAscending(const BkValue* a, const BkValue* b);
int32_t Sort_CompareDescending(const BkValue* a, const BkValue* b);
int32_t Sort_CompareByMethod(const BkValue* a, const BkValue* b);

// Set by the command-line option "-wallpaper": element references passed to the array
// builtins are then checked against the reference sequence number before use.
extern bool LiveWallpaperMode;

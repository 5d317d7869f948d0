// Element references passed to the array builtins in place of an array: compiled code
// hands over a ptr value pointing at the variable or element that holds the array, so
// a builtin can write an array that lives inside another one.
#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"

bool LiveWallpaperMode = false;

namespace {

// The sequence number advances on every use of a reference, so a reference made for
// one access is refused on the next.
constexpr uint32_t kReferenceSequenceStep = 16;

}  // namespace

BkValue* ArrayArgument_Resolve(BkValue& argument) {
  if (BkValue_Kind(argument) != KIND_PTR || !argument.ptr) return &argument;
  if (LiveWallpaperMode) {
    // The reference's own flags word holds the number current when it was made, the
    // same word the interpreter compares.
    const bool current = argument.flags == g_ReferenceSequenceNumber;
    g_ReferenceSequenceNumber += kReferenceSequenceStep;
    if (!current) return &argument;
  }
  return static_cast<BkValue*>(argument.ptr);
}

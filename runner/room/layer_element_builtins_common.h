// The shapes the element property builtins share (backgrounds, sprites, particle
// systems): a setter stores its second argument into an element of its kind, a getter
// returns a field of one; a missing element or one of another kind changes nothing and
// gives the getter's not-found value, without a message.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

class CRoom;
struct RoomLayer;
struct LayerElement;

// Declarations of the background, sprite and particle system element builtins.
#define ZV_ELEMENT_BUILTIN(name) \
  void F_##name(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args)

// The element named by argument `n` in the room the layer builtins act on, when it has
// `kind` (a background also needs its record, which every background here has).
LayerElement* ElementArg_FindOfKind(BkValue* args, int n, int32_t kind);

// A setter: result real -1; exactly two arguments, else `message`; then `store` reads the
// second argument into the element when it exists with `kind`.
using ElementStore = void (*)(LayerElement& element, BkValue* args);
void ElementBuiltin_Set(BkValue& result, int argc, BkValue* args, const char* message, int32_t kind,
                        ElementStore store);
// A getter returning a number: result real -1; exactly one argument, else `message`;
// then `notFound`, or what `load` reads from the element when it exists with `kind`.
using ElementLoad = double (*)(const LayerElement& element);
void ElementBuiltin_Get(BkValue& result, int argc, BkValue* args, const char* message, int32_t kind,
                        double notFound, ElementLoad load);

// Blend colours are returned as unsigned 32-bit numbers.
inline double ElementBlend_AsNumber(int32_t blend) { return static_cast<double>(static_cast<uint32_t>(blend)); }

// The destroy builtins of backgrounds and sprites, which remove an element of any kind:
// result real -1; exactly one argument, else `message`. In the running room the element
// waits for the end of the frame (code walking the layers this frame still finds it); in
// any other room it goes at once.
void ElementBuiltin_Destroy(BkValue& result, int argc, BkValue* args, const char* message);

// layer_background_exists and layer_sprite_exists: result real 0; exactly two arguments,
// else `message`; 1 when the layer's first element with the id has `kind`.
void ElementBuiltin_Exists(BkValue& result, int argc, BkValue* args, const char* message, int32_t kind);

// layer_sprite_get_id and layer_particle_get_id: result real -1; exactly two arguments,
// else `message`; the id of the layer's first element named as the second argument
// when that element has `kind`, else -1 (later elements of the name do not count).
void ElementBuiltin_GetIdByName(BkValue& result, int argc, BkValue* args, const char* message, int32_t kind);

// Case-insensitive name match of an element that has a name.
bool LayerElement_NameEquals(const LayerElement& element, const char* name);

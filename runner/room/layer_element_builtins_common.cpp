// The common shapes of the element property builtins.
#include "runner/room/layer_element_builtins_common.h"

#include <strings.h>

#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_element_pending.h"
#include "runner/room/room.h"
#include "runner/value/arguments.h"

LayerElement* ElementArg_FindOfKind(BkValue* args, int n, int32_t kind) {
  LayerElement* element = ElementArg_Find(Room_GetLayerTarget(), args, n);
  return element && element->type == kind ? element : nullptr;
}

void ElementBuiltin_Set(BkValue& result, int argc, BkValue* args, const char* message, int32_t kind,
                        ElementStore store) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 2, message)) return;
  if (LayerElement* element = ElementArg_FindOfKind(args, 0, kind)) store(*element, args);
}

void ElementBuiltin_Get(BkValue& result, int argc, BkValue* args, const char* message, int32_t kind,
                        double notFound, ElementLoad load) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 1, message)) return;
  const LayerElement* element = ElementArg_FindOfKind(args, 0, kind);
  BkValue_AssignReal(result, element ? load(*element) : notFound);
}

bool LayerElement_NameEquals(const LayerElement& element, const char* name) {
  return element.hasName && name && strcasecmp(element.name.c_str(), name) == 0;
}

void ElementBuiltin_Destroy(BkValue& result, int argc, BkValue* args, const char* message) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 1, message)) return;
  const int32_t id = BkGI32(args, 0);
  CRoom* room = Room_GetLayerTarget();
  if (!room) return;
  if (room == Room_Current().record) {
    if (LayerElement* element = room->FindElementById(id)) LayerElements_MarkForRemoval(*element);
  } else {
    LayerElements_RemoveNow(*room, id);
  }
}

void ElementBuiltin_Exists(BkValue& result, int argc, BkValue* args, const char* message, int32_t kind) {
  BkValue_AssignReal(result, 0);
  if (!LayerArgs_CheckCount(argc, 2, message)) return;
  const RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0);
  const int32_t id = BkGI32(args, 1);
  if (!layer) return;
  for (const LayerElement& element : layer->elements)
    if (element.id == id) {
      BkValue_AssignReal(result, element.type == kind ? 1 : 0);
      return;
    }
}

// Only the first element of that name counts, whatever its kind (shared with particles).
void ElementBuiltin_GetIdByName(BkValue& result, int argc, BkValue* args, const char* message, int32_t kind) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 2, message)) return;
  const RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0);
  if (!layer) return;
  const char* name = BkGS(args, 1);
  for (const LayerElement& element : layer->elements)
    if (LayerElement_NameEquals(element, name)) {
      if (element.type == kind) BkValue_AssignReal(result, element.id);
      return;
    }
}

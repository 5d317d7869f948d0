// Layers_Draw and the drawing of the element kinds.
#include "runner/room/layer_draw.h"

#include <algorithm>

#include "runner/base/runtime_error.h"
#include "runner/draw/shader_current.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_types.h"
#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/render/draw_depth.h"
#include "runner/render/graphics_core.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/transform.h"
#include "runner/render/vertex_batch.h"
#include "runner/render/vertex_format.h"
#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_element_clip.h"
#include "runner/room/layer_text_draw.h"
#include "runner/room/room.h"
#include "runner/room/room_state.h"
#include "runner/room/sequence_element_draw.h"
#include "runner/room/tilemap_draw.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/sprite.h"

namespace {

// Visible and live: of destroyed, deactivated, visible and deferred destruction, only
// visible is set.
constexpr uint32_t kDrawableMask =
    INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED | INSTANCE_FLAG_VISIBLE | INSTANCE_FLAG_DEFERRED_DESTROY;
constexpr uint32_t kSequenceDrawn = INSTANCE_FLAG_SEQUENCE_OWNED_2 | INSTANCE_FLAG_DRAWN_BY_SEQUENCE;

// The drawing depth of a layer: the forced depth unclamped, else its own clamped.
void SetLayerDepth(const RoomLayer& layer) {
  if (LayerForceDrawDepth)
    Draw_Depth() = LayerForcedDepth;
  else
    Draw_SetDepth(static_cast<float>(layer.depth));
}

// Draws an instance element; false when the walk of a room layer ends here (deactivated
// instances sit at the end of a room layer's instance run).
bool DrawInstanceElement(const RoomLayer& layer, const LayerElement& element) {
  CObjInstance* instance = Instance_FindById(element.instanceId);
  if (!instance) return true;
  if ((instance->instanceFlags & INSTANCE_FLAG_DEACTIVATED) && layer.kind == 1) return false;
  if ((instance->instanceFlags & kDrawableMask) != INSTANCE_FLAG_VISIBLE) return true;
  if ((instance->instanceFlags & kSequenceDrawn) == kSequenceDrawn || !instance->object) return true;
  if (Object_HasEvent(instance->object, EVENT_DRAW, EVENT_DRAW_NORMAL)) {
    Instance_PerformEventSafe(instance, instance, EVENT_DRAW, EVENT_DRAW_NORMAL);
  } else if (Sprite_Exists(instance->state.spriteIndex) && SpriteDraw_Services().drawInstance) {
    SpriteDraw_Services().drawInstance(instance);
  }
  return true;
}

void DrawSpriteElement(const RoomLayer& layer, const LayerElement& element) {
  if (!Sprite_Exists(element.spriteIndex)) return;
  const SpriteDrawServices& sprites = SpriteDraw_Services();
  const float x = element.x + layer.xOffset, y = element.y + layer.yOffset;
  const auto blend = static_cast<uint32_t>(element.blend);
  if (!element.hTiled && !element.vTiled) {
    if (sprites.drawExt)
      sprites.drawExt(element.spriteIndex, element.imageIndex, x, y, element.xScale, element.yScale, element.angle,
                      blend, element.alpha);
  } else if (sprites.drawTiled) {
    // The element's own area; an empty one (room sprites have none) tiles the view.
    const float* area = element.tileArea;
    sprites.drawTiled(element.spriteIndex, element.imageIndex, x, y, element.xScale, element.yScale, element.hTiled,
                      element.vTiled, area[0], area[1], area[2], area[3], blend, element.alpha);
  }
}

// A colour over the whole target: four corners in clip space with identity matrices.
void DrawColourBackground(uint32_t colour) {
  Matrix4 saved[3], identity;
  for (int32_t kind = 0; kind < 3; ++kind) Matrix_Get(kind, saved[kind]);
  Matrix_Identity(identity);
  Matrix_SetAll(&identity, &identity, &identity);
  RenderStates().PushState();
  RenderStates().SetRenderState(RS_CULLMODE, 0);
  RenderStates().SetRenderState(RS_FOGENABLE, 0);
  struct Vertex {
    float x, y, z;
    uint32_t colour;
  };
  auto* v = reinterpret_cast<Vertex*>(Batch_AllocVertices(PRIM_TRIANGLESTRIP, nullptr, kVertexFormatColour, 4));
  if (v) {
    v[0] = {-1, -1, 1, colour};
    v[1] = {-1, 1, 1, colour};
    v[2] = {1, -1, 1, colour};
    v[3] = {1, 1, 1, colour};
  }
  Batch_Flush();
  Matrix_SetAll(&saved[MATRIX_WORLD], &saved[MATRIX_VIEW], &saved[MATRIX_PROJECTION]);
  RenderStates().PopState(false);
}

}  // namespace

SpriteDrawServices& SpriteDraw_Services() {
  static SpriteDrawServices services;
  return services;
}

void BackgroundElement_Draw(const RoomLayer& layer, const LayerElement& element) {
  if (!element.visible) return;
  if (CSprite* sprite = Sprite_GetByIndex(element.spriteIndex)) {
    float xscale = element.xScale, yscale = element.yScale;
    const CRoom* room = CurrentRoom_Get();
    if (element.stretch && room && sprite->width > 0 && sprite->height > 0) {
      xscale = static_cast<float>(room->width) / static_cast<float>(sprite->width);
      yscale = static_cast<float>(room->height) / static_cast<float>(sprite->height);
    }
    // A background tiles whole frames; a sprite cut for nine-slice drawing would not tile
    // as its author sees it, so it is refused, not drawn some other way.
    if (NineSlice_IsEnabled(sprite->nineSlice)) {
      ShowRuntimeError("Background can't draw sprites that have nine-slice drawing enabled\n");
      return;
    }
    if (!SpriteDraw_Services().drawTiled) return;
    // A background is placed by its top-left corner whatever the sprite's origin.
    const int32_t xOrigin = sprite->xOrigin, yOrigin = sprite->yOrigin;
    sprite->xOrigin = sprite->yOrigin = 0;
    const float* cull = Graphics_View().cullRect;
    SpriteDraw_Services().drawTiled(element.spriteIndex, static_cast<float>(static_cast<int32_t>(element.imageIndex)),
                                    layer.xOffset, layer.yOffset, xscale, yscale, element.hTiled, element.vTiled,
                                    cull[0], cull[1], cull[2] - cull[0], cull[3] - cull[1],
                                    static_cast<uint32_t>(element.blend), element.alpha);
    sprite->xOrigin = xOrigin;
    sprite->yOrigin = yOrigin;
    return;
  }
  const auto alphaByte = static_cast<uint32_t>(std::clamp(static_cast<int32_t>(element.alpha * 255.0f), 0, 255));
  DrawColourBackground(alphaByte << 24 | (static_cast<uint32_t>(element.blend) & 0xFFFFFFu));
}

void Layers_Draw(int32_t typeMask) {
  CRoom* room = CurrentRoom_Get();
  if (!room) return;
  // By layer id, not by pointer: a Draw event may add or remove layers of the room.
  std::vector<int32_t> order;
  order.reserve(room->layers.size());
  for (auto it = room->layers.rbegin(); it != room->layers.rend(); ++it) order.push_back(it->id);
  for (int32_t layerId : order) {
    RoomLayer* layer = room->FindLayerById(layerId);
    if (!layer || !layer->visible || (layer->kind & typeMask) == 0) continue;
    SetLayerDepth(*layer);
    // A layer's shader draws its begin script, its elements and its end script; it is
    // reset after them whatever they set.
    const bool layerShader = layer->shaderIndex != -1;
    if (layerShader) Shader_Set(layer->shaderIndex);
    Layer_RunScript(layer->id, layer->beginScript, EVENT_DRAW, EVENT_DRAW_NORMAL);
    // Elements by id as well: an instance's Draw event may change the layer.
    std::vector<int32_t> elementIds;
    elementIds.reserve(layer->elements.size());
    for (const LayerElement& element : layer->elements) elementIds.push_back(element.id);
    ElementClip clip;
    for (int32_t elementId : elementIds) {
      layer = room->FindLayerById(layerId);
      if (!layer) break;
      auto found = layer->elements.FindById(elementId);
      if (found == layer->elements.end()) continue;
      LayerElement& element = *found;
      if (!element.enabled) continue;
      clip.Apply(*layer, element);
      switch (element.type) {
        case LAYER_ELEMENT_BACKGROUND:
          BackgroundElement_Draw(*layer, element);
          break;
        case LAYER_ELEMENT_INSTANCE:
          if (!DrawInstanceElement(*layer, element)) elementId = -1;
          break;
        case LAYER_ELEMENT_SPRITE:
          DrawSpriteElement(*layer, element);
          break;
        case LAYER_ELEMENT_TILEMAP:
          Tilemap_Draw(Graphics_View().cullRect, layer, element, 0, 0, 0);
          break;
        case LAYER_ELEMENT_TILE:
          TileElement_Draw(Graphics_View().cullRect, *layer, element);
          break;
        case LAYER_ELEMENT_TEXT:
          TextElement_Draw(*layer, element);
          break;
        case LAYER_ELEMENT_SEQUENCE:
          SequenceElement_Draw(Graphics_View().cullRect, *layer, element);
          break;
        default:
          // Particle systems are drawn by their own subsystem's drawing, which joins here.
          break;
      }
      if (elementId == -1) break;
    }
    clip.End();
    if ((layer = room->FindLayerById(layerId)) != nullptr)
      Layer_RunScript(layer->id, layer->endScript, EVENT_DRAW, EVENT_DRAW_NORMAL);
    if (layerShader) Shader_Reset();
  }
  Batch_Flush();
}

// The "ROOM" chunk: room records with their views, placed instances and layers.
#include "tools/datafile/rooms_chunk.h"

#include <cstring>

namespace datafile {

namespace {

constexpr int32_t kFirstInstanceId = 100001;

int32_t ObjectIndexOf(const RoomInstanceDescription& instance, const std::unordered_map<std::string, int32_t>& objects) {
  if (instance.objectIndex >= 0) return instance.objectIndex;
  auto found = objects.find(instance.object);
  return found == objects.end() ? -1 : found->second;
}

void TextOrNone(Writer& w, const std::string& text) {
  if (text.empty())
    w.NoString();
  else
    w.String(text);
}

// A list whose entries point at records written after it: the count, then one slot per
// entry, patched by `write` for each entry as it is written.
template <typename Item, typename Write>
void WriteRecordList(Writer& w, const std::vector<Item>& items, Write write) {
  w.I32(static_cast<int32_t>(items.size()));
  std::vector<uint32_t> slots;
  for (size_t i = 0; i < items.size(); ++i) slots.push_back(w.Reserve32());
  for (size_t i = 0; i < items.size(); ++i) {
    w.PatchHere(slots[i]);
    write(items[i]);
  }
}

void WriteView(Writer& w, const RoomViewDescription& v) {
  for (int32_t value : {int32_t{v.visible}, v.viewX, v.viewY, v.viewW, v.viewH, v.portX, v.portY, v.portW, v.portH,
                        v.hBorder, v.vBorder, v.hSpeed, v.vSpeed, v.followObject})
    w.I32(value);
}

void WriteAssetsOfKind(Writer& w, const std::vector<RoomAssetDescription>& assets, int32_t kind) {
  std::vector<RoomAssetDescription> ofKind;
  for (const RoomAssetDescription& asset : assets)
    if (asset.kind == kind) ofKind.push_back(asset);
  WriteRecordList(w, ofKind, [&](const RoomAssetDescription& a) {
    switch (kind) {
      case 7:  // tile
        for (int32_t value : {a.x, a.y, a.asset, a.regionLeft, a.regionTop, a.regionWidth, a.regionHeight, 0, 0})
          w.I32(value);
        w.F32(a.xScale);
        w.F32(a.yScale);
        w.U32(a.colour);
        break;
      case 4:  // sprite
      case 8:  // sequence
        TextOrNone(w, a.name);
        w.I32(a.asset);
        w.I32(a.x);
        w.I32(a.y);
        w.F32(a.xScale);
        w.F32(a.yScale);
        w.U32(a.colour);
        w.F32(a.imageSpeed);  // the sequence's speed scale
        if (kind == 4)
          w.I32(a.speedType);
        else
          w.I32(0);
        w.F32(a.imageIndex);  // the sequence's head position
        w.F32(a.angle);
        break;
      case 6:  // particle system
        TextOrNone(w, a.name);
        w.I32(-1);
        w.I32(a.asset);
        w.I32(a.x);
        w.I32(a.y);
        w.F32(a.xScale);
        w.F32(a.yScale);
        w.U32(a.colour);
        w.F32(a.angle);
        break;
      case 9:  // text
        TextOrNone(w, a.name);
        w.I32(a.x);
        w.I32(a.y);
        w.I32(a.asset);
        w.F32(a.xScale);
        w.F32(a.yScale);
        w.F32(a.angle);
        w.U32(a.colour);
        w.F32(0);
        w.F32(0);
        TextOrNone(w, a.text);
        w.I32(0);                                          // alignment
        for (int i = 0; i < 3; ++i) w.F32(0);              // spacings
        w.F32(-1);                                         // frame width
        w.F32(-1);                                         // frame height
        for (int i = 0; i < 3; ++i) w.I32(0);              // wrap, wrap mode, carried value
        break;
    }
  });
}

void WriteLayer(Writer& w, const RoomLayerDescription& layer, int32_t id, const std::vector<int32_t>& instanceIds) {
  TextOrNone(w, layer.name);
  w.I32(id);
  w.I32(layer.type);
  w.I32(layer.depth);
  w.F32(layer.xOffset);
  w.F32(layer.yOffset);
  w.F32(layer.hSpeed);
  w.F32(layer.vSpeed);
  w.I32(layer.visible);
  w.I32(layer.effectEnabled);
  TextOrNone(w, layer.effect);
  w.I32(static_cast<int32_t>(layer.effectParameters.size()));
  for (const RoomEffectParameterDescription& parameter : layer.effectParameters) {
    w.I32(parameter.kind);
    TextOrNone(w, parameter.name);
    w.String(parameter.value);
  }
  switch (layer.type) {
    case 1:
      for (int32_t value : {int32_t{layer.backgroundVisible}, int32_t{layer.foreground}, layer.sprite,
                            int32_t{layer.hTiled}, int32_t{layer.vTiled}, int32_t{layer.stretch}})
        w.I32(value);
      w.U32(layer.colour);
      w.F32(layer.imageIndex);
      w.F32(layer.imageSpeed);
      w.I32(layer.speedType);
      break;
    case 2: {
      std::vector<int32_t> indices = layer.instances;
      for (const RoomElementDescription& element : layer.elements)
        if (element.type == 2) indices.push_back(element.instance);
      w.I32(static_cast<int32_t>(indices.size()));
      for (int32_t index : indices)
        w.I32(index >= 0 && static_cast<size_t>(index) < instanceIds.size() ? instanceIds[static_cast<size_t>(index)] : -1);
      break;
    }
    case 3: {
      std::vector<uint32_t> lists;
      for (int i = 0; i < 5; ++i) lists.push_back(w.Reserve32());
      const int32_t kinds[5] = {7, 4, 8, 6, 9};
      for (int i = 0; i < 5; ++i) {
        w.PatchHere(lists[static_cast<size_t>(i)]);
        WriteAssetsOfKind(w, layer.assets, kinds[i]);
      }
      break;
    }
    case 4: {
      w.I32(layer.tileset);
      w.I32(layer.tilesWide);
      w.I32(layer.tilesHigh);
      const std::vector<uint8_t> coded = EncodeTileCells(layer.cells);
      w.Bytes(coded.data(), coded.size());
      break;
    }
    default:
      break;
  }
}

void WriteInstance(Writer& w, CodeTable& code, const RoomInstanceDescription& instance, int32_t objectIndex, int32_t id) {
  w.I32(instance.x);
  w.I32(instance.y);
  w.I32(objectIndex);
  w.I32(id);
  w.I32(code.IndexOf(instance.creationCode));
  w.F32(instance.xScale);
  w.F32(instance.yScale);
  w.F32(instance.imageSpeed);
  w.I32(instance.imageIndex);
  w.U32(instance.colour);
  w.F32(instance.angle);
  w.I32(code.IndexOf(instance.preCreationCode));
}

void WriteRoom(Writer& w, CodeTable& code, const RoomDescription& room, const std::unordered_map<std::string, int32_t>& objects,
               int32_t& nextInstanceId, int32_t& nextLayerId) {
  TextOrNone(w, room.name);
  TextOrNone(w, room.caption);
  w.I32(room.width);
  w.I32(room.height);
  w.I32(room.speed);
  w.I32(room.persistent);
  w.I32(0);
  w.I32(0);
  w.I32(code.IndexOf(room.creationCode));
  w.U16(static_cast<uint16_t>((room.viewsEnabled ? 1 : 0) | (room.clearViewBackground ? 2 : 0) |
                              (room.clearDisplayBuffer ? 0 : 4)));
  w.U16(static_cast<uint16_t>(room.version));
  const uint32_t backgrounds = w.Reserve32(), views = w.Reserve32(), instances = w.Reserve32(), tiles = w.Reserve32(),
                 creationOrder = w.Reserve32();
  w.I32(room.physicsWorld);
  for (int i = 0; i < 4; ++i) w.I32(0);
  w.F32(room.gravityX);
  w.F32(room.gravityY);
  w.F32(room.pixelsToMetres);
  const uint32_t layers = w.Reserve32(), sequences = w.Reserve32();

  w.PatchHere(backgrounds);
  w.I32(0);
  w.PatchHere(tiles);
  w.I32(0);

  std::vector<RoomViewDescription> eight = room.views;
  eight.resize(8);
  w.PatchHere(views);
  WriteRecordList(w, eight, [&](const RoomViewDescription& view) { WriteView(w, view); });

  std::vector<int32_t> ids;
  for (const RoomInstanceDescription& instance : room.instances) ids.push_back(instance.id >= 0 ? instance.id : nextInstanceId++);
  w.PatchHere(instances);
  size_t at = 0;
  WriteRecordList(w, room.instances, [&](const RoomInstanceDescription& instance) {
    WriteInstance(w, code, instance, ObjectIndexOf(instance, objects), ids[at++]);
  });

  w.PatchHere(creationOrder);
  w.I32(static_cast<int32_t>(ids.size()));
  for (int32_t id : ids) w.I32(id);

  w.PatchHere(layers);
  WriteRecordList(w, room.layers, [&](const RoomLayerDescription& layer) {
    WriteLayer(w, layer, layer.id >= 0 ? layer.id : nextLayerId++, ids);
  });

  w.PatchHere(sequences);
  w.I32(static_cast<int32_t>(room.sequences.size()));
  for (int32_t sequence : room.sequences) w.I32(sequence);
}

}  // namespace

std::vector<uint8_t> EncodeTileCells(const std::vector<uint32_t>& cells) {
  std::vector<uint8_t> out;
  auto put = [&](uint32_t cell) {
    uint8_t bytes[4];
    std::memcpy(bytes, &cell, 4);
    out.insert(out.end(), bytes, bytes + 4);
  };
  size_t i = 0;
  while (i < cells.size()) {
    size_t same = 1;
    while (i + same < cells.size() && cells[i + same] == cells[i] && same < 128) ++same;
    if (same >= 2) {
      out.push_back(static_cast<uint8_t>(0x80 | (same - 1)));
      put(cells[i]);
      i += same;
      continue;
    }
    // A literal run up to the next pair of equal neighbours.
    size_t literal = 0;
    while (i + literal < cells.size() && literal < 127 &&
           !(i + literal + 1 < cells.size() && cells[i + literal + 1] == cells[i + literal]))
      ++literal;
    if (literal == 0) literal = 1;
    out.push_back(static_cast<uint8_t>(literal));
    for (size_t k = 0; k < literal; ++k) put(cells[i + k]);
    i += literal;
  }
  return out;
}

void WriteRoomsChunk(Writer& w, CodeTable& code, const std::vector<RoomDescription>& rooms,
                     const std::unordered_map<std::string, int32_t>& objectIndices) {
  w.BeginChunk("ROOM");
  int32_t nextInstanceId = kFirstInstanceId;
  int32_t nextLayerId = 1;
  WriteRecordList(w, rooms, [&](const RoomDescription& room) {
    WriteRoom(w, code, room, objectIndices, nextInstanceId, nextLayerId);
  });
  w.EndChunk();
}

}  // namespace datafile

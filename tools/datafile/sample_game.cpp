#include "tools/datafile/sample_game.h"

namespace datafile {

GameDescription SampleGameDescription() {
  GameDescription game;
  game.header.name = "ZvdataSample";
  game.header.displayName = "Zvdata Sample";
  game.header.gameId = 7;
  game.header.windowWidth = 320;
  game.header.windowHeight = 240;
  game.scripts = {kSampleScript};
  game.globalInit = {kSampleGlobalScript};
  game.gameEnd = {kSampleGameEnd};
  ObjectDescription object;
  object.name = kSampleObject;
  object.events.push_back(EventDescription{0, 0, kSampleCreateEvent});
  game.objects.push_back(object);
  RoomDescription room;
  room.name = "rZvdataSample";
  room.width = 320;
  room.height = 240;
  RoomInstanceDescription instance;
  instance.object = kSampleObject;
  instance.x = 16;
  instance.y = 32;
  room.instances.push_back(instance);
  RoomLayerDescription layer;
  layer.name = "Instances";
  RoomElementDescription element;
  element.type = 2;
  element.instance = 0;
  layer.elements.push_back(element);
  room.layers.push_back(layer);
  game.rooms.push_back(room);
  game.emptyChunks = {"SPRT", "SOND", "FONT", "TXTR", "SHDR", "SEQN"};
  return game;
}

}  // namespace datafile

// The two passes over the game data file and the state they keep.
#include "runner/texture/font_chunk.h"
#include "runner/app/game_data.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runner/app/code_link.h"
#include "runner/app/game_data_state.h"
#include "runner/data/game_data_error.h"
#include "runner/data/game_data_reader.h"
#include "runner/app/script_chunk.h"
#include "runner/draw/font_sdf.h"
#include "runner/draw/shader_chunk.h"
#include "runner/draw/shader_table.h"
#include "runner/extension/extension_package.h"
#include "runner/instance/lifecycle.h"
#include "runner/instance/object_chunk.h"
#include "runner/instance/object_table.h"
#include "runner/instance/path.h"
#include "runner/builtins/tag_manager.h"
#include "runner/room/language_table.h"
#include "runner/room/room.h"
#include "runner/room/room_chunk.h"
#include "runner/room/tileset.h"
#include "runner/room/timeline.h"
#include "runner/texture/embedded_images.h"
#include "runner/texture/texture_group.h"
#include "runner/texture/texture_pages_chunk.h"
#include "runner/script/compiled_code.h"
#include "runner/base/console.h"
#include "runner/value/gc.h"
#include "runner/value/script_table.h"
#include "runner/value/variables.h"
#include "runner/script/compiled.h"

namespace {

// The FORM header must name the file and its length account for the whole of it;
// reported by the first pass only.
bool ContainerIsWhole(const uint8_t* bytes, size_t size, bool report) {
  if (size < 8) {
    if (report) GameData_Fail("Error on load\nThe game data is too short to be a game data file (%zu bytes)\n", size);
    return false;
  }
  if (std::memcmp(bytes, "FORM", 4) != 0) {
    if (report) GameData_Fail("Error on load\nThis is not a game data file: it does not begin with FORM\n");
    return false;
  }
  uint32_t formLength = 0;
  std::memcpy(&formLength, bytes + 4, 4);
  if (uint64_t{formLength} + 8 != size) {
    if (report)
      GameData_Fail("Error attempting to load game data file with unexpected size %zu szFORM %u\n", size, formLength);
    return false;
  }
  return true;
}

// A chunk tag as text for messages: bytes that are not printable show as '?'.
void PrintableTag(const uint8_t* tag, char out[5]) {
  for (int i = 0; i < 4; ++i) out[i] = tag[i] >= 0x20 && tag[i] < 0x7F ? static_cast<char>(tag[i]) : '?';
  out[4] = '\0';
}

// Visits every chunk of a well-formed container in file order; stops (false) when a
// chunk runs past the end of the file or the visitor answers false.
template <typename Visit>
bool ForEachChunk(const GameDataView& file, Visit visit) {
  uint64_t position = 8;
  while (position < file.size) {
    uint32_t length = 0;
    if (!file.Contains(position, 8) || !file.ReadU32(position + 4, &length)) {
      GameData_Fail("Error on load\nFORM: the chunk header at %llu runs past the end of the file\n",
                    static_cast<unsigned long long>(position));
      return false;
    }
    char tag[5] = {};
    std::memcpy(tag, file.base + position, 4);
    const uint64_t body = position + 8;
    if (!file.Contains(body, length)) {
      char printable[5];
      PrintableTag(file.base + position, printable);
      GameData_Fail("Error on load\nFORM: chunk %s of %u bytes at %llu runs past the end of the file\n", printable,
                    length, static_cast<unsigned long long>(position));
      return false;
    }
    if (!visit(tag, static_cast<uint32_t>(body), length)) return false;
    position = body + length;
  }
  return true;
}

// A chunk that holds a count, then that many 32-bit words (GLOB, ZVEN, STRG).
template <typename T>
bool ReadWordList(const GameDataView& file, const char* tag, uint32_t chunkOffset, uint32_t chunkLength,
                  const char* what, std::vector<T>& out) {
  GameDataReader in(file, tag, chunkOffset, chunkLength);
  const GameDataList list = in.ChunkList(what);
  out.resize(list.Count());
  for (uint32_t i = 0; i < list.Count(); ++i) out[i] = static_cast<T>(list.Word(i));
  return in.Ok();
}

bool KnownWithoutLoader(const char* tag) {
  // Chunks of subsystems that take nothing from the file yet, and those this pass
  // leaves alone: accepted and passed over, so files carrying them still load.
  static const char* const kPassedOver[] = {
      "STRG", "VARI", "DAFL", "EXTN", "HELP", "RASP", "PSPS", "STAT", "SOND", "NINE", "PSEM",
      "SEQN", "OPTN", "AUDO", "AGRP", "UILR", "FEDS", "PSYS", "SPRT", "ACRV", "FEAT"};
  for (const char* known : kPassedOver)
    if (std::memcmp(tag, known, 4) == 0) return true;
  return false;
}

// The second pass's handling of one chunk; `unknown` is set for a tag no loader knows.
bool DispatchChunk(const GameDataView& file, const char* tag, uint32_t offset, uint32_t length, bool& unknown) {
  GameDataStateRecord& state = GameData_State();
  const GameDataChunk chunk{file, offset, length, state.header.format};
  if (std::memcmp(tag, "GEN8", 4) == 0) return Header_Load(file, offset, length);
  if (std::memcmp(tag, "GLOB", 4) == 0) return ReadWordList(file, tag, offset, length, "code", state.globalInitCodes);
  if (std::memcmp(tag, "ZVEN", 4) == 0) return ReadWordList(file, tag, offset, length, "code", state.gameEndCodes);
  if (std::memcmp(tag, "FUNC", 4) == 0)
    return Functions_LinkChunk(state.bytes, state.size, offset, length, state.header.newerFormat);
  if (std::memcmp(tag, "CODE", 4) == 0) return Code_LoadChunk(chunk);
  if (std::memcmp(tag, "OBJT", 4) == 0) return Object_LoadChunk(chunk);
  if (std::memcmp(tag, "ROOM", 4) == 0) return Rooms_LoadChunk(chunk);
  if (std::memcmp(tag, "PATH", 4) == 0) return Path_LoadChunk(chunk);
  if (std::memcmp(tag, "TMLN", 4) == 0) return Timeline_LoadChunk(chunk);
  if (std::memcmp(tag, "BGND", 4) == 0) return Tileset_LoadChunk(chunk);
  if (std::memcmp(tag, "TAGS", 4) == 0) return TagManager_LoadChunk(chunk);
  if (std::memcmp(tag, "LANG", 4) == 0) return Language_LoadChunk(chunk);
  if (std::memcmp(tag, "SHDR", 4) == 0) return Shader_LoadChunk(chunk);
  if (std::memcmp(tag, "TPAG", 4) == 0) return TexturePages_LoadEntries(chunk);
  if (std::memcmp(tag, "TXTR", 4) == 0) return TexturePages_LoadPages(chunk);
  if (std::memcmp(tag, "TGIN", 4) == 0) return TextureGroups_Load(chunk);
  if (std::memcmp(tag, "EMBI", 4) == 0) return EmbeddedImages_Load(chunk);
  if (std::memcmp(tag, "FONT", 4) == 0) return Font_LoadChunk(chunk);
  if (std::memcmp(tag, "SCPT", 4) == 0) {
    state.hasScripts = true;
    return Script_LoadChunk(chunk);
  }
  if (KnownWithoutLoader(tag)) return true;
  uint32_t number = 0;
  std::memcpy(&number, tag, 4);
  GameData_Fail("unknown Chunk %s:%d\n", tag, static_cast<int>(number));
  unknown = true;
  return true;
}

}  // namespace

GameDataStateRecord& GameData_State() {
  static GameDataStateRecord state;
  return state;
}

void GameData_Trace(const char* format, ...) {
  char message[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  TraceConsole_Get()->Write(message);
}

bool Code_Load(uint8_t* bytes, size_t size) {
  GameDataStateRecord& state = GameData_State();
  state.bytes = bytes;
  state.size = size;
  state.hasCode = false;
  state.header = GameDataHeader{};
  if (!ContainerIsWhole(bytes, size, true)) return false;
  const GameDataView file{bytes, size};
  return ForEachChunk(file, [&](const char* tag, uint32_t offset, uint32_t length) {
    if (std::memcmp(tag, "STRG", 4) == 0) {
      GameData_Trace("ID_STRG\n");
      return ReadWordList(file, tag, offset, length, "string", state.stringOffsets);
    }
    if (std::memcmp(tag, "CODE", 4) == 0) {
      GameData_Trace("Code_Load()\n");
      state.hasCode = true;
      return true;
    }
    if (std::memcmp(tag, "VARI", 4) == 0) {
      GameData_Trace("VARI_Load()\n");
      // A variable chunk too short to hold entries links nothing; it does not stop the load.
      return Variables_LinkChunk(bytes, size, offset, length, state.header.newerFormat) ||
             length < kVariableChunkMinimum;
    }
    if (std::memcmp(tag, "GEN7", 4) == 0 || std::memcmp(tag, "GEN8", 4) == 0 || std::memcmp(tag, "GENL", 4) == 0) {
      GameData_Trace("Get Header Information\n");
      return Header_ReadFields(file, tag, offset, length);
    }
    if (std::memcmp(tag, "EXTN", 4) == 0)
      return Extension_LoadChunkAndLibraries(GameDataChunk{file, offset, length, state.header.format});
    return true;
  });
}

bool GameData_LoadAll(uint8_t* bytes, size_t size) {
  GameDataStateRecord& state = GameData_State();
  GameData_Trace("initialise everything! %p, %u\n", static_cast<const void*>(bytes), static_cast<unsigned>(size));
  state.bytes = bytes;
  state.size = size;
  // Tile cells that lie in the file are still run-length coded: the room copy decodes
  // what it finds inside this image.
  GameData_SetImage(bytes, size);
  state.globalInitCodes.clear();
  state.gameEndCodes.clear();
  state.hasScripts = false;
  CompiledCode_ClearTable();
  Script_Init();
  Object_CreateTable();
  // Registries a chunk fills start empty, so a file without that chunk has none.
  Timeline_Reset();
  Tilesets_FreeAll();
  TagManager_Clear();
  Language_Free();
  Shaders_FreeAll();
  TexturePages_Reset();
  // Global variables are slots of the global object, which refuses every global set or
  // read by name until it has a slot count: room for every declared global and every
  // name the variable table holds before it grows.
  if (g_GlobalObject) g_GlobalObject->memberCountHint = VariableTables_GlobalSlotCount();
  // A mismatched container was reported by the first pass; this pass walks nothing.
  if (!ContainerIsWhole(bytes, size, false)) return false;
  const GameDataView file{bytes, size};
  bool unknown = false;
  const bool walked = ForEachChunk(file, [&](const char* tag, uint32_t offset, uint32_t length) {
    GameData_Trace("Process Chunk: %s   %u  (%4.2fMB)\n", tag, length, length / 1048576.0);
    if (length == 0) return true;
    return DispatchChunk(file, tag, offset, length, unknown);
  });
  if (!walked) return false;
  // The SDF font shaders are shader assets: found once every chunk is in.
  FontSdf_LoadShaders();
  // Page entries name pages by position until every page has its slot.
  TexturePages_Finish();
  // A file without script records (a fixture of objects alone) runs the compiled
  // scripts in the order they registered.
  if (!state.hasScripts) zvk::Scripts_RegisterAll();
  if (!CompiledCode_Link()) return false;
  // Game_RequestEnd runs this list once, when the game ends.
  GameEnd_SetCodeList(state.gameEndCodes);
  return !unknown;
}

bool LoadGameData() {
  GameData_Trace("LoadGameData()\n");
  GameDataStateRecord& state = GameData_State();
  return GameData_LoadAll(state.owned.data(), state.owned.size());
}

bool GameData_LoadFromMemory(const uint8_t* bytes, size_t size) {
  GameDataStateRecord& state = GameData_State();
  state.owned.assign(bytes, bytes + size);
  // A vector of no bytes has no storage; the passes still need a valid pointer.
  if (state.owned.empty()) state.owned.reserve(1);
  uint8_t* data = state.owned.data();
  return Code_Load(data, size) && GameData_LoadAll(data, size);
}

void GameData_FreeAll() {
  GameDataStateRecord& state = GameData_State();
  CompiledCode_ClearTable();
  GameEnd_SetCodeList({});  // its code indices name the file's code
  GameData_SetImage(nullptr, 0);
  // The tag and language tables borrow their texts from the file.
  TagManager_Clear();
  Language_Free();
  state = GameDataStateRecord{};
}

GameDataView GameData_View() { return GameDataView{GameData_State().bytes, GameData_State().size}; }
const GameDataHeader& GameData_Header() { return GameData_State().header; }
const std::vector<uint32_t>& GameData_StringOffsets() { return GameData_State().stringOffsets; }
const std::vector<int32_t>& GameData_GlobalInitCodes() { return GameData_State().globalInitCodes; }
const std::vector<int32_t>& GameData_GameEndCodes() { return GameData_State().gameEndCodes; }
bool GameData_HasCode() { return GameData_State().hasCode; }
uint8_t GameData_Format() { return GameData_State().header.format; }

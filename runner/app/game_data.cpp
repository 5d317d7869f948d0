// The two passes over the game data file and the state they keep.
#include "runner/app/game_data.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "runner/app/code_link.h"
#include "runner/app/command_line.h"
#include "runner/app/game_data_error.h"
#include "runner/app/game_data_options.h"
#include "runner/app/game_data_state.h"
#include "runner/app/script_chunk.h"
#include "runner/extension/extension_package.h"
#include "runner/instance/lifecycle.h"
#include "runner/instance/object_chunk.h"
#include "runner/instance/object_table.h"
#include "runner/instance/path.h"
#include "runner/room/room_chunk.h"
#include "runner/script/compiled_code.h"
#include "runner/base/console.h"
#include "runner/value/script_table.h"
#include "runner/script/compiled.h"

namespace {

// The FORM length must account for the whole file; reported by the first pass.
bool ContainerSizeMatches(const uint8_t* bytes, size_t size, bool report) {
  uint32_t formLength = 0;
  if (size >= 8) std::memcpy(&formLength, bytes + 4, 4);
  if (size < 8 || std::memcmp(bytes, "FORM", 4) != 0 || static_cast<uint64_t>(formLength) + 8 != size) {
    if (report)
      GameData_Fail("Error attempting to load game data file with unexpected size %d szFORM %d\n",
                    static_cast<int>(size), static_cast<int>(formLength));
    return false;
  }
  return true;
}

// Visits every chunk of a well-formed container in file order; stops (false) when a
// chunk runs past the end of the file or the visitor answers false.
template <typename Visit>
bool ForEachChunk(const GameDataView& file, Visit visit) {
  uint64_t position = 8;
  while (position < file.size) {
    uint32_t length = 0;
    if (!file.Contains(position, 8) || !file.ReadU32(position + 4, &length)) {
      GameData_Fail("Error on load\nChunk header at %u runs past the end of the file\n", static_cast<unsigned>(position));
      return false;
    }
    char tag[5] = {};
    std::memcpy(tag, file.base + position, 4);
    const uint64_t body = position + 8;
    if (!file.Contains(body, length)) {
      GameData_Fail("Error on load\nChunk %s at %u of length %u runs past the end of the file\n", tag,
                    static_cast<unsigned>(position), length);
      return false;
    }
    if (!visit(tag, static_cast<uint32_t>(body), length)) return false;
    position = body + length;
  }
  return true;
}

// A "count, then that many 32-bit words" list (GLOB, ZVEN, STRG).
template <typename T>
bool ReadWordList(const GameDataView& file, uint32_t chunkOffset, uint32_t chunkLength, const char* tag,
                  std::vector<T>& out) {
  uint32_t count = 0;
  out.clear();
  if (!file.ReadU32(chunkOffset, &count) || chunkLength < 4 || count > (chunkLength - 4) / 4) {
    GameData_Fail("Error on load\nChunk %s holds a list longer than the chunk\n", tag);
    return false;
  }
  out.resize(count);
  for (uint32_t i = 0; i < count; ++i) file.ReadU32(chunkOffset + 4 + 4ull * i, reinterpret_cast<uint32_t*>(&out[i]));
  return true;
}

// The first-pass header fields; the second pass (Header_Load) reads them again.
bool ReadHeader(const GameDataView& file, uint32_t chunkOffset, uint32_t chunkLength) {
  GameDataHeader header;
  auto word = [&](uint32_t at, auto* out) { return at + sizeof(*out) <= chunkLength && file.ReadU32(chunkOffset + at, reinterpret_cast<uint32_t*>(out)); };
  auto text = [&](uint32_t at, const char* fallback) -> const char* {
    uint32_t offset = 0;
    if (!word(at, &offset) || offset == 0) return fallback;
    const char* found = file.StringAt(offset);
    if (!found) GameData_Fail("Error on load\nHeader field at %u names a text outside the file\n", at);
    return found;
  };
  if (!file.Contains(chunkOffset, chunkLength) || chunkLength < 44 || !file.ReadU8(chunkOffset, &header.debugOff) || !file.ReadU8(chunkOffset + 1, &header.format)) {
    GameData_Fail("Error on load\nHeader chunk is too short (%u bytes)\n", chunkLength);
    return false;
  }
  header.configName = text(8, "Default");
  word(12, &header.instanceIdStart);
  word(16, &header.tileIdStart);
  word(20, &header.gameId);
  for (uint32_t i = 0; i < 4; ++i) word(24 + 4 * i, &header.gameIdExtra[i]);
  header.name = text(40, "");
  if (!header.configName || !header.name) return false;
  if (header.format >= 8) {
    word(60, &header.windowWidth);
    word(64, &header.windowHeight);
    word(68, &header.optionFlags);
    if (RunnerOptions_Global().windowedStart) header.optionFlags &= ~kGameDataOptionFullScreen;
  }
  word(72, &header.kept72);
  if (76 + 16 <= chunkLength) std::memcpy(header.kept76, file.base + chunkOffset + 76, 16);
  if (92 + 8 <= chunkLength) std::memcpy(&header.kept92, file.base + chunkOffset + 92, 8);
  if (header.format >= 10) {
    header.displayName = text(100, "");
    if (!header.displayName) return false;
  }
  if (header.format >= 12 && 112 + 8 <= chunkLength) std::memcpy(&header.usageFlags, file.base + chunkOffset + 112, 8);
  header.newerFormat = header.format >= 15;
  const uint32_t listAt = Header_RoomOrderPosition(header.format);
  header.roomOrderOffset = listAt + 4 <= chunkLength ? chunkOffset + listAt : 0;
  GameDataState().header = header;
  return true;
}

bool KnownWithoutLoader(const char* tag) {
  // Chunks of subsystems that take nothing from the file yet, and those this pass
  // leaves alone: accepted and passed over, so files carrying them still load.
  static const char* const kPassedOver[] = {
      "STRG", "VARI", "DAFL", "EXTN", "HELP", "RASP", "PSPS", "STAT", "BGND", "SOND", "NINE", "TPAG",
      "LANG", "PATH", "EMBI", "PSEM", "TGIN", "TMLN", "SEQN", "OPTN", "AUDO", "AGRP", "SHDR", "UILR",
      "TXTR", "FEDS", "TAGS", "PSYS", "FONT", "SPRT", "ACRV", "FEAT"};
  for (const char* known : kPassedOver)
    if (std::memcmp(tag, known, 4) == 0) return true;
  return false;
}

// The second pass's handling of one chunk; `unknown` is set for a tag no loader knows.
bool DispatchChunk(const GameDataView& file, const char* tag, uint32_t offset, uint32_t length, bool& unknown) {
  GameDataStateRecord& state = GameDataState();
  if (std::memcmp(tag, "GEN8", 4) == 0) return Header_Load(file, offset, length);
  if (std::memcmp(tag, "GLOB", 4) == 0) return ReadWordList(file, offset, length, tag, state.globalInitCodes);
  if (std::memcmp(tag, "ZVEN", 4) == 0) return ReadWordList(file, offset, length, tag, state.gameEndCodes);
  if (std::memcmp(tag, "FUNC", 4) == 0)
    return Functions_LinkChunk(state.bytes, state.size, offset, length, state.header.newerFormat);
  if (std::memcmp(tag, "CODE", 4) == 0) return Code_LoadChunk(file, offset, length);
  if (std::memcmp(tag, "OBJT", 4) == 0) return Object_LoadChunk(file, offset, length);
  if (std::memcmp(tag, "ROOM", 4) == 0) return Rooms_LoadChunk(file, offset, length);
  if (std::memcmp(tag, "PATH", 4) == 0) return Path_LoadChunk(file, offset, length);
  if (std::memcmp(tag, "SCPT", 4) == 0) {
    state.hasScripts = true;
    return Script_LoadChunk(file, offset, length);
  }
  if (KnownWithoutLoader(tag)) return true;
  uint32_t number = 0;
  std::memcpy(&number, tag, 4);
  GameData_Fail("unknown Chunk %s:%d\n", tag, static_cast<int>(number));
  unknown = true;
  return true;
}

}  // namespace

GameDataStateRecord& GameDataState() {
  static GameDataStateRecord state;
  return state;
}

uint32_t Header_RoomOrderPosition(uint8_t format) {
  // The list follows the last field the format has: the usage flags word (12 and later),
  // the display name (10 and 11), else the kept words.
  if (format >= 12) return 120;
  if (format >= 10) return 104;
  return 100;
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
  GameDataStateRecord& state = GameDataState();
  state.bytes = bytes;
  state.size = size;
  state.hasCode = false;
  state.header = GameDataHeader{};
  if (!ContainerSizeMatches(bytes, size, true)) return false;
  const GameDataView file{bytes, size};
  return ForEachChunk(file, [&](const char* tag, uint32_t offset, uint32_t length) {
    if (std::memcmp(tag, "STRG", 4) == 0) {
      GameData_Trace("ID_STRG\n");
      return ReadWordList(file, offset, length, tag, state.stringOffsets);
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
      return ReadHeader(file, offset, length);
    }
    if (std::memcmp(tag, "EXTN", 4) == 0) return Extension_LoadChunkAndLibraries(file, offset, length);
    return true;
  });
}

bool Header_Load(const GameDataView& file, uint32_t chunkOffset, uint32_t chunkLength) {
  if (!ReadHeader(file, chunkOffset, chunkLength)) return false;
  const GameDataHeader& header = GameDataState().header;
  return header.roomOrderOffset == 0 || RoomOrder_Load(file, header.roomOrderOffset);
}

bool GameData_LoadAll(uint8_t* bytes, size_t size) {
  GameDataStateRecord& state = GameDataState();
  GameData_Trace("initialise everything! %p, %u\n", static_cast<const void*>(bytes), static_cast<unsigned>(size));
  state.bytes = bytes;
  state.size = size;
  state.globalInitCodes.clear();
  state.gameEndCodes.clear();
  state.hasScripts = false;
  CompiledCode_ClearTable();
  Script_Init();
  Object_CreateTable();
  // A mismatched container was reported by the first pass; this pass walks nothing.
  if (!ContainerSizeMatches(bytes, size, false)) return false;
  const GameDataView file{bytes, size};
  bool unknown = false;
  const bool walked = ForEachChunk(file, [&](const char* tag, uint32_t offset, uint32_t length) {
    GameData_Trace("Process Chunk: %s   %u  (%4.2fMB)\n", tag, length, length / 1048576.0);
    if (length == 0) return true;
    return DispatchChunk(file, tag, offset, length, unknown);
  });
  if (!walked) return false;
  // A file without script records (a fixture of objects alone) runs the compiled
  // scripts in the order they registered.
  if (!state.hasScripts) zvk::Scripts_RegisterAll();
  CompiledCode_Link();
  // Game_RequestEnd runs this list once, when the game ends.
  GameEnd_SetCodeList(state.gameEndCodes);
  return !unknown;
}

bool LoadGameData() {
  GameData_Trace("LoadGameData()\n");
  GameDataStateRecord& state = GameDataState();
  return GameData_LoadAll(state.owned.data(), state.owned.size());
}

bool RunnerLoadGame() {
  GameDataStateRecord& state = GameDataState();
  const std::string path = RunnerOptions_Global().gameFile;
  GameData_Trace("RunnerLoadGame: %s\n", path.c_str());
  GameData_Trace("BkG Game launching. Game file: %s\n", path.c_str());
  // options.ini sits beside the game file.
  const size_t slash = path.find_last_of('/') != std::string::npos ? path.find_last_of('/') : path.find_last_of('\\');
  const std::string iniPath = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/options.ini";
  GameData_Trace("Checking if INIFile exists at %s\n", iniPath.c_str());
  std::ifstream ini(iniPath, std::ios::binary);
  if (ini) {
    GameData_Trace("INIFile %s Exists, loading....\n", iniPath.c_str());
    const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    Options_ReadIni(text.c_str());
  } else {
    Options_ReadIni(nullptr);
  }
  std::ifstream in(path, std::ios::binary);
  state.owned.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (path.empty() || !in || state.owned.empty()) {
    ReleaseConsole_Printf("FAILED to load File %s\n", path.c_str());
    GameData_Fail("Unable to find game!!: %s", path.c_str());
    state.owned.clear();
    return false;
  }
  ReleaseConsole_Printf("Loaded File %s(%d)\n", path.c_str(), static_cast<int>(state.owned.size()));
  state.bytes = state.owned.data();
  state.size = state.owned.size();
  return true;
}

bool GameData_LoadFromMemory(const uint8_t* bytes, size_t size) {
  GameDataStateRecord& state = GameDataState();
  state.owned.assign(bytes, bytes + size);
  // A vector of no bytes has no storage; the passes still need a valid pointer.
  if (state.owned.empty()) state.owned.reserve(1);
  uint8_t* data = state.owned.data();
  return Code_Load(data, size) && GameData_LoadAll(data, size);
}

void GameData_FreeAll() {
  GameDataStateRecord& state = GameDataState();
  CompiledCode_ClearTable();
  GameEnd_SetCodeList({});  // its code indices name the file's code
  state = GameDataStateRecord{};
}

GameDataView GameData_View() { return GameDataView{GameDataState().bytes, GameDataState().size}; }
const GameDataHeader& GameData_Header() { return GameDataState().header; }
const std::vector<uint32_t>& GameData_StringOffsets() { return GameDataState().stringOffsets; }
const std::vector<int32_t>& GameData_GlobalInitCodes() { return GameDataState().globalInitCodes; }
const std::vector<int32_t>& GameData_GameEndCodes() { return GameDataState().gameEndCodes; }
bool GameData_HasCode() { return GameDataState().hasCode; }
uint8_t GameData_Format() { return GameDataState().header.format; }

// "hiscore.dat": the high-score table's file in the save area (see high_score.h).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "runner/base/console.h"
#include "runner/room/high_score.h"
#include "runner/room/high_score_state.h"
#include "runner/script/save_area.h"

namespace {

constexpr char kFileName[] = "hiscore.dat";
constexpr char kTag[4] = {'H', 'I', 'S', 'C'};
constexpr uint8_t kPadByte = 0xF0;
constexpr size_t kHeaderBytes = 8;  // tag, total size
// Far more than ten entries of the longest names: a larger file is not a table.
constexpr long kMaxFileBytes = 64 * 1024;

// Set when the load rejected the file: the save keeps it aside before replacing it.
bool g_RejectedFileOnDisk = false;

size_t PaddedLength(size_t n) { return (n + 3) & ~size_t{3}; }

void PutI32(std::vector<uint8_t>& out, int32_t value) {
  uint8_t bytes[4];
  std::memcpy(bytes, &value, 4);
  out.insert(out.end(), bytes, bytes + 4);
}

// Reads an int32 at `at` when 4 bytes are left before `end`.
bool GetI32(const uint8_t* bytes, size_t end, size_t& at, int32_t& value) {
  if (at > end || end - at < 4) return false;
  std::memcpy(&value, bytes + at, 4);
  at += 4;
  return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, bool& tooLarge) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  bytes.clear();
  uint8_t chunk[4096];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (static_cast<long>(bytes.size()) > kMaxFileBytes) {
      tooLarge = true;
      break;
    }
  }
  std::fclose(file);
  return true;
}

}  // namespace

std::vector<uint8_t> HighScore_Encode(const HighScoreTableEntries& entries) {
  std::vector<uint8_t> out(kTag, kTag + 4);
  PutI32(out, 0);
  for (const HighScoreEntry& entry : entries) {
    const size_t n = entry.named ? std::min(entry.name.size(), size_t{kHighScoreMaxNameLength}) : 0;
    PutI32(out, static_cast<int32_t>(n));
    out.insert(out.end(), entry.name.begin(), entry.name.begin() + static_cast<std::ptrdiff_t>(n));
    out.resize(out.size() + PaddedLength(n) - n, kPadByte);
    // An entry without a name is stored with a score of 0.
    PutI32(out, n == 0 ? 0 : entry.score);
  }
  const int32_t total = static_cast<int32_t>(out.size());
  std::memcpy(out.data() + 4, &total, 4);
  return out;
}

bool HighScore_Decode(const uint8_t* bytes, size_t size, HighScoreTableEntries& out, std::string& error) {
  if (size < kHeaderBytes || std::memcmp(bytes, kTag, 4) != 0) {
    error = "it does not begin with HISC";
    return false;
  }
  int32_t total = 0;
  std::memcpy(&total, bytes + 4, 4);
  if (total < static_cast<int32_t>(kHeaderBytes) || static_cast<size_t>(total) > size) {
    error = "its stored size " + std::to_string(total) + " does not fit its " + std::to_string(size) + " bytes";
    return false;
  }
  const size_t end = static_cast<size_t>(total);
  size_t at = kHeaderBytes;
  HighScoreTableEntries read{};
  for (int32_t position = 1; position <= kHighScoreEntries; ++position) {
    HighScoreEntry& entry = read[static_cast<size_t>(position - 1)];
    int32_t n = 0;
    if (!GetI32(bytes, end, at, n)) {
      error = "entry " + std::to_string(position) + " lies past its end";
      return false;
    }
    if (n < 0 || n > kHighScoreMaxNameLength) {
      error = "entry " + std::to_string(position) + " has a name of " + std::to_string(n) + " bytes";
      return false;
    }
    const size_t padded = PaddedLength(static_cast<size_t>(n));
    if (end - at < padded) {
      error = "entry " + std::to_string(position) + " lies past its end";
      return false;
    }
    entry.named = n > 0;
    entry.name.assign(reinterpret_cast<const char*>(bytes + at), static_cast<size_t>(n));
    at += padded;
    if (!GetI32(bytes, end, at, entry.score)) {
      error = "entry " + std::to_string(position) + " lies past its end";
      return false;
    }
  }
  // The additions rely on descending order; a table written out of order is put back
  // in order, equal scores keeping their places.
  std::stable_sort(read.begin(), read.end(),
                   [](const HighScoreEntry& a, const HighScoreEntry& b) { return a.score > b.score; });
  out = std::move(read);
  return true;
}

void HighScore_Load() {
  HighScore_SetDirty(false);
  std::string path;
  if (!LoadSave_MakeSavePath(kFileName, path)) return;
  std::vector<uint8_t> bytes;
  bool tooLarge = false;
  if (!ReadWholeFile(path, bytes, tooLarge)) {
    g_RejectedFileOnDisk = false;
    return;  // no file yet: the table as it is
  }
  std::string error = "it is larger than a high-score table";
  HighScoreTableEntries read{};
  if (!tooLarge && HighScore_Decode(bytes.data(), bytes.size(), read, error)) {
    HighScore_Entries() = std::move(read);
    g_RejectedFileOnDisk = false;
    return;
  }
  g_RejectedFileOnDisk = true;
  DebugConsole_Printf("%s is not a high-score table (%s): the table is left as it was and the file is kept as %s.corrupt\n",
                      kFileName, error.c_str(), kFileName);
}

void HighScore_Save() {
  if (!HighScore_IsDirty()) return;
  HighScore_SetDirty(false);
  std::string path;
  if (!LoadSave_MakeSavePath(kFileName, path) || !Path_CreateParentFolder(path)) return;
  const std::vector<uint8_t> bytes = HighScore_Encode(HighScore_Entries());
  const std::string temporary = path + ".new";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(temporary.c_str());
    return;
  }
  if (g_RejectedFileOnDisk) {
    std::rename(path.c_str(), (path + ".corrupt").c_str());
    g_RejectedFileOnDisk = false;
  }
  std::rename(temporary.c_str(), path.c_str());
}

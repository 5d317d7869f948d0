#include "runner/data/game_data_reader.h"

#include <cstdarg>
#include <cstdio>

#include "runner/data/game_data_error.h"

const char* GameDataRecord::Text(uint32_t field, const char* absent) const {
  const uint32_t offset = U32(field);
  if (offset == 0) return absent;
  if (const char* text = reader_->File().StringAt(offset)) return text;
  reader_->Fail("%s text at %u names no text inside the file", what_, offset);
  return absent;
}

GameDataRecord GameDataList::Item(uint32_t index) const {
  if (index >= count_ || !reader_->Ok()) return GameDataRecord{};
  return GameDataRecord(reader_, Offset(index), itemSize_, what_);
}

GameDataReader::GameDataReader(const GameDataView& file, const char* chunk, uint64_t chunkOffset,
                               uint64_t chunkLength)
    : file_(file), chunk_(chunk), chunkOffset_(chunkOffset), chunkLength_(chunkLength) {
  if (!file_.Contains(chunkOffset, chunkLength))
    Fail("the chunk of %llu bytes at %llu lies outside the file", static_cast<unsigned long long>(chunkLength),
         static_cast<unsigned long long>(chunkOffset));
}

bool GameDataReader::Outside(const char* what, uint64_t offset) {
  return Fail("%s at %llu lies outside the file", what, static_cast<unsigned long long>(offset));
}

GameDataRecord GameDataReader::Record(uint64_t offset, uint32_t size, const char* what) {
  if (!ok_) return GameDataRecord{};
  if (!file_.Contains(offset, size)) {
    Outside(what, offset);
    return GameDataRecord{};
  }
  return GameDataRecord(this, offset, size, what);
}

GameDataList GameDataReader::Items(uint64_t first, uint32_t count, uint32_t itemSize, const char* what) {
  if (!ok_) return GameDataList{};
  if (!file_.Contains(first, uint64_t{count} * itemSize)) {
    Fail("%s list of %u entries at %llu runs past the end of the file", what, count,
         static_cast<unsigned long long>(first));
    return GameDataList{};
  }
  return GameDataList(this, first, count, itemSize, what);
}

GameDataList GameDataReader::List(uint64_t offset, uint32_t itemSize, const char* what) {
  if (!ok_ || offset == 0) return GameDataList{};
  uint32_t count = 0;
  if (!file_.ReadU32(offset, &count)) {
    Outside(what, offset);
    return GameDataList{};
  }
  return Items(offset + 4, count, itemSize, what);
}

GameDataList GameDataReader::ChunkList(uint32_t itemSize, const char* what) {
  uint32_t count = 0;
  if (!ok_) return GameDataList{};
  if (chunkLength_ < 4 || !file_.ReadU32(chunkOffset_, &count)) {
    Fail("the chunk of %llu bytes is too short to hold its %s list", static_cast<unsigned long long>(chunkLength_),
         what);
    return GameDataList{};
  }
  if (uint64_t{count} * itemSize > chunkLength_ - 4) {
    Fail("%s list of %u entries at %llu runs past the end of the chunk", what, count,
         static_cast<unsigned long long>(chunkOffset_ + 4));
    return GameDataList{};
  }
  return GameDataList(this, chunkOffset_ + 4, count, itemSize, what);
}

bool GameDataReader::Fail(const char* format, ...) {
  if (!ok_) return false;
  ok_ = false;
  char detail[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(detail, sizeof detail, format, args);
  va_end(args);
  if (recordKind_)
    GameData_Fail("Error on load\n%s: %s %u: %s\n", chunk_, recordKind_, recordIndex_, detail);
  else
    GameData_Fail("Error on load\n%s: %s\n", chunk_, detail);
  return false;
}

// Reading the records of one chunk of the game data file.
//
// A chunk loader reads records (fields at byte positions from the record's start) and
// lists (a 32-bit count, then that many items of one size) at file offsets taken from
// the file itself. The span of a record or a list is checked against the file once, when
// it is taken; its fields then cost a copy each. The first failure is reported through
// GameData_Fail in the one format every loader shares:
//
//   Error on load\n<chunk>: <record> <index>: <what> at <offset> lies outside the file\n
//
// and the reader stays failed: every later read answers 0 (an empty list, an absent
// text) and reports nothing more, so a loader reads a whole record and tests Ok() once.
//
//   GameDataReader in(chunk, "PATH");
//   const GameDataList paths = in.ChunkList("path");
//   for (uint32_t i = 0; i < paths.Count() && in.Ok(); ++i) {
//     if (paths.Word(i) == 0) continue;                  // offset 0: no path here
//     in.SetRecord("path", i);
//     const GameDataRecord r = in.Record(paths.Word(i), 20, "path record");
//     const char* name = r.Text(0, "");
//     const GameDataList points = in.List(r.Offset() + 16, 12, "point");
//     ...
//   }
//   return in.Ok();
//
// Counts are unsigned: a negative count read from a file is a huge one, which no list
// fits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runner/data/game_data_view.h"

class GameDataReader;

// A fixed-size record inside the file (or nothing, after a failure).
class GameDataRecord {
 public:
  GameDataRecord() = default;
  GameDataRecord(GameDataReader* reader, uint64_t offset, uint32_t size, const char* what)
      : reader_(reader), offset_(offset), size_(size), what_(what) {}

  uint64_t Offset() const { return offset_; }
  uint32_t Size() const { return size_; }

  uint32_t U32(uint32_t field) const { return Read<uint32_t>(field); }
  int32_t I32(uint32_t field) const { return Read<int32_t>(field); }
  float F32(uint32_t field) const { return Read<float>(field); }
  uint16_t U16(uint32_t field) const { return Read<uint16_t>(field); }
  uint8_t U8(uint32_t field) const { return Read<uint8_t>(field); }
  uint64_t U64(uint32_t field) const { return Read<uint64_t>(field); }
  bool Bool(uint32_t field) const { return Read<int32_t>(field) != 0; }
  // The text whose file offset the field holds; `absent` for the offset 0. An offset that
  // names no zero-terminated text inside the file fails the reader (and gives `absent`).
  const char* Text(uint32_t field, const char* absent) const;

 private:
  template <typename T>
  T Read(uint32_t field) const;
  // A field past the record's size is a loader fault: reported like a corrupt record.
  bool Holds(uint32_t field, uint32_t bytes) const;

  GameDataReader* reader_ = nullptr;
  uint64_t offset_ = 0;
  uint32_t size_ = 0;
  const char* what_ = "";
};

// `Count()` items of `ItemSize()` bytes from `Offset(0)`, all inside the file.
class GameDataList {
 public:
  GameDataList() = default;
  GameDataList(GameDataReader* reader, uint64_t first, uint32_t count, uint32_t itemSize, const char* what)
      : reader_(reader), first_(first), count_(count), itemSize_(itemSize), what_(what) {}

  uint32_t Count() const { return count_; }
  uint32_t ItemSize() const { return itemSize_; }
  uint64_t Offset(uint32_t index) const { return first_ + uint64_t{index} * itemSize_; }
  // The file offset right after the last item.
  uint64_t End() const { return Offset(count_); }
  // The first 32-bit word of an item (the common list of file offsets); 0 past the end.
  uint32_t Word(uint32_t index) const;
  // An item as a record of the item size.
  GameDataRecord Item(uint32_t index) const;

 private:
  GameDataReader* reader_ = nullptr;
  uint64_t first_ = 0;
  uint32_t count_ = 0;
  uint32_t itemSize_ = 0;
  const char* what_ = "";
};

class GameDataReader {
 public:
  // `chunk` is the chunk's tag, for messages; a chunk that does not lie inside the file
  // fails the reader at once.
  GameDataReader(const GameDataView& file, const char* chunk, uint64_t chunkOffset, uint64_t chunkLength);
  GameDataReader(const GameDataChunk& chunk, const char* tag)
      : GameDataReader(chunk.file, tag, chunk.offset, chunk.length) {}

  const GameDataView& File() const { return file_; }
  uint64_t ChunkOffset() const { return chunkOffset_; }
  uint64_t ChunkLength() const { return chunkLength_; }
  bool Ok() const { return ok_; }

  // Names the record that later failures belong to ("object", 3); null kind: none.
  void SetRecord(const char* kind, uint32_t index) {
    recordKind_ = kind;
    recordIndex_ = index;
  }

  // Lists are named by their items ("object", "event type"): messages say "<what> list".
  // `size` bytes at `offset`, checked to lie inside the file.
  GameDataRecord Record(uint64_t offset, uint32_t size, const char* what);
  // A count at `offset` and that many items after it, inside the file. The offset 0 means
  // none: an empty list, not a failure.
  GameDataList List(uint64_t offset, uint32_t itemSize, const char* what);
  // `count` items from `first`, inside the file (a count that sits elsewhere).
  GameDataList Items(uint64_t first, uint32_t count, uint32_t itemSize, const char* what);
  // The list that opens the chunk (a count, then its items), inside the chunk.
  GameDataList ChunkList(uint32_t itemSize, const char* what);
  GameDataList ChunkList(const char* what) { return ChunkList(4, what); }

  // Reports a failure of the current record with the loader's own words and fails the
  // reader; answers false. Only the reader's first failure is reported.
  [[gnu::format(printf, 2, 3)]] bool Fail(const char* format, ...);

 private:
  friend class GameDataRecord;
  bool Outside(const char* what, uint64_t offset);

  GameDataView file_;
  const char* chunk_;
  uint64_t chunkOffset_;
  uint64_t chunkLength_;
  const char* recordKind_ = nullptr;
  uint32_t recordIndex_ = 0;
  bool ok_ = true;
};

template <typename T>
T GameDataRecord::Read(uint32_t field) const {
  T value{};
  if (Holds(field, sizeof(T))) std::memcpy(&value, reader_->File().base + offset_ + field, sizeof(T));
  return value;
}

inline bool GameDataRecord::Holds(uint32_t field, uint32_t bytes) const {
  if (reader_ == nullptr || !reader_->Ok()) return false;
  if (field <= size_ && bytes <= size_ - field) return true;
  return reader_->Fail("%s field %u lies past its %u bytes", what_, field, size_);
}

inline uint32_t GameDataList::Word(uint32_t index) const {
  uint32_t value = 0;
  if (index < count_ && itemSize_ >= 4 && reader_->Ok()) std::memcpy(&value, reader_->File().base + Offset(index), 4);
  return value;
}

// Writing PNG images through libpng.
//
// Each step of the write has its own recovery point, as libpng reports errors by longjmp:
// the step's function sets the jump buffer and keeps no C++ object alive across libpng's
// calls, so a failing step returns false with its own message and the cleanup after it
// always runs.
#include "runner/texture/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "runner/base/console.h"
#include "runner/script/runner_globals.h"
#include "runner/texture/bitmap.h"
#include "runner/value/memory.h"

namespace {

PngBufferWriter g_BufferWriter = nullptr;

struct PngWrite {
  png_structp png = nullptr;
  png_infop info = nullptr;
  FILE* file = nullptr;
  int32_t bufferIndex = -1;
  png_bytep* rows = nullptr;
};

[[noreturn]] void OnError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* write = static_cast<PngWrite*>(png_get_io_ptr(png));
  const bool written = write->file ? std::fwrite(data, 1, length, write->file) == length
                                   : g_BufferWriter(write->bufferIndex, data, length);
  // A short write is an error, so that a full disk or a missing buffer is not success.
  if (!written) png_error(png, "the output did not take the bytes");
}
void OnFlush(png_structp) {}

bool SetOutput(PngWrite* w) {
  if (setjmp(png_jmpbuf(w->png))) return false;
  if (!w->file && !g_BufferWriter) png_error(w->png, "no data buffers");
  png_set_write_fn(w->png, w, OnWrite, OnFlush);
  return true;
}

bool WriteHeader(PngWrite* w, int32_t width, int32_t height) {
  if (setjmp(png_jmpbuf(w->png))) return false;
  if (width <= 0 || height <= 0) png_error(w->png, "the image has no pixels");
  png_set_IHDR(w->png, w->info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w->png, w->info);
  return true;
}

bool WriteRows(PngWrite* w) {
  if (setjmp(png_jmpbuf(w->png))) return false;
  png_write_image(w->png, w->rows);
  return true;
}

bool WriteEnd(PngWrite* w) {
  if (setjmp(png_jmpbuf(w->png))) return false;
  png_write_end(w->png, nullptr);
  return true;
}

// The file's place: an absolute path as it stands, any other name in the save area.
std::string SavePath(const char* fileName) {
  if (fileName[0] == '/') return fileName;
  const char* prefix = LoadSave_GetSavePrefix();
  std::string path = prefix ? prefix : "";
  if (!path.empty() && path.back() != '/') path += '/';
  return path + fileName;
}

FILE* OpenForWriting(const char* fileName) {
  const std::filesystem::path path = SavePath(fileName);
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  return std::fopen(path.c_str(), "wb");
}

}  // namespace

void PngFile_SetBufferWriter(PngBufferWriter writer) { g_BufferWriter = writer; }

bool write_png_file(const char* fileName, const uint8_t* pixels, int32_t width, int32_t height, int32_t bufferIndex) {
  if (!pixels) return false;
  PngWrite write;
  write.bufferIndex = bufferIndex;
  if (fileName) {
    write.file = OpenForWriting(fileName);
    if (!write.file) return false;
  }
  bool written = false;
  write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!write.png) {
    DebugConsole_Printf("[write_png_file] png_create_write_struct failed\n");
  } else if (!(write.info = png_create_info_struct(write.png))) {
    DebugConsole_Printf("[write_png_file] png_create_info_struct failed\n");
  } else if (!SetOutput(&write)) {
    DebugConsole_Printf("[write_png_file] Error during init_io\n");
  } else if (!WriteHeader(&write, width, height)) {
    DebugConsole_Printf("[write_png_file] Error during writing header\n");
  } else {
    write.rows = static_cast<png_bytep*>(ZV_ALLOC_UNZEROED(sizeof(png_bytep) * static_cast<size_t>(height)));
    for (int32_t y = 0; write.rows && y < height; ++y)
      write.rows[y] = const_cast<png_bytep>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    if (!write.rows || !WriteRows(&write))
      DebugConsole_Printf("[write_png_file] Error during writing bytes");
    else if (!WriteEnd(&write))
      DebugConsole_Printf("[write_png_file] Error during end of write");
    else
      written = true;
  }
  ZV_FREE(write.rows);
  if (write.png) png_destroy_write_struct(&write.png, write.info ? &write.info : nullptr);
  // Closing commits the buffered bytes; a file that cannot take them was not written.
  if (write.file && std::fclose(write.file) != 0) written = false;
  return written;
}

bool Bitmap32_WritePngFile(const char* fileName, const CBitmap32& bitmap) {
  if (!bitmap.IsValid()) return false;
  // 0xAARRGGBB lies in memory as blue, green, red, alpha: swap red and blue.
  const uint32_t* words = bitmap.GetPixelBuffer();
  std::vector<uint8_t> rgba(static_cast<size_t>(bitmap.GetByteSize()));
  for (size_t i = 0, n = rgba.size() / 4; i < n; ++i) {
    rgba[i * 4 + 0] = static_cast<uint8_t>(words[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(words[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(words[i]);
    rgba[i * 4 + 3] = static_cast<uint8_t>(words[i] >> 24);
  }
  return write_png_file(fileName, rgba.data(), bitmap.GetWidth(), bitmap.GetHeight(), -1);
}

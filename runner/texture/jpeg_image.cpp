// Reading JPEG images through libjpeg.
//
// libjpeg's fatal errors must not return to it, so the error exit keeps the message and
// jumps back to the function that set the jump buffer; that function keeps all its state
// in one record reached through a pointer, and the report is made only after the
// decompressor and every block are freed, so that a report that throws leaks nothing.
#include "runner/texture/jpeg_image.h"

// jpeglib.h needs FILE declared before it.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <cstring>
#include <memory>

#include "runner/base/console.h"
#include "runner/base/runtime_error.h"
#include "runner/texture/image_limits.h"
#include "runner/value/memory.h"

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

struct MemorySource {
  jpeg_source_mgr base;
  const uint8_t* data;
  size_t size;
  bool ended;  // the data ran out and the end marker was served
};

struct Decode {
  jpeg_decompress_struct info;
  ErrorManager error;
  MemorySource source;
  bool created = false;
  uint8_t* row = nullptr;
  uint8_t* out = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};

[[noreturn]] void OnErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, error->message);
  std::longjmp(error->jump, 1);
}

// Warnings (damaged data that decode on) go to the debug console; libjpeg shows the
// first one of an image only.
void OnOutputMessage(j_common_ptr info) {
  char message[JMSG_LENGTH_MAX];
  info->err->format_message(info, message);
  DebugConsole_Printf("Jpeg_Decode :: %s\n", message);
}

void OnSourceNothing(j_decompress_ptr) {}

// The whole block was served at once; asked for more, the source ends the image with an
// end marker and a warning rather than let libjpeg read past the block.
boolean OnFillInput(j_decompress_ptr info) {
  static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
  WARNMS(info, JWRN_JPEG_EOF);
  reinterpret_cast<MemorySource*>(info->src)->ended = true;
  info->src->next_input_byte = kEndOfImage;
  info->src->bytes_in_buffer = 2;
  return TRUE;
}

void OnSkipInput(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = info->src;
  if (static_cast<size_t>(count) > source->bytes_in_buffer) {
    // Past the end: what follows is the end marker, not bytes after the block.
    OnFillInput(info);
    return;
  }
  source->next_input_byte += count;
  source->bytes_in_buffer -= static_cast<size_t>(count);
}

void Prepare(Decode* d, const uint8_t* data, size_t size) {
  d->info.err = jpeg_std_error(&d->error.base);
  d->error.base.error_exit = OnErrorExit;
  d->error.base.output_message = OnOutputMessage;
  d->error.message[0] = '\0';
  d->source.base.init_source = OnSourceNothing;
  d->source.base.fill_input_buffer = OnFillInput;
  d->source.base.skip_input_data = OnSkipInput;
  d->source.base.resync_to_restart = jpeg_resync_to_restart;
  d->source.base.term_source = OnSourceNothing;
  d->source.base.next_input_byte = data;
  d->source.base.bytes_in_buffer = size;
  d->source.data = data;
  d->source.size = size;
  d->source.ended = false;
}

// Creates the decompressor and reads the header, skipping tables-only sections. False
// (the message kept) on a libjpeg error or a size beyond the limit.
bool ReadHeader(Decode* d) {
  if (setjmp(d->error.jump)) return false;
  jpeg_create_decompress(&d->info);
  d->created = true;
  d->info.src = &d->source.base;
  while (jpeg_read_header(&d->info, FALSE) == JPEG_HEADER_TABLES_ONLY) {
    // Tables that end with the data: no image follows.
    if (d->source.ended) ERREXIT(&d->info, JERR_NO_IMAGE);
  }
  d->width = static_cast<int32_t>(d->info.image_width);
  d->height = static_cast<int32_t>(d->info.image_height);
  if (!Image_SizeFits(d->width, d->height)) {
    std::snprintf(d->error.message, sizeof d->error.message, "Image of %u x %u is larger than the texture limit",
                  d->info.image_width, d->info.image_height);
    return false;
  }
  return true;
}

void ExpandRow(const uint8_t* row, int components, int32_t width, uint8_t* out) {
  for (int32_t x = 0; x < width; ++x, out += 4) {
    if (components == 1) {
      out[0] = out[1] = out[2] = row[x];
      out[3] = 255;
    } else if (components == 4) {
      std::memcpy(out, row + static_cast<size_t>(x) * 4, 4);
    }
  }
}

// Decodes the scanlines into d->out. Three-component images come out of libjpeg as RGBA
// already; the others through a row buffer.
bool ReadPixels(Decode* d) {
  if (setjmp(d->error.jump)) return false;
  const bool direct = d->info.num_components == 3;
  if (direct) d->info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&d->info);
  const int components = d->info.output_components;
  const size_t pitch = static_cast<size_t>(d->width) * 4;
  const bool known = direct || components == 1 || components == 4;
  d->out = static_cast<uint8_t*>(MemoryManager_Alloc(pitch * static_cast<size_t>(d->height), __FILE__, __LINE__, !known));
  if (!direct)
    d->row = static_cast<uint8_t*>(ZV_ALLOC_UNZEROED(static_cast<size_t>(d->width) * static_cast<size_t>(components)));
  if (!d->out || (!direct && !d->row)) {
    std::snprintf(d->error.message, sizeof d->error.message, "Out of memory for a %d x %d image", d->width, d->height);
    return false;
  }
  while (d->info.output_scanline < d->info.output_height) {
    uint8_t* target = d->out + static_cast<size_t>(d->info.output_scanline) * pitch;
    JSAMPROW rows[1] = {direct ? target : d->row};
    if (jpeg_read_scanlines(&d->info, rows, 1) != 1) break;
    if (!direct && known) ExpandRow(d->row, components, d->width, target);
  }
  jpeg_finish_decompress(&d->info);
  return true;
}

// Frees everything but the output, and reports a failure.
void Finish(Decode* d, bool succeeded) {
  if (d->created) jpeg_destroy_decompress(&d->info);
  ZV_FREE(d->row);
  if (succeeded) return;
  ZV_FREE(d->out);
  d->out = nullptr;
  ShowRuntimeError("%s", d->error.message);
}

}  // namespace

uint8_t* Jpeg_Decode(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
  if (!data || size == 0) return nullptr;
  // Owned here, so that a report that throws still frees the record.
  std::unique_ptr<Decode> d(new Decode);
  Prepare(d.get(), data, size);
  const bool succeeded = ReadHeader(d.get()) && ReadPixels(d.get());
  const int32_t w = d->width, h = d->height;
  Finish(d.get(), succeeded);
  if (!succeeded) return nullptr;
  uint8_t* out = d->out;
  if (width) *width = w;
  if (height) *height = h;
  return out;
}

bool Jpeg_ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
  if (!data || size == 0) return false;
  std::unique_ptr<Decode> d(new Decode);
  Prepare(d.get(), data, size);
  const bool succeeded = ReadHeader(d.get());
  const int32_t w = d->width, h = d->height;
  Finish(d.get(), succeeded);
  if (!succeeded) return false;
  if (width) *width = w;
  if (height) *height = h;
  return true;
}

void Jpeg_FreePixels(uint8_t* pixels) { ZV_FREE(pixels); }

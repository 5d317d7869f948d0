// Image decode jobs: a PNG, QOI-style, GIF or JPEG image decoded on a job worker, with
// the pixels handed to a callback.
//
// The callback runs once, on the worker, with the decoded pixels (four bytes a pixel,
// red first; free them with TextureImage_FreePixels) or null with width and height -1,
// the caller's user value and the job's flag byte. The image data stay the caller's and
// must live until the callback has run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runner/texture/texture_image.h"

using ImageDecodeCallback = void (*)(uint8_t* pixels, int32_t width, int32_t height, int64_t user, uint8_t flag);

enum class DecodeJobKind { None, Png, Qoi, Gif, Jpeg };

// The job that decodes an image of that kind (None for kinds no job decodes).
DecodeJobKind DecodeJob_KindOf(TextureImageKind kind);

// Each queues the job as a member of `token` (-1 none); false without queuing for null
// data, size 0, a null callback, or when no worker takes the job. With `flag` set a PNG
// is halved by the global texture scale, as PNG pages are; the other kinds never are.
bool Png_QueueDecodeJob(const uint8_t* data, size_t size, ImageDecodeCallback callback, int64_t user, int32_t token,
                        uint8_t flag);
bool Qoi_QueueDecodeJob(const uint8_t* data, size_t size, ImageDecodeCallback callback, int64_t user, int32_t token,
                        uint8_t flag);
bool Gif_QueueDecodeJob(const uint8_t* data, size_t size, ImageDecodeCallback callback, int64_t user, int32_t token,
                        uint8_t flag);
// The JPEG job.
bool Image_QueueDecodeJob(const uint8_t* data, size_t size, ImageDecodeCallback callback, int64_t user,
                          int32_t token, uint8_t flag);
// The job of that kind; false for None.
bool DecodeJob_Queue(DecodeJobKind kind, const uint8_t* data, size_t size, ImageDecodeCallback callback, int64_t user,
                     int32_t token, uint8_t flag);

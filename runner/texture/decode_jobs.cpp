// Image decode jobs (see decode_jobs.h).
#include "runner/texture/decode_jobs.h"

#include "runner/texture/texture_services.h"

namespace {

struct DecodeJob {
  const uint8_t* data;
  size_t size;
  uint8_t flag;
  bool scalePng;
  ImageDecodeCallback callback;
  int64_t user;
};

void RunDecodeJob(void* argument) {
  auto* job = static_cast<DecodeJob*>(argument);
  int32_t width = -1, height = -1;
  uint8_t* pixels = TextureImage_Decode(job->data, job->size, &width, &height, job->scalePng);
  if (!pixels) width = height = -1;
  job->callback(pixels, width, height, job->user, job->flag);
  delete job;
}

bool Queue(const uint8_t* data, size_t size, ImageDecodeCallback callback, int64_t user, int32_t token, uint8_t flag,
           bool scalePng) {
  TextureServices& services = TextureServices_Lend();
  if (!data || size == 0 || !callback || !services.pushJob) return false;
  auto* job = new DecodeJob{data, size, flag, scalePng, callback, user};
  if (services.pushJob(RunDecodeJob, job, token, nullptr, 0)) return true;
  delete job;
  return false;
}

}  // namespace

DecodeJobKind DecodeJob_KindOf(TextureImageKind kind) {
  switch (kind) {
    case TextureImageKind::Png: return DecodeJobKind::Png;
    case TextureImageKind::Qoi:
    case TextureImageKind::QoiCompressed: return DecodeJobKind::Qoi;
    case TextureImageKind::Gif: return DecodeJobKind::Gif;
    case TextureImageKind::Jpeg: return DecodeJobKind::Jpeg;
    default: return DecodeJobKind::None;
  }
}

bool Png_QueueDecodeJob(const uint8_t* data, size_t size, ImageDecodeCallback callback, int64_t user, int32_t token,
                        uint8_t flag) {
  return Queue(data, size, callback, user, token, flag, flag != 0);
}

bool Qoi_QueueDecodeJob(const uint8_t* data, size_t size, ImageDecodeCallback callback, int64_t user, int32_t token,
                        uint8_t flag) {
  return Queue(data, size, callback, user, token, flag, false);
}

bool Gif_QueueDecodeJob(const uint8_t* data, size_t size, ImageDecodeCallback callback, int64_t user, int32_t token,
                        uint8_t flag) {
  return Queue(data, size, callback, user, token, flag, false);
}

bool Image_QueueDecodeJob(const uint8_t* data, size_t size, ImageDecodeCallback callback, int64_t user,
                          int32_t token, uint8_t flag) {
  return Queue(data, size, callback, user, token, flag, false);
}

bool DecodeJob_Queue(DecodeJobKind kind, const uint8_t* data, size_t size, ImageDecodeCallback callback, int64_t user,
                     int32_t token, uint8_t flag) {
  switch (kind) {
    case DecodeJobKind::Png: return Png_QueueDecodeJob(data, size, callback, user, token, flag);
    case DecodeJobKind::Qoi: return Qoi_QueueDecodeJob(data, size, callback, user, token, flag);
    case DecodeJobKind::Gif: return Gif_QueueDecodeJob(data, size, callback, user, token, flag);
    case DecodeJobKind::Jpeg: return Image_QueueDecodeJob(data, size, callback, user, token, flag);
    default: return false;
  }
}

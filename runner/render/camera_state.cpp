// Cameras in a saved game: every slot with its camera, as little-endian 32-bit words.
//
// Per camera: id, the six matrices (projection, view, their product and the three
// inverses, row-major), view x, y, width, height, speeds, borders and angle as floats,
// the target, the three scripts as integers (a method value cannot be saved and is
// written as -1), and the is2D and dirty flags.
#include <cstring>
#include <initializer_list>

#include "runner/render/camera_manager.h"
#include "runner/value/convert.h"
#include "runner/value/object.h"

namespace {

void PutWord(std::vector<uint8_t>& out, uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(word >> shift));
}
void PutInt(std::vector<uint8_t>& out, int32_t value) { PutWord(out, static_cast<uint32_t>(value)); }
void PutFloat(std::vector<uint8_t>& out, float value) {
  uint32_t word;
  std::memcpy(&word, &value, 4);
  PutWord(out, word);
}

int32_t ScriptAsInt(const BkValue& script) {
  if (BkValue_Kind(script) == KIND_STRUCT && Object_IsMethod(script.obj)) return -1;
  if (BkValue_Kind(script) == KIND_UNDEFINED) return -1;
  return BkValue_ToInt32(script);
}

// Reads words without ever passing the end; `ok` turns false at the first short read.
struct WordReader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool ok = true;
  uint32_t Word() {
    if (size - at < 4) {
      ok = false;
      return 0;
    }
    const uint32_t word = static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
                          static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
    at += 4;
    return word;
  }
  int32_t Int() { return static_cast<int32_t>(Word()); }
  float Float() {
    const uint32_t word = Word();
    float value;
    std::memcpy(&value, &word, 4);
    return value;
  }
};

Matrix4* MatricesOf(ViewCamera& camera, int32_t which) {
  Matrix4* matrices[6] = {&camera.projMatrix,    &camera.viewMatrix,    &camera.viewProjMatrix,
                          &camera.invProjMatrix, &camera.invViewMatrix, &camera.invViewProjMatrix};
  return matrices[which];
}

// One camera record; false when the data ended inside it.
bool ReadCamera(WordReader& in, ViewCamera& camera) {
  camera.id = in.Int();
  for (int32_t which = 0; which < 6; ++which)
    for (float& element : MatricesOf(camera, which)->m) element = in.Float();
  for (float* field : {&camera.viewX, &camera.viewY, &camera.viewWidth, &camera.viewHeight, &camera.speedX,
                       &camera.speedY, &camera.borderX, &camera.borderY, &camera.angle})
    *field = in.Float();
  camera.target = in.Int();
  for (BkValue* script : {&camera.beginScript, &camera.endScript, &camera.updateScript})
    BkValue_AssignReal(*script, in.Int());
  camera.is2D = in.Int() != 0;
  camera.dirty = in.Int() != 0;
  return in.ok;
}

// Far more slots than a game makes; a larger count is a corrupt state, not a reason to
// allocate gigabytes.
constexpr int32_t kMostSavedSlots = 1 << 20;

}  // namespace

void CameraManager::Serialize(std::vector<uint8_t>& out) const {
  PutInt(out, Capacity());
  for (const std::unique_ptr<ViewCamera>& slot : slots) {
    PutInt(out, slot ? 1 : 0);
    if (!slot) continue;
    ViewCamera& camera = *slot;
    PutInt(out, camera.id);
    for (int32_t which = 0; which < 6; ++which)
      for (float element : MatricesOf(camera, which)->m) PutFloat(out, element);
    for (float field : {camera.viewX, camera.viewY, camera.viewWidth, camera.viewHeight, camera.speedX, camera.speedY,
                        camera.borderX, camera.borderY, camera.angle})
      PutFloat(out, field);
    PutInt(out, camera.target);
    for (const BkValue* script : {&camera.beginScript, &camera.endScript, &camera.updateScript})
      PutInt(out, ScriptAsInt(*script));
    PutInt(out, camera.is2D ? 1 : 0);
    PutInt(out, camera.dirty ? 1 : 0);
  }
}

bool CameraManager::Deserialize(const uint8_t* data, size_t size) {
  // Read everything first: a truncated or corrupt state must not cost the cameras that
  // exist now.
  WordReader in{data, data ? size : 0};
  const int32_t count = in.Int();
  if (!in.ok || count < 0 || count > kMostSavedSlots) return false;
  std::vector<std::unique_ptr<ViewCamera>> read;
  for (int32_t slot = 0; slot < count; ++slot) {
    const bool present = in.Int() != 0;
    if (!in.ok) return false;
    if (!present) continue;
    auto camera = std::make_unique<ViewCamera>();
    if (!ReadCamera(in, *camera)) return false;
    read.push_back(std::move(camera));
  }
  for (int32_t i = 0; i < Capacity(); ++i)
    if (slots[static_cast<size_t>(i)]) DestroyCamera(slots[static_cast<size_t>(i)]->id);
  for (std::unique_ptr<ViewCamera>& camera : read) {
    const int32_t id = camera->id;
    AddCamera(std::move(camera), id);
  }
  return true;
}

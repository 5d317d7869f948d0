// Building track trees and playing heads by the playback modes.
#include <cmath>

#include "runner/script/game_speed.h"
#include "runner/sequence/sequence_asset.h"

SequenceTrack* Sequence_AddTrack(SequenceAsset& sequence, SequenceTrack* parent, int32_t type, const char* name) {
  auto track = std::make_unique<SequenceTrack>();
  track->type = type;
  track->name = name ? name : "";
  SequenceTrack** link = parent ? &parent->firstChild : &sequence.firstTrack;
  while (*link) link = &(*link)->next;
  *link = track.get();
  sequence.ownedTracks.push_back(std::move(track));
  return *link;
}

bool Sequence_ApplyPlaybackMode(const SequenceAsset& sequence, float headIn, float& headOut, float directionIn,
                                float& directionOut) {
  const float length = sequence.length;
  float head = headIn, direction = directionIn;
  bool held = false;
  if (!(length > 0) || !std::isfinite(head)) {
    head = 0;
  } else if (sequence.playbackMode == SEQ_PLAYBACK_LOOP) {
    head = std::fmod(head, length);
    if (head < 0) head += length;
  } else if (sequence.playbackMode == SEQ_PLAYBACK_PINGPONG) {
    // One round trip is twice the length; every crossing of an end turns the direction.
    const float period = 2 * length;
    const float turns = std::floor(head / length);
    float inPeriod = std::fmod(head, period);
    if (inPeriod < 0) inPeriod += period;
    head = inPeriod > length ? period - inPeriod : inPeriod;
    if (std::fmod(std::fabs(turns), 2.0f) == 1.0f) direction = -direction;
  } else {
    held = head < 0 || head > length;
    head = std::fmin(std::fmax(head, 0.0f), length);
  }
  headOut = head;
  directionOut = direction;
  return held;
}

namespace {

double PerSecond(float speed, int32_t type, double fps) {
  return type == kSequenceSpeedPerGameFrame ? static_cast<double>(speed) * fps : static_cast<double>(speed);
}

}  // namespace

double Sequence_SpeedRatio(float fromSpeed, int32_t fromType, float toSpeed, int32_t toType) {
  // Two speeds of one kind compare without the game's frame rate.
  if (fromType == toType) return toSpeed == 0 ? 0.0 : static_cast<double>(fromSpeed) / toSpeed;
  const double fps = GameSpeed_GetFps();
  const double to = PerSecond(toSpeed, toType, fps);
  if (to == 0 || !std::isfinite(to)) return 0.0;
  const double ratio = PerSecond(fromSpeed, fromType, fps) / to;
  return std::isfinite(ratio) ? ratio : 0.0;
}

bool Sequence_NestedHeads(const SequenceAsset& outer, const SequenceKeyframeStore& store, size_t keyIndex,
                          const SequenceAsset& nested, float head, float previousHead, float speedMultiplier,
                          SequenceNestedHeads& out) {
  const float start = store.keys[keyIndex].time;
  const float length = SequenceKeys_Length(store, keyIndex, outer.length);
  if (!(head >= start && head < start + length)) return false;
  // The last whole frame of the key is the latest a nested head can show.
  const float last = std::fmax(start, start + length - 1);
  double rate = Sequence_SpeedRatio(nested.playbackSpeed, nested.playbackSpeedType, outer.playbackSpeed,
                                    outer.playbackSpeedType);
  if (rate == 0) rate = 1;
  rate *= speedMultiplier;
  out.head = static_cast<float>((std::fmin(std::fmax(head, start), last) - start) * rate);
  out.previousHead = static_cast<float>((std::fmin(std::fmax(previousHead, start), last) - start) * rate);
  out.direction = head < previousHead ? -1.0f : 1.0f;
  Sequence_ApplyPlaybackMode(nested, out.head, out.head, out.direction, out.direction);
  return true;
}

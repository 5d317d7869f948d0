// Sequence instances: the run-time part of a sequence element, the playing state of one
// sequence (head, direction, speed) with its evaluated node tree and what the playing
// made for its instance and particle tracks.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "runner/sequence/sequence_eval_node.h"

// A track path: the sequence, tracks, keys and channels on the way from the element to a
// track, as the track path stack holds them.
using SequenceTrackPath = std::vector<const void*>;

struct SequenceInstance {
  int32_t id = -1;
  int32_t sequenceIndex = -1;
  int32_t elementId = -1;
  float headPosition = 0;
  float previousHeadPosition = 0;
  float headDirection = 1;
  float speedScale = 1;
  SequenceNodeTree nodes;
  // The head the nodes were evaluated at (NaN: never); a change of head or `nodesDirty`
  // evaluates them again when the element is brought up to date.
  float evaluatedHead = std::numeric_limits<float>::quiet_NaN();
  bool nodesDirty = true;
  // The instances made for instance-track channels and the particle systems made for
  // particle tracks, by the track path that leads to them.
  std::map<SequenceTrackPath, int32_t> trackInstances;
  std::map<SequenceTrackPath, int32_t> trackParticleSystems;
};

// The evaluated node tree of a sequence instance: for every track that takes part in
// drawing, what the track looks like at the instance's head position (its transform,
// colour and overrides). Nodes follow the order of the tracks that make them; a node's
// children belong to the track's children.
#pragma once

#include <cstdint>
#include <deque>

#include "runner/render/matrix.h"
#include "runner/texture/font_effects.h"

// Bits of a node's flags word.
constexpr uint32_t kSeqNodeImageSpeedOverride = 1u << 2;  // image and sequence speed overrides hold
constexpr uint32_t kSeqNodeImageIndexOverride = 1u << 3;
constexpr uint32_t kSeqNodeFrameSize = 0x100000;
constexpr uint32_t kSeqNodeCharSpacing = 0x200000;
constexpr uint32_t kSeqNodeLineSpacing = 0x400000;
constexpr uint32_t kSeqNodeParagraphSpacing = 0x800000;

struct SequenceEvalNode {
  int32_t trackType = 0;
  Matrix4 matrix{};
  // Two contributions per channel (red, green, blue, alpha), added before use: the plain
  // colour is (1, 1, 1, 1) and (0, 0, 0, 0).
  float colourMultiply[4] = {1, 1, 1, 1};
  float colourAdd[4] = {0, 0, 0, 0};
  uint32_t flags = 0;
  float imageIndex = 0;
  float imageSpeed = -1;
  float sequenceSpeed = 1;
  int32_t frameWidth = -1, frameHeight = -1;
  float charSpacing = 0, lineSpacing = 0, paragraphSpacing = 0;
  FontEffectParams fontEffects{};
  SequenceEvalNode* next = nullptr;
  SequenceEvalNode* firstChild = nullptr;
};

// Owns the nodes of one tree; pointers into it stay valid until Clear.
struct SequenceNodeTree {
  std::deque<SequenceEvalNode> nodes;
  SequenceEvalNode* root = nullptr;

  // A new node with an identity matrix, linked nowhere yet.
  SequenceEvalNode* Add(int32_t trackType);
  void Clear() {
    nodes.clear();
    root = nullptr;
  }
};

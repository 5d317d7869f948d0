// The sequence manager: the sequence assets by index and the sequence instances by id.
//
// Sequence assets are made through AddSequence (the game data file has no sequence chunk
// this runner reads); each also takes a name in the sequence name table, so asset lookups
// by name and the name of an index work for it. Instances are made for sequence elements
// when their run-time part is built and destroyed with it.
#pragma once

#include <cstdint>

#include "runner/sequence/sequence_asset.h"
#include "runner/sequence/sequence_instance.h"

namespace SequenceManager {

// A new, empty sequence under `name`; its index is the sequence's `index`.
SequenceAsset* AddSequence(const char* name);
// The sequence asset at `index`, null when none.
SequenceAsset* GetSequence(int32_t index);

// A new instance playing the sequence for the element; null when the sequence does not
// exist.
SequenceInstance* CreateInstance(int32_t sequenceIndex, int32_t elementId);
// The instance with that id, null when none (or destroyed).
SequenceInstance* GetInstance(int32_t id);
// False when no instance has that id.
bool DestroyInstance(int32_t id);

// Brings a sequence element's instance (by id) up to date for drawing: with `evaluate`
// its nodes are evaluated again when the head moved since the last evaluation or they
// were marked dirty. False when the instance or its sequence is missing.
bool UpdateElement(int32_t instanceId, bool evaluate);

// Marks the caller's nodes as the instance's evaluated tree for its current head (tests
// and tools that build trees by hand).
void KeepNodes(SequenceInstance& instance);

// Every instance and every asset (the end of a game); names stay with the name table.
void FreeAll();

}  // namespace SequenceManager

// The least evaluation of a sequence at a head position: a node for every track that
// takes part in drawing, with an identity matrix unless the track's "position",
// "rotation" and "scale" parameter tracks (real tracks among its children) hold keys at
// the head, and the plain colour. No overrides are set.
void Sequence_EvaluateNodes(const SequenceAsset& sequence, float head, SequenceNodeTree& out);

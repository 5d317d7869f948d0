// The track path stack: the sequence, tracks, keys and channels the drawing is inside,
// innermost last. A copy of it names an instance or particle system that a sequence
// instance made for a track. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

void SequenceObjectStack_Push(const void* object);
// Ignored on an empty stack.
void SequenceObjectStack_Pop();
size_t SequenceObjectStack_Depth();
// The stack's contents, outermost first.
std::vector<const void*> SequenceObjectStack_Copy();

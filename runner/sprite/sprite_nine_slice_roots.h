// Sprites keep their nine-slice structs alive: a struct held by at least one sprite is
// a collector root. Sprites live outside the collector, so this is how it learns of them.
#pragma once

class BkObjectBase;

// One more sprite holds the struct (null is ignored).
void NineSliceRoots_Hold(BkObjectBase* nineSlice);
// One sprite fewer holds it; the last one lets the collector have it.
void NineSliceRoots_Drop(BkObjectBase* nineSlice);

// Weak stand-ins for what other subsystems have yet to provide (declared in
// pending_links.h): the owner's definition replaces each at link time, and this file goes
// once every owner's version exists.
#include "runner/app/pending_links.h"

#define ZV_PENDING [[gnu::weak]]

// No friction or gravity until the instance record applies them.
ZV_PENDING void Instance_ApplyFrictionAndGravity(CObjInstance*) {}
// No path motion until the instance record follows paths.
ZV_PENDING bool Instance_ComputePathPosition(CObjInstance*) { return false; }
// No per-step layer update until the rooms provide one.
ZV_PENDING void RoomRun_UpdateLayers() {}

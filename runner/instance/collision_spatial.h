// The moved list of the collision trees, as the pair pass walks it (collision_spatial.cpp
// owns the list; everything else reaches it through CObjInstance::RefreshSpatialEntry).
#pragma once

class CObjInstance;

CObjInstance* CollisionMoved_Head();
CObjInstance* CollisionMoved_Next(const CObjInstance* instance);
// To the head of the list (first unlinked when it is on it already).
void CollisionMoved_Add(CObjInstance* instance);
void CollisionMoved_Remove(CObjInstance* instance);
void CollisionMoved_Clear();
bool CollisionMoved_Contains(const CObjInstance* instance);
bool CollisionPending_Contains(const CObjInstance* instance);

// The running room as the frame and the room change drive it: entering and leaving a
// room, its creation list and creation code, and the deferred changes applied to the
// current room's instances between stages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CObjInstance;

// Makes the room of that index current: a kept persistent room is entered again
// (`fresh` false), otherwise a new run-time room is copied from the asset with its
// instances created (`fresh` true). The layers waiting between rooms then enter it.
// False when the index names no room.
bool RoomRun_Enter(int32_t roomIndex, bool* fresh);
// The instance ids of a fresh room in creation order, handed over once.
std::vector<int32_t> RoomRun_TakeCreationList();
// Runs the current fresh room's creation code, if it has one.
void RoomRun_RunCreationCode();
// Whether an instance moves on with the game when its room ends: a persistent instance
// that is neither dead, deactivated nor waiting for a deferred destroy, or any instance
// on a UI layer.
bool RoomRun_MovesOn(const CObjInstance* instance);
// Leaves the current room. A kept room (`keep`) stays in the room table and its
// instances leave their objects and the id map until it is entered again; otherwise the
// room is freed: Clean Up for its ordinary instances, which leave with it, while those
// that move on stay alive. Either way its layers of types other than 1 (they belong to the
// game) wait, elements and all, for the next room.
void RoomRun_Leave(bool keep);
bool RoomRun_CurrentIsPersistent();
// Frees every run-time room, kept ones included, and forgets the current one (the end of
// a game).
void RoomRun_FreeAll();
void RoomRun_StartLayers();
// The per-step update of the current room's layers.
void RoomRun_UpdateLayers();
// The sweep of dead instances of the current room.
void RoomRun_RemoveDeadInstances(bool roomEnding);
// Moves instances between the active and deactivated lists; clears the change set.
void RoomRun_ApplyActivationChanges();
// Moves every instance of the depth-change list in the current room; empties the list.
void RoomRun_ApplyDepthChanges();
// The instances of the current room's deactivated list.
std::vector<CObjInstance*> RoomRun_DeactivatedInstances();
// The name of the instance's layer when it exists and was not made at run time, else "".
std::string RoomRun_StaticLayerNameOf(CObjInstance* instance);
// Takes a carried instance out of the persistent room it leaves.
void RoomRun_RemoveCarriedInstance(CObjInstance* instance);
// Puts a carried instance into the new current room on the named layer ("" none); one
// whose element came along on its layer keeps that element.
void RoomRun_PlaceCarriedInstance(CObjInstance* instance, const std::string& layerName);

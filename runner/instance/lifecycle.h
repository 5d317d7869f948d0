// Instance lifecycle commands and room requests.
//
// No command here frees an instance or leaves a room at once. Destruction runs the
// Destroy and Clean Up events, marks the instance dead and counts it; the room frees
// marked instances at its next removal pass. An object change reaches the per-object
// instance lists at the end of the update stage. A room change, restart or end of the
// game is only written into the room-change request, which the frame acts on.
#pragma once

#include <cstdint>
#include <vector>

class BkObjectBase;
class CObjInstance;

// ---- Room-change request ------------------------------------------------------------------
// One value that the update checks after every stage and the room-change dispatch reads:
// -1 none, 0 or more a room index, or one of the codes below.
constexpr int32_t ROOM_REQUEST_NONE = -1;
constexpr int32_t ROOM_REQUEST_END_GAME = -100;
constexpr int32_t ROOM_REQUEST_RESTART_GAME = -200;
constexpr int32_t ROOM_REQUEST_LOAD_GAME = -300;
constexpr int32_t ROOM_REQUEST_ABORT_GAME = -400;  // end of the game after an error
int32_t& RoomChange_Request();
// Whether a room change, restart or end of the game is requested and not yet carried out.
bool RoomChange_IsPending();

// ---- Lifecycle state ------------------------------------------------------------------------
struct LifecycleState {
  int32_t deadCount = 0;      // marked dead, not yet removed by the room
  int32_t deferredCount = 0;  // destruction deferred by rollback
  bool gameEndRunning = false;  // the game-end code list is running
  // Set by the debugger link while it restarts the game: the game end does nothing then.
  bool debuggerRestartInProgress = false;
};
LifecycleState& Lifecycle_State();

// The code indices that run once when the game ends (from the game data file).
void GameEnd_SetCodeList(const std::vector<int32_t>& codeIndices);
// -1 once the list has run.
int32_t GameEnd_CodeCount();

// ---- Creation ---------------------------------------------------------------------------------
// Creates an instance in the current room at a depth: PreCreate, the variable struct,
// the created flag, Create. Null without a room or for an object index with no object.
CObjInstance* Instance_CreateAtDepth(int32_t objectIndex, float x, float y, int32_t depth,
                                     BkObjectBase* sequenceInstance, BkObjectBase* variables);
// The same on a layer of the current room (found by id, or by name ignoring case); the
// struct and Create follow only when PreCreate was dispatched.
CObjInstance* Instance_CreateOnLayerId(int32_t objectIndex, float x, float y, int32_t layerId,
                                       BkObjectBase* sequenceInstance, BkObjectBase* variables);
CObjInstance* Instance_CreateOnLayerName(int32_t objectIndex, float x, float y, const char* layerName,
                                         BkObjectBase* sequenceInstance, BkObjectBase* variables);
// Writes every member of the struct into the instance's variable of the same slot; a
// method bound to the struct is rebound to the instance (in both places).
void Instance_ApplyVariableStruct(CObjInstance* instance, BkObjectBase* variables);

// ---- Change and destruction -------------------------------------------------------------------
// CObjInstance::ChangeWithEvents and CObjInstance::DestroyWithEvents are declared with
// the instance record. These apply them to every instance of the current room whose
// mask covers the point.
void Instance_ChangeAtPoint(float x, float y, int32_t objectIndex, bool runEvents);
void Instance_DestroyAtPoint(float x, float y);

// ---- Game and room requests -------------------------------------------------------------------
// Runs the game-end code list once, then requests the end of the game.
void Game_RequestEnd();
void Game_RequestRestart();
void Room_RequestGoto(int32_t roomIndex, int32_t transitionKind);
void Room_RequestNext();
void Room_RequestPrevious();

// One frame of the game: input, one update of the game world, the draw and one collector
// step. The update runs the game's events in a fixed order of stages; after each stage the
// changes event code asked for are applied, and a pending room change (or restart, or
// end) ends the update and skips the draw: the room-change dispatch acts on it after the
// frame. Main thread only.
#pragma once

#include <cstdint>

#include "runner/value/rollback_guard.h"

class CObjInstance;

struct FrameLoopState {
  int32_t drawnFrames = 0;            // set to 0 by Game_Prepare, +1 after every draw
  bool drawEnabled = true;            // Draw events run (draw_enable_drawevent)
  bool pauseWhenUnfocused = false;    // from the game's options
  uint32_t clearColour = 0;           // the draw stand-in's window colour
};
FrameLoopState& FrameLoop_State();

// At game start: the game speed, the drawing defaults and the frame state.
void Game_Prepare();
void Run_Frame();
void Run_Update();
void Run_ApplyPendingChanges();
void Run_FrameBegin();
void Run_FrameInput();
// The draw part of the frame; nothing while a room change is pending.
void Run_Draw();
// One collector step; nothing while a room change is pending.
void Run_CollectGarbage();
// Advances the instance's image by one step and wraps it once (Animation End on a wrap).
void Instance_AdvanceImage(CObjInstance* instance);

// The rollback layer takes the frame over by installing a callback: Run_Frame then only
// calls it with the frame record. Whether a session is active and its frame:
// runner/value/rollback_guard.h.
using RollbackFrameCallback = void (*)(void* frameRecord);
void Rollback_SetStateCallback(RollbackFrameCallback callback);
void* Rollback_GetFrameRecord();

// Where the update stages are observed (tests, the profiler): called with each stage's
// number (1 to 19) before it runs. Null: none.
using UpdateStageObserver = void (*)(int32_t stage);
void Run_SetStageObserver(UpdateStageObserver observer);

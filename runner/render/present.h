// Present and vertical sync: the end of each drawn frame on the screen.
//
// Flip copies the frame render target (unless it is unchanged since the last present,
// which is then shown again at least four times a second) to the back buffer and swaps the window's buffers
// with the swap interval the vertical sync setting asks for: 1 waits for the vertical
// blank, 0 does not, and -1 (adaptive sync, where the driver gives it) waits unless the
// frame is late, which is how a late frame is let through without waiting when tearing is
// allowed. The frame loop paces frames by sleeping unless the present itself waits: that
// is the case only where swaps are seen to block for a vertical blank, never on the
// offscreen driver or a virtual display. Main thread only.
#pragma once

#include <cstdint>

struct PresentState {
  int32_t timingMethod = 1;  // 0..3 (display_set_timing_method); 2 never waits
  bool allowSoftVsync = true;  // a late frame with vertical sync off presents without waiting
  int64_t vblankWaitTime = 0;  // microseconds the last present spent waiting
  int64_t presentCount = 0;
  int64_t lastSwapTime = 0;    // microseconds the last swap took
  // The last swaps' durations, to tell whether swaps wait for the vertical blank.
  int64_t swapTimes[16] = {};
  int32_t swapTimesCount = 0;
  int32_t swapTimesNext = 0;
  bool lateFrame = false;      // set by the frame loop when this frame missed its slot
  int64_t lastPresentAt = -1'000'000;  // clock reading of the last present
  int64_t unchangedFramesSkipped = 0;  // frames not presented since the screen showed them
  int64_t unchangedRepresentInterval = 250'000;  // microseconds between presents of one frame
};
PresentState& Present_State();

// The end of a presented frame.
bool Flip();
// Presents the back buffer; its result goes to HandleDeviceLost.
void SwapChain_Present();
// Sets the swap interval when it differs from the one in force (or when `force`).
void SwapChain_ApplyInterval(int32_t interval, bool force);
// Paces a frame that is not presented. The frame loop sleeps every frame to its slot
// already, so nothing is left to wait for here; false (not late).
bool Timing_WaitWithoutPresent();
// Whether presents block until a vertical blank: a swap interval is in force, the video
// driver has a display, and the recent swaps took at least a quarter of a refresh period.
bool SwapChain_PresentWaitsForVblank();
// Forgets the swap measurements (a new swap chain).
void Present_RestartStatistics();

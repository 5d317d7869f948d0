// Display reset and device loss.
//
// A display reset applies the window's size and mode to the swap chain and remakes the
// frame render target at the new size. Requests set the pending-reset countdown; the
// frame loop carries it out when the countdown reaches 1 (Graphics_Reset). The result of
// every present comes back through HandleDeviceLost, which rebuilds a lost device and
// everything on it in place, with every setting kept.
//
// Losing the device cannot be provoked on a real driver, so a test hook drops it: the
// next present then reports a removed device, and the context and all its objects are
// dropped and made again, as after a real loss. Main thread only.
#pragma once

#include <cstdint>

struct GraphicsResetState {
  int32_t pendingResetCountdown = 0;
  int32_t pendingWindowWidth = -1, pendingWindowHeight = -1;
  bool simulatedLossPending = false;
  int32_t devicesRecreated = 0;
};
GraphicsResetState& GraphicsReset_State();

// Asks for a display reset in the next frame.
void Graphics_RequestReset();
// Runs the frame loop's part of a pending reset: true when the reset ran this frame.
bool Graphics_StepPendingReset();
bool Graphics_ResetDisplay();
void GraphicsResetM();
void DisplayReset_ClearPendingWindowSize();
void HandleDeviceLost(uint32_t result);
// Drops the context with every device object and makes them all again.
void Graphics_RecreateDevice();

// The test hook: the next present finds the device removed.
void Graphics_SimulateDeviceLoss();
// True once for a pending simulated loss (the present's check).
bool DisplayReset_TakeSimulatedLoss();

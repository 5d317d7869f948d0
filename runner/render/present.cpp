// Present and vertical sync (see present.h).
#include "runner/render/present.h"

#include <algorithm>

#include "runner/base/console.h"
#include "runner/base/timing.h"
#include "runner/os/os_gl.h"
#include "runner/render/device.h"
#include "runner/render/device_report.h"
#include "runner/render/display_reset.h"
#include "runner/render/graphics_core.h"
#include "runner/render/render_target.h"
#include "runner/render/vertex_batch.h"

namespace {

PresentState g_Present;
constexpr int32_t kSwapSamples = 16;
constexpr int32_t kTimingMethodNoWait = 2;

void RecordSwap(int64_t microseconds) {
  g_Present.lastSwapTime = microseconds;
  g_Present.swapTimes[g_Present.swapTimesNext] = microseconds;
  g_Present.swapTimesNext = (g_Present.swapTimesNext + 1) % kSwapSamples;
  if (g_Present.swapTimesCount < kSwapSamples) ++g_Present.swapTimesCount;
}

// The interval this present asks for.
int32_t ChooseInterval() {
  const GraphicsDevice& device = Graphics_Device();
  if (g_Present.timingMethod == kTimingMethodNoWait) return 0;
  if (!device.sync) return 0;
  // Vertical sync on: a late frame may go out at once when tearing is allowed, which is
  // what adaptive sync does by itself.
  if (g_Present.allowSoftVsync && device.allowTearing && device.tearingSupported && !device.singleBuffer) return -1;
  return 1;
}

}  // namespace

PresentState& Present_State() { return g_Present; }

void SwapChain_ApplyInterval(int32_t interval, bool force) {
  GraphicsDevice& device = Graphics_Device();
  if (!device.context || (!force && interval == device.swapInterval)) return;
  if (!OsGl_SetSwapInterval(interval) && interval < 0) {
    // The driver refused adaptive sync after all: plain vertical sync.
    device.tearingSupported = false;
    interval = 1;
    OsGl_SetSwapInterval(interval);
  }
  device.swapInterval = interval;
}

void SwapChain_Present() {
  g_Present.vblankWaitTime = 0;
  if (GraphicsReset_State().pendingResetCountdown == 1) return;
  SwapChain_ApplyInterval(ChooseInterval(), false);
  uint32_t result = kDeviceResultOk;
  if (DisplayReset_TakeSimulatedLoss()) {
    result = kDeviceResultDeviceRemoved;
  } else {
    const int64_t start = Timing_Microseconds();
    OsGl_SwapWindow();
    const int64_t took = Timing_Microseconds() - start;
    RecordSwap(took);
    if (Graphics_Device().swapInterval != 0) g_Present.vblankWaitTime = took;
  }
  ++g_Present.presentCount;
  HandleDeviceLost(result);
}

bool Flip() {
  // A frame the same as the one on the screen is not presented again, but at least a few
  // times a second, so a window the system uncovered is repainted.
  const int64_t now = Timing_Microseconds();
  if (!FrameTarget_IsDamaged() && !GraphicsReset_State().simulatedLossPending &&
      now - g_Present.lastPresentAt < g_Present.unchangedRepresentInterval) {
    g_Present.vblankWaitTime = 0;
    ++g_Present.unchangedFramesSkipped;
    return true;
  }
  g_Present.lastPresentAt = now;
  Graphics_PresentFrameTarget();
  FrameTarget_MarkPresented();
  SwapChain_Present();
  return true;
}

bool Timing_WaitWithoutPresent() { return false; }

bool SwapChain_PresentWaitsForVblank() {
  const GraphicsDevice& device = Graphics_Device();
  if (!device.deviceReady || device.swapInterval == 0 || !OsGl_DriverHasVblank()) return false;
  if (g_Present.swapTimesCount < kSwapSamples / 2) return false;
  int64_t sorted[kSwapSamples];
  std::copy(g_Present.swapTimes, g_Present.swapTimes + g_Present.swapTimesCount, sorted);
  std::sort(sorted, sorted + g_Present.swapTimesCount);
  const int64_t median = sorted[g_Present.swapTimesCount / 2];
  const int64_t refreshPeriod = 1'000'000 / std::max(device.refreshRate, 1);
  return median * 4 >= refreshPeriod;
}

void Present_RestartStatistics() {
  g_Present.swapTimesCount = 0;
  g_Present.swapTimesNext = 0;
  g_Present.lastSwapTime = 0;
}

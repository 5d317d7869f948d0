// Displays and monitors: size, refresh rate, pixel density, the monitor rectangles and
// keeping the window on one of them (see display.h).
#include <algorithm>
#include <cmath>

#include "runner/app/display.h"
#include "runner/app/window.h"
#include "runner/os/os_display.h"
#include "runner/os/os_window.h"

namespace {

constexpr float kDefaultDpi = 96.0f;

struct Mode {
  int32_t width = 0, height = 0, refresh = 0;
};

Mode CurrentMode() {
  Mode mode;
  OsDisplay_GetMode(OsWindow_DisplayIndex(), &mode.width, &mode.height, &mode.refresh);
  return mode;
}

// Overlap on all four sides, strictly.
bool Overlaps(const double a[4], const double b[4]) {
  return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

}  // namespace

int32_t Display_GetWidth() { return CurrentMode().width; }
int32_t Display_GetHeight() { return CurrentMode().height; }
int32_t Display_GetFrequency() { return CurrentMode().refresh; }

float Display_GetDpiX() {
  float x = 0, y = 0;
  return OsDisplay_GetDpi(OsWindow_DisplayIndex(), &x, &y) ? x : kDefaultDpi;
}

float Display_GetDpiY() {
  float x = 0, y = 0;
  return OsDisplay_GetDpi(OsWindow_DisplayIndex(), &x, &y) ? y : kDefaultDpi;
}

std::vector<MonitorRecord> Monitor_GetVisibleRects(double left, double top, double right, double bottom) {
  std::vector<MonitorRecord> records;
  const double rect[4] = {left, top, right, bottom};
  for (int32_t i = 0; i < OsDisplay_Count(); ++i) {
    OsRect bounds;
    if (!OsDisplay_GetBounds(i, &bounds)) continue;
    MonitorRecord record;
    record.monitor[0] = bounds.left;
    record.monitor[1] = bounds.top;
    record.monitor[2] = bounds.right;
    record.monitor[3] = bounds.bottom;
    if (Overlaps(rect, record.monitor)) {
      record.visible[0] = std::max(left, record.monitor[0]);
      record.visible[1] = std::max(top, record.monitor[1]);
      record.visible[2] = std::min(right, record.monitor[2]);
      record.visible[3] = std::min(bottom, record.monitor[3]);
    }
    records.push_back(record);
  }
  return records;
}

int32_t Monitor_ChooseForRect(double x, double y, double width, double height,
                              const std::vector<MonitorRecord>& monitors, bool nearest) {
  const double rect[4] = {x, y, x + width, y + height};
  int32_t best = -1;
  double bestArea = -1;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const double* m = monitors[i].monitor;
    if (!Overlaps(rect, m)) continue;
    const double area = (std::min(rect[2], m[2]) - std::max(rect[0], m[0])) * (std::min(rect[3], m[3]) - std::max(rect[1], m[1]));
    if (area > bestArea) {
      bestArea = area;
      best = static_cast<int32_t>(i);
    }
  }
  if (best >= 0 || !nearest) return best;
  double bestDistance = INFINITY;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const double* m = monitors[i].monitor;
    // The gap between the closest points of the two rectangles on each axis.
    const double dx = std::max({0.0, m[0] - rect[2], rect[0] - m[2]});
    const double dy = std::max({0.0, m[1] - rect[3], rect[1] - m[3]});
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

void Window_KeepOnMonitor() {
  const WindowState& w = Window_State();
  const double x = Window_GetScreenX(), y = Window_GetScreenY();
  const double width = w.clientWidth, height = w.clientHeight;
  const std::vector<MonitorRecord> monitors = Monitor_GetVisibleRects(x, y, x + width, y + height);
  if (monitors.empty()) return;
  if (Monitor_ChooseForRect(x, y, width, height, monitors, false) >= 0) return;
  const int32_t chosen = Monitor_ChooseForRect(x, y, width, height, monitors, true);
  if (chosen < 0) return;
  const double* m = monitors[static_cast<size_t>(chosen)].monitor;
  double newX = x, newY = y;
  if (m[0] >= x + width) newX = m[0];
  else if (m[2] <= x) newX = m[2] - width;
  if (m[1] >= y + height) newY = m[1];
  else if (m[3] <= y) newY = m[3] - height;
  Window_SetPosition(static_cast<int32_t>(newX), static_cast<int32_t>(newY));
  Window_SetSize(w.clientWidth, w.clientHeight);
}

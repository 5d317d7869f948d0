#include "runner/render/draw_settings.h"

DrawSettings& Draw_Settings() {
  static DrawSettings settings;
  return settings;
}

// The builtin variables of engine resources: the application surface, the font texture
// page size and the main audio bus.
#include "runner/audio/audio_bus.h"
#include "runner/builtins/builtin_variables_registration.h"
#include "runner/draw/display_state.h"
#include "runner/script/builtin_variable_rows.h"
#include "runner/value/convert.h"

namespace {

using namespace bvar;

// The application surface's id, -1 while there is none (disabled, or before the first
// frame draws).
bool Get_application_surface(BkObjectBase*, int32_t, BkValue* out) {
  const int32_t id = AppSurface_State().surfaceId;
  return SetRef(out, REFTYPE_SURFACE, id == kNoApplicationSurface ? -1 : id);
}
bool Get_font_texture_page_size(BkObjectBase*, int32_t, BkValue* out) {
  BkValue_AssignInt64(*out, Display_State().fontTexturePageSize);
  return true;
}
bool Set_font_texture_page_size(BkObjectBase*, int32_t, BkValue* value) {
  Display_State().fontTexturePageSize = BkValue_ToInt32(*value);
  return true;
}
bool Get_audio_bus_main(BkObjectBase*, int32_t, BkValue* out) {
  BkObjectBase* bus = AudioBus_Main();
  if (!bus) return SetUndefined(out);
  BkValue_AssignStruct(*out, bus);
  return true;
}

constexpr Row kRows[] = {
    {"application_surface", Get_application_surface, nullptr},
    {"font_texture_page_size", Get_font_texture_page_size, Set_font_texture_page_size},
    {"audio_bus_main", Get_audio_bus_main, nullptr},
};

}  // namespace

bvar::Rows BuiltinVariables_EngineResourceRows() { return kRows; }

// Running one moment of a timeline (see timeline.h).
#include "runner/instance/lifecycle.h"
#include "runner/room/timeline.h"
#include "runner/script/calls.h"
#include "runner/script/runner_globals.h"
#include "runner/value/builtin_table.h"
#include "runner/value/script_table.h"
#include "runner/value/zvk_exception.h"

namespace {

// A script attached by number names a script slot below the function-index base, a
// function index from it.
int32_t ScriptFunctionIndex(int32_t script) { return script >= SCRIPT_INDEX_BASE ? script : script + SCRIPT_INDEX_BASE; }

void RunScript(BkObjectBase* self, BkObjectBase* other, int32_t script) {
  BkValue result{};
  BkValue_ConstructUnset(result);
  Script_CallByIndex(ScriptFunctionIndex(script), self, other, 0, result, nullptr);
  BkValue_Free(result);
}

// Puts the previous current event back however the moment's code ends.
class CurrentEventScope {
 public:
  CurrentEventScope(int32_t timeline, int32_t time) : saved_(CurrentEvent()) {
    CurrentEvent().type = TIMELINE_EVENT_TYPE;
    CurrentEvent().objectIndex = timeline;
    CurrentEvent().number = time;
  }
  ~CurrentEventScope() {
    CurrentEvent().type = saved_.type;
    CurrentEvent().number = saved_.number;
    CurrentEvent().objectIndex = saved_.objectIndex;
  }

 private:
  const CurrentEventState saved_;
};

}  // namespace

void Timeline_ExecuteMoment(BkObjectBase* self, BkObjectBase* other, int32_t timeline, int32_t moment) {
  if (RoomChange_IsPending()) return;
  const CTimeLine* record = Timeline_GetByIndex(timeline);
  const TimelineMoment* entry = record ? record->GetMoment(moment) : nullptr;
  if (!entry || (!entry->hasScript && !entry->event)) return;
  // Copied before anything runs: the code may clear, edit or delete its own timeline.
  const bool isScript = entry->hasScript;
  const int32_t script = entry->script;
  const CEvent handler = isScript ? CEvent{} : *entry->event;
  CurrentEventScope scope(timeline, entry->time);
  try {
    if (isScript)
      RunScript(self, other, script);
    else
      handler.Execute(self, other);
  } catch (const BkZVKException& exception) {
    HandleUncaughtScriptException(exception.value);
  }
}

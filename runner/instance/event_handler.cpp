// Event handler records: binding to compiled code and running it.
#include "runner/instance/event_handler.h"

#include "runner/script/compiled_code.h"
#include "runner/script/runner_globals.h"

namespace {

// The flag is restored on every exit, a script exception included.
class ArgumentRelativeCleared {
 public:
  ArgumentRelativeCleared() : saved_(Script_Arguments().relative) { Script_Arguments().relative = false; }
  ~ArgumentRelativeCleared() { Script_Arguments().relative = saved_; }
  ArgumentRelativeCleared(const ArgumentRelativeCleared&) = delete;
  ArgumentRelativeCleared& operator=(const ArgumentRelativeCleared&) = delete;

 private:
  bool saved_;
};

}  // namespace

bool CEvent::LoadCode(int32_t index) {
  codeIndex = index;
  code = nullptr;
  if (index == -1) return true;
  const CompiledCodeEntry* entry = CompiledCode_Get(index);
  if (!entry || !entry->event) return false;
  code = entry->event;
  return true;
}

void CEvent::Execute(BkObjectBase* self, BkObjectBase* other) const {
  if (!code) return;
  ArgumentRelativeCleared scope;
  code(self, other);
}

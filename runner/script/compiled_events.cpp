// Event registrations by kind: the compiled names they make and the lookup of a body's
// registered name for its trace frame.
#include "runner/script/compiled_events.h"

namespace zvk {

namespace {

// The list is built by the static initialisers of the compiled code, before main.
const EventRegistration*& Head() {
  static const EventRegistration* head = nullptr;
  return head;
}

// By event type; type 11 is not used.
constexpr const char* kTypeNames[] = {"Create",   "Destroy",    "Alarm", "Step",    "Collision",
                                      "Keyboard", "Mouse",      "Other", "Draw",    "KeyPress",
                                      "KeyRelease", nullptr,    "CleanUp", "Gesture", "PreCreate"};

}  // namespace

const char* EventKind_TypeName(int32_t type) {
  if (type < 0 || type >= static_cast<int32_t>(sizeof(kTypeNames) / sizeof(kTypeNames[0]))) return nullptr;
  return kTypeNames[type];
}

std::string EventKind_CompiledName(const char* object, EventKind kind) {
  const char* type = EventKind_TypeName(kind.type);
  return std::string("zvk_Object_") + object + "_" + (type ? type : "<no event>") + "_" + std::to_string(kind.number);
}

EventRegistration::EventRegistration(const char* object, EventKind kind, EventBody body, CompiledEvent compiled)
    : name_(EventKind_CompiledName(object, kind)),
      body_(body),
      code_(name_.c_str(), nullptr, compiled),
      next_(Head()) {
  Head() = this;
}

const EventRegistration* EventRegistrations() { return Head(); }

const char* EventRegistration_NameOf(EventBody body) {
  // Newest first: the last match is the body's first registration.
  const char* found = nullptr;
  for (const EventRegistration* r = Head(); r; r = r->Next())
    if (r->Body() == body) found = r->Name();
  return found;
}

}  // namespace zvk

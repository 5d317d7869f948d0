// Event registrations by kind and the compiled names they make.
#include "runner/script/compiled_events.h"

namespace zvk {

namespace {

// By event type; type 11 is not used.
constexpr const char* kTypeNames[] = {"Create",   "Destroy", "Alarm",      "Step",    "Collision",
                                      "Keyboard", "Mouse",   "Other",      "Draw",    "KeyPress",
                                      "KeyRelease", nullptr, "CleanUp",    "Gesture", "PreCreate"};

}  // namespace

const char* EventKind_TypeName(int32_t type) {
  if (type < 0 || type >= static_cast<int32_t>(sizeof(kTypeNames) / sizeof(kTypeNames[0]))) return nullptr;
  return kTypeNames[type];
}

std::string EventKind_CompiledName(const char* object, EventKind kind) {
  const char* type = EventKind_TypeName(kind.type);
  return std::string("zvk_Object_") + object + "_" + (type ? type : "<no event>") + "_" + std::to_string(kind.number);
}

EventRegistration::EventRegistration(const char* object, EventKind kind, CompiledEvent compiled,
                                     const char** registeredName)
    : name_(EventKind_CompiledName(object, kind)), code_(name_.c_str(), nullptr, compiled) {
  if (registeredName && !*registeredName) *registeredName = name_.c_str();
}

}  // namespace zvk

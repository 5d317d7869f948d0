// Object events in compiled code: a body that takes self and other as scripts do, and a
// registration that names the event by its kind rather than by numbers:
//
//   // oCrew: Room Start
//   void oCrew_RoomStart(Self self, Other other) {
//     FrameOf<oCrew_RoomStart> frame(1);   // "zvk_Object_oCrew_Other_4"
//     self[v_visits] += 1.0;
//   }
//   ZVK_EVENT(oCrew, RoomStart, oCrew_RoomStart);
//
// The registration makes the compiled name the game data file binds the event by,
// "zvk_Object_<object>_<event type>_<number>", from the kind, so the number of Room
// Start (Other 4) or Draw GUI (Draw 64) is written nowhere in game code.
#pragma once

#include <cstdint>
#include <string>

#include "runner/script/compiled.h"
#include "runner/script/compiled_code.h"

namespace zvk {

// An event type and its number within the type, as the event handler map keys them.
struct EventKind {
  int32_t type;
  int32_t number;
};

// The event type's part of a compiled name ("Step", "Other", "CleanUp" ...); null for a
// type that does not exist.
const char* EventKind_TypeName(int32_t type);
// "zvk_Object_<object>_<type name>_<number>".
std::string EventKind_CompiledName(const char* object, EventKind kind);

// The kinds by name. Kinds with a parameter (an alarm, a key, a user event) check it
// when the program is compiled.
namespace event {

namespace detail {
consteval EventKind Checked(int32_t type, int32_t first, int32_t count, int32_t n) {
  if (n < 0 || n >= count) throw "event number out of range";
  return EventKind{type, first + n};
}
}  // namespace detail

inline constexpr EventKind Create{0, 0};
inline constexpr EventKind Destroy{1, 0};
consteval EventKind Alarm(int32_t n) { return detail::Checked(2, 0, 12, n); }
inline constexpr EventKind Step{3, 0};
inline constexpr EventKind BeginStep{3, 1};
inline constexpr EventKind EndStep{3, 2};
// The subtype of a collision is the index of the other object.
consteval EventKind Collision(int32_t objectIndex) { return detail::Checked(4, 0, 100000, objectIndex); }
// Key codes: 0 no key, 1 any key, then the virtual key codes up to 255.
consteval EventKind Keyboard(int32_t key) { return detail::Checked(5, 0, 256, key); }
consteval EventKind KeyPress(int32_t key) { return detail::Checked(9, 0, 256, key); }
consteval EventKind KeyRelease(int32_t key) { return detail::Checked(10, 0, 256, key); }

// Mouse (type 6).
inline constexpr EventKind LeftButton{6, 0};
inline constexpr EventKind RightButton{6, 1};
inline constexpr EventKind MiddleButton{6, 2};
inline constexpr EventKind NoButton{6, 3};
inline constexpr EventKind LeftPressed{6, 4};
inline constexpr EventKind RightPressed{6, 5};
inline constexpr EventKind MiddlePressed{6, 6};
inline constexpr EventKind LeftReleased{6, 7};
inline constexpr EventKind RightReleased{6, 8};
inline constexpr EventKind MiddleReleased{6, 9};
inline constexpr EventKind MouseEnter{6, 10};
inline constexpr EventKind MouseLeave{6, 11};
inline constexpr EventKind GlobalLeftButton{6, 50};
inline constexpr EventKind GlobalRightButton{6, 51};
inline constexpr EventKind GlobalMiddleButton{6, 52};
inline constexpr EventKind GlobalLeftPressed{6, 53};
inline constexpr EventKind GlobalRightPressed{6, 54};
inline constexpr EventKind GlobalMiddlePressed{6, 55};
inline constexpr EventKind GlobalLeftReleased{6, 56};
inline constexpr EventKind GlobalRightReleased{6, 57};
inline constexpr EventKind GlobalMiddleReleased{6, 58};
inline constexpr EventKind MouseWheelUp{6, 60};
inline constexpr EventKind MouseWheelDown{6, 61};

// Other (type 7).
inline constexpr EventKind OutsideRoom{7, 0};
inline constexpr EventKind IntersectBoundary{7, 1};
inline constexpr EventKind GameStart{7, 2};
inline constexpr EventKind GameEnd{7, 3};
inline constexpr EventKind RoomStart{7, 4};
inline constexpr EventKind RoomEnd{7, 5};
inline constexpr EventKind NoMoreLives{7, 6};
inline constexpr EventKind AnimationEnd{7, 7};
inline constexpr EventKind EndOfPath{7, 8};
inline constexpr EventKind NoMoreHealth{7, 9};
consteval EventKind User(int32_t n) { return detail::Checked(7, 10, 16, n); }
inline constexpr EventKind CloseButton{7, 30};
consteval EventKind OutsideView(int32_t view) { return detail::Checked(7, 40, 8, view); }
consteval EventKind IntersectViewBoundary(int32_t view) { return detail::Checked(7, 50, 8, view); }
inline constexpr EventKind AnimationUpdate{7, 58};
inline constexpr EventKind AsyncImageLoaded{7, 60};
inline constexpr EventKind AsyncSoundLoaded{7, 61};
inline constexpr EventKind AsyncHttp{7, 62};
inline constexpr EventKind AsyncDialog{7, 63};
inline constexpr EventKind AsyncCloud{7, 67};
inline constexpr EventKind AsyncNetworking{7, 68};
inline constexpr EventKind AsyncStore{7, 69};
inline constexpr EventKind AsyncSocial{7, 70};
inline constexpr EventKind AsyncPushNotification{7, 71};
inline constexpr EventKind AsyncSaveLoad{7, 72};
inline constexpr EventKind AsyncAudioRecording{7, 73};
inline constexpr EventKind AsyncAudioPlayback{7, 74};
inline constexpr EventKind AsyncSystem{7, 75};
inline constexpr EventKind AsyncAudioPlaybackEnded{7, 80};

// Draw (type 8).
inline constexpr EventKind Draw{8, 0};
inline constexpr EventKind DrawGui{8, 64};
inline constexpr EventKind WindowResize{8, 65};
inline constexpr EventKind DrawBegin{8, 72};
inline constexpr EventKind DrawEnd{8, 73};
inline constexpr EventKind DrawGuiBegin{8, 74};
inline constexpr EventKind DrawGuiEnd{8, 75};
inline constexpr EventKind PreDraw{8, 76};
inline constexpr EventKind PostDraw{8, 77};

inline constexpr EventKind CleanUp{12, 0};
consteval EventKind Gesture(int32_t kind) { return detail::Checked(13, 0, 256, kind); }
inline constexpr EventKind PreCreate{14, 0};

}  // namespace event

// The raw compiled-event form of an event body, for the compiled function table.
template <EventBody Body>
void CompiledEventOf(BkObjectBase* self, BkObjectBase* other) {
  Body(self, other);
}

// Registers an event body at program start under the compiled name its kind gives.
class EventRegistration {
 public:
  // `registeredName` is the body's kRegisteredName, given the compiled name unless an
  // earlier registration of the same body gave it one.
  EventRegistration(const char* object, EventKind kind, CompiledEvent compiled, const char** registeredName);
  EventRegistration(const EventRegistration&) = delete;
  EventRegistration& operator=(const EventRegistration&) = delete;
  const char* Name() const { return name_.c_str(); }

 private:
  std::string name_;  // before code_: the code entry points at it
  CompiledCodeRegistration code_;
};

#define ZVK_EVENT_CONCAT2(a, b) a##b
#define ZVK_EVENT_CONCAT(a, b) ZVK_EVENT_CONCAT2(a, b)
// ZVK_EVENT(oGUI, DrawGui, oGUI_DrawGui); ZVK_EVENT(oCrew, Alarm(0), oCrew_Alarm0);
#define ZVK_EVENT(object, kind, fn)                                                   \
  static const ::zvk::EventRegistration ZVK_EVENT_CONCAT(zvk_event_, __COUNTER__) { \
    #object, ::zvk::event::kind, ::zvk::CompiledEventOf<fn>,                        \
        &::zvk::kRegisteredName<fn>                                                   \
  }

}  // namespace zvk

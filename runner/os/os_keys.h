// Key codes: the runner numbers keys as the original platform's virtual keys (letters
// and digits by their upper-case character, 0x25-0x28 arrows, 0x70 F1, ...), which is
// what the game's code compares against.
#pragma once

#include <cstdint>

constexpr int32_t kVkShift = 0x10, kVkControl = 0x11, kVkAlt = 0x12;
constexpr int32_t kVkLeftControl = 0xA2, kVkRightControl = 0xA3, kVkLeftAlt = 0xA4, kVkRightAlt = 0xA5;
constexpr int32_t kVkReturn = 0x0D, kVkF4 = 0x73;

// The key code of a platform scan code; 0 for keys without one.
int32_t OsKeys_FromScancode(int32_t scancode);

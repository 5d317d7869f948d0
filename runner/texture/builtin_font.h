// The built-in default font: a monospaced bitmap font of the printable ASCII characters
// (32 to 127) on one small page, drawn when no font of the game is current.
#pragma once

#include <memory>

class CFontZV;

std::unique_ptr<CFontZV> BuiltinFont_Make();

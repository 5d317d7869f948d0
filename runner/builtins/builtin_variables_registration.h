// Fills the builtin-variable table. The variables belong to several layers (the script
// runtime, instances and rooms, the builtins), so the layer above them all drives their
// order, which is an interface: a variable's table index is its slot id.
#pragma once

#include "runner/script/builtin_variable_rows.h"

// Fills the table once at start-up, before compiled code is linked: a new name map and a
// cleared table, the instance variables, then the global variables.
void BuiltinVariables_Init();
// The 92 instance variables, in their registration order (x is index 0).
void BuiltinVariables_RegisterInstance();
// Marks the first global index, then registers the 101 global variables.
void BuiltinVariables_RegisterGlobal();
// The globals of engine resources: application_surface, font_texture_page_size,
// audio_bus_main (registered after error_last).
bvar::Rows BuiltinVariables_EngineResourceRows();

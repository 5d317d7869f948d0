// The value core's part of start-up and shutdown: pools, builtin registration, the
// variable tables, the global object and the root container, the script table and the
// links of compiled code. The full start-up sequence wraps these steps.
#pragma once

// Answers false (after reporting the missing name on the debug console) when compiled
// code names a builtin or builtin variable that does not exist.
bool CoreRuntime_Start();
void CoreRuntime_Stop();
// Empties every asset table (sprites, fonts, textures, rooms, timelines, tile sets, tags,
// paths, shaders, sounds, surfaces, sequences); part of the stop.
void AssetTables_FreeAll();

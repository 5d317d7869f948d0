// The script call stack as text, from the trace-frame list (innermost frame first).
//
// Two forms, by consumer:
//   stack traces (the exception's "stacktrace", error reports): "name (line n)"
//   debug_get_callstack:                                          "name:n+1"
// with the frame's stored line; a frame whose line is negative shows its bare name in both.
#pragma once

#include <cstdint>

#include "runner/script/err_stream_console.h"
#include "runner/value/value.h"
#include "runner/base/trace_frame.h"

// Appends one frame's stack-trace text to the console; returns where it starts.
int32_t TraceFrame_WriteStackTraceText(TErrStreamConsole& console, const TraceFrame* frame);
// The stack-trace text of every frame, innermost first, each a memory-manager text in a
// memory-manager array (null when there are no frames). BkZVKException::Create takes
// the texts over; TraceFrames_FreeTexts frees what is left and the array.
char** TraceFrames_StackTraceTexts(int32_t* count);
void TraceFrames_FreeTexts(char** texts, int32_t count);

// debug_get_callstack([maxDepth]): an array of the innermost min(frames, maxDepth)
// frames (default depth 100) in the "name:line" form, followed by the number 0.
// A builtin of the miscellaneous group (argument count 0, not pure).
void F_debug_get_callstack(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args);

// Trace frames: the script call stack as compiled code sees it.
//
// Each compiled function keeps a TraceFrame in its own stack frame and links it into one
// global list, so an error anywhere can print the script call stack without any help
// from the native stack.
#pragma once

#include <cstdint>

struct TraceFrame {
  TraceFrame* previous;
  const char* name;
  int32_t line;
};

extern TraceFrame* g_CurrentTraceFrame;

inline TraceFrame* PushTraceFrame(TraceFrame* frame, const char* name, int32_t line) {
  frame->name = name;
  frame->line = line;
  frame->previous = g_CurrentTraceFrame;
  g_CurrentTraceFrame = frame;
  return frame;
}
inline void PopTraceFrame(TraceFrame* frame) { g_CurrentTraceFrame = frame->previous; }

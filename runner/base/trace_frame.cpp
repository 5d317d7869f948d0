// The innermost trace frame of the running script code.
#include "runner/base/trace_frame.h"

TraceFrame* g_CurrentTraceFrame = nullptr;

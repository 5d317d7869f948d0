// Call-stack texts and debug_get_callstack.
#include "runner/script/call_stack.h"

#include <cstdio>
#include <cstring>

#include "runner/base/trace_frame.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/memory.h"
#include "runner/value/shared_string.h"

namespace {

constexpr int32_t kDefaultCallStackDepth = 100;

int32_t CountFrames() {
  int32_t count = 0;
  for (const TraceFrame* f = g_CurrentTraceFrame; f; f = f->previous) ++count;
  return count;
}

}  // namespace

int32_t TraceFrame_WriteStackTraceText(TErrStreamConsole& console, const TraceFrame* frame) {
  if (frame->line < 0) return console.Output("%s", frame->name);
  return console.Output("%s (line %d)", frame->name, frame->line);
}

char** TraceFrames_StackTraceTexts(int32_t* count) {
  *count = CountFrames();
  if (*count == 0) return nullptr;
  // All texts go into one console; each is then cut out between its start and the next.
  TErrStreamConsole console;
  auto* starts = static_cast<int32_t*>(ZV_ALLOC(sizeof(int32_t) * static_cast<size_t>(*count + 1)));
  int32_t i = 0;
  for (const TraceFrame* f = g_CurrentTraceFrame; f; f = f->previous) starts[i++] = TraceFrame_WriteStackTraceText(console, f);
  starts[*count] = static_cast<int32_t>(strlen(console.Text()));
  auto* texts = static_cast<char**>(ZV_ALLOC(sizeof(char*) * static_cast<size_t>(*count)));
  for (i = 0; i < *count; ++i) {
    const size_t length = static_cast<size_t>(starts[i + 1] - starts[i]);
    texts[i] = static_cast<char*>(ZV_ALLOC(length + 1));
    memcpy(texts[i], console.Text() + starts[i], length);
    texts[i][length] = '\0';
  }
  ZV_FREE(starts);
  return texts;
}

void TraceFrames_FreeTexts(char** texts, int32_t count) {
  if (!texts) return;
  for (int32_t i = 0; i < count; ++i)
    if (texts[i]) ZV_FREE(texts[i]);
  ZV_FREE(texts);
}

void F_debug_get_callstack(BkValue& result, BkObjectBase* self, BkObjectBase* /*other*/, int argc, BkValue* args) {
  int32_t maxDepth = argc >= 1 ? BkGI32(args, 0) : kDefaultCallStackDepth;
  if (maxDepth < 0) maxDepth = 0;  // a negative depth lists no frames
  const int32_t frames = CountFrames();
  const int32_t shown = frames < maxDepth ? frames : maxDepth;

  BkValue list;
  list.flags = 0;
  list.kind = KIND_ARRAY;
  list.arr = ValueArray_Create();
  // Zero-filled storage: every element starts as the number 0, and the last stays so.
  ValueArray_EnsureLength(list.arr, shown + 1);

  TextBuffer text;
  const TraceFrame* frame = g_CurrentTraceFrame;
  for (int32_t i = 0; i < shown; ++i, frame = frame->previous) {
    text.length = 0;
    TextBuffer_Append(text, frame->name, static_cast<int32_t>(strlen(frame->name)));
    if (frame->line >= 0) {
      char line[16];
      const int n = snprintf(line, sizeof line, ":%d", frame->line + 1);
      TextBuffer_Append(text, line, n);
    }
    BkValue element;
    element.flags = 0;
    BkValue_ConstructCString(element, text.data);
    ValueArray_StoreElement(list, element, self, i);
    BkValue_Free(element);
  }
  TextBuffer_Free(text);
  BkValue_Free(result);
  result = list;
}

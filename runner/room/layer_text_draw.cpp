// Text element drawing and the stencil clip of wrapped text to its frame.
#include "runner/room/layer_text_draw.h"

#include <cmath>
#include <memory>
#include <vector>

#include "runner/render/draw_depth.h"
#include "runner/render/matrix.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/transform.h"
#include "runner/render/vertex_batch.h"
#include "runner/render/vertex_format.h"
#include "runner/room/room.h"
#include "runner/texture/draw_colour.h"
#include "runner/texture/text_draw.h"
#include "runner/texture/text_layout.h"

namespace {

// A state value that was not saved, or that a clip leaves as it is.
constexpr int32_t kUnset = static_cast<int32_t>(0xCAFEBABEu);
// Comparison and stencil operation codes of the render states.
constexpr int32_t kCmpEqual = 3, kCmpLessEqual = 4, kCmpGreater = 5, kCmpAlways = 8;
constexpr int32_t kStencilZero = 2, kStencilReplace = 3, kStencilIncr = 7;

// The states a text clip changes, in the order they are saved and restored.
constexpr int32_t kClipStates[] = {RS_STENCILREF,       RS_STENCILENABLE, RS_STENCILFUNC,
                                   RS_STENCILPASS,      RS_COLORWRITEENABLE, RS_ZWRITEENABLE,
                                   RS_ALPHATESTENABLE,  RS_ALPHAREF,      RS_ALPHAFUNC};
constexpr size_t kClipStateCount = sizeof(kClipStates) / sizeof(kClipStates[0]);

struct ClipStates {
  int32_t values[kClipStateCount] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
  int32_t& operator[](int32_t state) {
    for (size_t i = 0; i < kClipStateCount; ++i)
      if (kClipStates[i] == state) return values[i];
    return values[0];  // never reached: every caller names one of the clip states
  }
  void Apply() const {
    for (size_t i = 0; i < kClipStateCount; ++i)
      if (values[i] != kUnset) RenderStates().SetRenderState(kClipStates[i], values[i]);
  }
};

// The states as they were before the first clip, and the clips drawing now (a text drawn
// while another clips nests inside it).
struct TextClipStack {
  ClipStates saved;
  std::vector<ClipStates> queue;
};
TextClipStack& ClipStack() {
  static TextClipStack stack;
  return stack;
}

int32_t State(int32_t index) { return RenderStates().GetRenderState(index); }
void SetState(int32_t index, int32_t value) { RenderStates().SetRenderState(index, value); }

// The frame as a quad written only to the stencil, one pixel wider and taller than the
// frame so the edge pixels of the text stay.
void DrawFrameQuad(int32_t frameWidth, int32_t frameHeight) {
  struct Vertex {
    float x, y, z;
    uint32_t colour;
  };
  const float w = static_cast<float>(frameWidth) + 1.0f, h = static_cast<float>(frameHeight) + 1.0f;
  const float z = Draw_Depth();
  auto* v = reinterpret_cast<Vertex*>(Batch_AllocVertices(PRIM_TRIANGLESTRIP, nullptr, kVertexFormatColour, 4));
  if (v) {
    v[0] = {0, 0, z, 0xFFFFFFFFu};
    v[1] = {0, h, z, 0xFFFFFFFFu};
    v[2] = {w, 0, z, 0xFFFFFFFFu};
    v[3] = {w, h, z, 0xFFFFFFFFu};
  }
  Batch_Flush();
}

// Marks the frame in the stencil and sets the states that keep the text inside it.
void BeginClip(int32_t frameWidth, int32_t frameHeight) {
  TextClipStack& stack = ClipStack();
  Batch_Flush();
  if (stack.queue.empty()) {
    for (size_t i = 0; i < kClipStateCount; ++i) stack.saved.values[i] = State(kClipStates[i]);
    SetState(RS_STENCILENABLE, 1);
  }
  ClipStates clip;
  clip[RS_STENCILREF] = static_cast<int32_t>(stack.queue.size()) + 1;
  clip[RS_STENCILFUNC] = kCmpGreater;
  clip[RS_STENCILPASS] = kStencilReplace;
  clip[RS_COLORWRITEENABLE] = 0;
  clip[RS_ZWRITEENABLE] = 0;
  clip.Apply();
  stack.queue.push_back(clip);
  const bool alphaTestWasOff = stack.saved[RS_ALPHATESTENABLE] == 0;
  if (alphaTestWasOff) {
    SetState(RS_ALPHATESTENABLE, 1);
    SetState(RS_ALPHAREF, 0);
    SetState(RS_ALPHAFUNC, kCmpGreater);
  }
  DrawFrameQuad(frameWidth, frameHeight);
  // The text lands only where the frame marked the stencil.
  const bool outermost = stack.queue.size() == 1;
  SetState(RS_STENCILPASS, kStencilIncr);
  SetState(RS_STENCILFUNC, outermost ? kCmpLessEqual : kCmpEqual);
  SetState(RS_COLORWRITEENABLE, outermost ? stack.saved[RS_COLORWRITEENABLE] : 0);
  SetState(RS_ZWRITEENABLE, outermost ? stack.saved[RS_ZWRITEENABLE] : 0);
  if (alphaTestWasOff) {
    SetState(RS_ALPHATESTENABLE, 0);
    SetState(RS_ALPHAREF, stack.saved[RS_ALPHAREF]);
    SetState(RS_ALPHAFUNC, stack.saved[RS_ALPHAFUNC]);
  }
}

// Clears the frame's mark from the stencil and, after the last clip, restores the states.
void EndClip(int32_t frameWidth, int32_t frameHeight) {
  TextClipStack& stack = ClipStack();
  Batch_Flush();
  if (stack.saved[RS_ALPHATESTENABLE] == 0) {
    SetState(RS_ALPHATESTENABLE, 1);
    SetState(RS_ALPHAREF, 0);
    SetState(RS_ALPHAFUNC, kCmpGreater);
  }
  // The whole frame goes back to zero, the pixels the text raised included: clearing only
  // where the stencil still equals the reference would leave the text's marks behind,
  // and a later clipped text would then show outside its own frame.
  SetState(RS_STENCILPASS, kStencilZero);
  SetState(RS_STENCILFUNC, stack.queue.size() == 1 ? kCmpAlways : kCmpEqual);
  SetState(RS_COLORWRITEENABLE, 0);
  SetState(RS_ZWRITEENABLE, 0);
  DrawFrameQuad(frameWidth, frameHeight);
  stack.queue.erase(stack.queue.begin());
  if (stack.queue.empty()) {
    stack.saved.Apply();
    stack.saved = ClipStates{};
  }
}

int32_t FrameSide(int32_t side) { return side < 0 ? kTextFrameUnlimited : side; }

bool IsIdentityScale(float xscale, float yscale) { return xscale == 1.0f && yscale == 1.0f; }

}  // namespace

void TextElement_DrawText(const char* text, int32_t font, uint32_t colour, float alpha, int32_t frameWidth,
                          int32_t frameHeight, int32_t alignment, bool wrap, int32_t breakWords, float charSpacing,
                          float lineSpacing, float paragraphSpacing, const FontEffectParams* effects, bool raised) {
  const int32_t savedFont = Font_GetCurrentIndex();
  const uint32_t savedColour = DrawColour_State().colour;
  const float savedAlpha = DrawColour_State().alpha;
  Font_SetCurrent(font);
  Draw_SetColour(colour & 0xFFFFFFu);
  Draw_SetAlpha(alpha);
  Font_ResolveCurrent();

  TextLayoutParams params;
  params.width = FrameSide(frameWidth);
  params.height = FrameSide(frameHeight);
  params.alignment = alignment;
  params.wrap = wrap;
  params.breakWords = breakWords;
  params.characterSpacing = charSpacing;
  params.lineSpacing = lineSpacing;
  params.paragraphSpacing = paragraphSpacing;
  TextLineList lines;
  float width = 0.0f, height = 0.0f;
  Text_LayoutParagraphs(text, lines, params, &width, &height);

  // Only wrapped text in a frame is clipped, and only when it overflows by more than the
  // two pixels rounding and glyph overhang give.
  const bool clip = wrap && frameWidth >= 0 && frameHeight >= 0 &&
                    (width > static_cast<float>(frameWidth) + 2.0f || height > static_cast<float>(frameHeight) + 2.0f);
  if (clip) BeginClip(frameWidth, frameHeight);
  Text_DrawLines(0.0f, 0.0f, lines, charSpacing, effects, raised);
  if (clip) EndClip(frameWidth, frameHeight);

  Font_SetCurrent(savedFont);
  DrawColour_State().colour = savedColour;
  DrawColour_State().alpha = savedAlpha;
}

void TextElement_Draw(const RoomLayer& layer, const LayerElement& element) {
  if (element.text.empty()) return;
  const int32_t frameWidth = static_cast<int32_t>(element.frameWidth);
  const int32_t frameHeight = static_cast<int32_t>(element.frameHeight);
  float xOrigin = element.xOrigin, yOrigin = element.yOrigin;
  // Origins 1..8 name a point of the text's box: column o mod 3, row o div 3.
  if (element.origin >= 1 && element.origin <= 8) {
    float w = 0.0f, h = 0.0f;
    if (element.wrap) {
      w = static_cast<float>(frameWidth);
      h = static_cast<float>(frameHeight);
    } else {
      Text_MeasureWithFont(element.text.c_str(), element.fontIndex, element.charSpacing, element.lineSpacing,
                           element.paragraphSpacing, &w, &h);
    }
    xOrigin += static_cast<float>(element.origin % 3) * w * 0.5f;
    yOrigin += static_cast<float>(element.origin / 3) * h * 0.5f;
  }

  // Origin to the element's place: unmoved, scaled, turned, then moved to (x, y).
  Matrix4 transform, step, product;
  Matrix_Identity(transform);
  bool changed = false;
  auto then = [&](const Matrix4& next) {
    Matrix_Multiply(product, transform, next);
    transform = product;
    changed = true;
  };
  if (xOrigin != 0.0f || yOrigin != 0.0f) {
    Matrix_Identity(step);
    step.m[12] = -xOrigin;
    step.m[13] = -yOrigin;
    then(step);
  }
  if (!IsIdentityScale(element.xScale, element.yScale)) {
    Matrix_Identity(step);
    step.m[0] = element.xScale;
    step.m[5] = element.yScale;
    then(step);
  }
  if (element.angle != 0.0f) {
    Matrix_BuildRotationZ(step, element.angle);
    then(step);
  }
  const float x = element.x + layer.xOffset, y = element.y + layer.yOffset;
  if (x != 0.0f || y != 0.0f) {
    Matrix_Identity(step);
    step.m[12] = x;
    step.m[13] = y;
    then(step);
  }
  Matrix4 savedWorld;
  if (changed) {
    Matrix_Get(MATRIX_WORLD, savedWorld);
    Matrix_Multiply(product, transform, savedWorld);
    Batch_Flush();
    Matrix_Set(MATRIX_WORLD, product);
  }
  TextElement_DrawText(element.text.c_str(), element.fontIndex, static_cast<uint32_t>(element.blend), element.alpha,
                       frameWidth, frameHeight, static_cast<int32_t>(element.alignment), element.wrap,
                       element.wrapMode, element.charSpacing, element.lineSpacing, element.paragraphSpacing, nullptr,
                       false);
  if (changed) {
    Batch_Flush();
    Matrix_Set(MATRIX_WORLD, savedWorld);
  }
}

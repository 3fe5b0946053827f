/*
 * Draws UI lists with OpenGL, batching neighbouring items that share texture, clip and alpha mode
 * into one draw call. Append turns an item into triangles, SetState flushes the batch when the
 * state changes, and Flush uploads and draws it. DrawWorld and Draw share this path, the vertex
 * buffer and the counters, but select different programs and clip differently. In a frame
 * DrawWorld comes before Draw, which takes over its draw count. Text passes through
 * BuildTextQuads, which lays it out and maps it onto the item's possibly rotated rect.
 */
#include "platform/backend/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/GpuCache.h"

namespace sniper {

// Corners run bottom-left, top-left, top-right, bottom-right, so corner 3 gives the text's x
// direction and corner 1 its y direction. out is cleared first and stays empty for a degenerate
// rect, a zero font size or a fully transparent item.
void BuildTextQuads(const UIDrawItem& item, FontFace& font, std::vector<TextQuad>& out) {
  out.clear();
  const Vec2 c0 = item.corners[0];
  const Vec2 xEdge = item.corners[3] - c0, yEdge = item.corners[1] - c0;
  const float width = glm::length(xEdge), height = glm::length(yEdge);
  if (width <= 0.0f || height <= 0.0f || item.fontPixelSize <= 0.0f || item.color.a <= 0.0f) return;
  const Vec2 ex = xEdge / width, ey = yEdge / height;
  // Upright text lands on whole pixels, which keeps small glyphs crisp.
  const bool upright = std::fabs(ex.x - 1.0f) < 1e-4f && std::fabs(ey.y - 1.0f) < 1e-4f;

  TextLayoutInput in;
  in.text = item.text;
  in.richText = item.richText;
  in.color = item.color;
  in.pixelSize = item.fontPixelSize;
  // Pixels per canvas unit: a font size of 14 shown at 28 pixels gives 2, so a size tag of 20 is
  // drawn at 40 pixels.
  in.unitsToPixels = item.fontSize > 0 ? item.fontPixelSize / item.fontSize : 1.0f;
  in.style = item.fontStyle;
  in.size = {width, height};
  in.alignment = item.alignment;
  in.lineSpacing = item.lineSpacing;
  in.horizontalOverflow = item.horizontalOverflow;
  in.verticalOverflow = item.verticalOverflow;
  if (item.bestFit && item.bestFitMaxSize > 0) {
    in.pixelSize = BestFitPixelSize(in, font, item.bestFitMinSize, item.bestFitMaxSize);
  }
  TextLayoutResult layout = LayoutText(in, font);

  auto toScreen = [&](float x, float y) { return c0 + ex * x + ey * y; };
  for (const PlacedGlyph& g : layout.glyphs) {
    // Looked up for each glyph because size tags can mix sizes, and so atlases, within one text.
    const GlyphAtlas& atlas = font.Atlas(g.px);
    const BakedGlyph* bg = atlas.Find(g.codepoint);
    // Glyphs missing from the atlas, or with an empty box, draw nothing.
    if (!bg || bg->u1 <= bg->u0) continue;
    // Baked sizes need not match the wanted one: a glyph baked at 32 and drawn at 24 is scaled by
    // 0.75.
    const float s = g.px / static_cast<float>(atlas.bakedPx);
    Vec2 pen = g.pen;
    if (upright) pen = {std::round(pen.x), std::round(pen.y)};
    const float x0 = pen.x + bg->x0 * s, x1 = pen.x + bg->x1 * s;
    // Baked boxes measure y downwards from the baseline. At scale 1, y0 = -10 and y1 = 2 put the
    // top 10 above the pen and the bottom 2 below it.
    const float top = pen.y - bg->y0 * s, bottom = pen.y - bg->y1 * s;
    // Italic is a shear about the baseline: a point 10 pixels above it moves 2 to the right, and
    // points below it move left.
    const float slant = g.italic ? 0.2f : 0.0f;
    const int copies = g.bold ? 2 : 1;
    // Bold draws the glyph a second time, shifted by at least one pixel; at 48 pixels the shift is
    // 2.
    const float boldOffset = std::max(1.0f, g.px / 24.0f);
    for (int k = 0; k < copies; ++k) {
      const float dx = static_cast<float>(k) * boldOffset;
      TextQuad q;
      q.corners[0] = toScreen(x0 + dx + (bottom - pen.y) * slant, bottom);
      q.corners[1] = toScreen(x0 + dx + (top - pen.y) * slant, top);
      q.corners[2] = toScreen(x1 + dx + (top - pen.y) * slant, top);
      q.corners[3] = toScreen(x1 + dx + (bottom - pen.y) * slant, bottom);
      q.uv0 = {bg->u0, bg->v0};
      q.uv1 = {bg->u1, bg->v1};
      q.color = g.color;
      q.atlas = &atlas;
      out.push_back(q);
    }
  }
}

namespace {

// World-space canvases: plane positions through the canvas's model-view-
// projection; masks clip in the plane, as scissors cannot on a tilted panel.
const char* kWorldUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
out vec2 vPlane;
void main() {
  vUv = aUv;
  vColor = aColor;
  vPlane = aPosition;
  gl_Position = uMvp * vec4(aPosition, 0.0, 1.0);
}
)";

// For an alpha-only texture the red channel holds the coverage, which becomes the alpha of plain
// white so that the vertex colour tints the glyph.
const char* kWorldUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vPlane;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
uniform vec4 uClip;  // xMin, yMin, xMax, yMax in the canvas plane
out vec4 fragColor;
void main() {
  if (vPlane.x < uClip.x || vPlane.y < uClip.y || vPlane.x > uClip.z || vPlane.y > uClip.w) discard;
  vec4 t = texture(uTexture, vUv);
  if (uAlphaOnly != 0) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = t * vColor;
}
)";

// Bounds far outside any canvas, so the shader can run its clip test for unclipped items too.
constexpr float kNoClip = 1e30f;

}  // namespace

UiRenderer::UiRenderer(std::string assetsDir) : fonts_(std::move(assetsDir)) {}

// Needs the GL context to be current still, so the renderer must be destroyed before it.
UiRenderer::~UiRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

// Both programs read texture unit 0; that uniform is stored in the program, so setting it once is
// enough. The vertex array records a layout of 2 position, 2 uv and 4 colour floats, which must
// match Vertex.
bool UiRenderer::Init(std::string& error) {
  if (!program_.Build("ui", GlShaders::kUiVertex, GlShaders::kUiFragment, error)) return false;
  program_.Use();
  glUniform1i(program_.Uniform("uTexture"), 0);
  if (!worldProgram_.Build("world ui", kWorldUiVertex, kWorldUiFragment, error)) return false;
  worldProgram_.Use();
  glUniform1i(worldProgram_.Uniform("uTexture"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

// The queued vertices belong to the old state, so they are drawn before it is replaced. With
// haveState_ false the new state is taken even if it equals the old one.
void UiRenderer::SetState(const State& s) {
  if (haveState_ && s == state_) return;
  Flush();
  state_ = s;
  haveState_ = true;
}

// Relies on the calling pass having bound the vertex array and buffer and made active_ the program
// in use.
void UiRenderer::Flush() {
  if (vertices_.empty()) return;
  if (worldPass_) {
    const Rect& c = state_.clip;
    if (state_.clipped) glUniform4f(active_->Uniform("uClip"), c.x, c.y, c.xMax(), c.yMax());
    else glUniform4f(active_->Uniform("uClip"), -kNoClip, -kNoClip, kNoClip, kNoClip);
  } else if (state_.clipped) {
    // Rounded outwards so that partly covered pixels stay visible: a clip from 10.4 to 20.2
    // becomes 10 to 21. The size is held at zero or more because glScissor rejects negative
    // values.
    const int x0 = static_cast<int>(std::floor(state_.clip.x)), y0 = static_cast<int>(std::floor(state_.clip.y));
    const int x1 = static_cast<int>(std::ceil(state_.clip.xMax())), y1 = static_cast<int>(std::ceil(state_.clip.yMax()));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glBindTexture(GL_TEXTURE_2D, state_.texture);
  glUniform1i(active_->Uniform("uAlphaOnly"), state_.alphaOnly ? 1 : 0);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++(worldPass_ ? worldDrawCalls_ : drawCalls_);
  vertices_.clear();
}

// Invisible and fully clipped items return before SetState, so they do not split a batch.
void UiRenderer::Append(const UIDrawItem& item, State s, GpuTextureCache& textures) {
  if (item.color.a <= 0.0f) return;
  if (item.clipped && (item.clipRect.width <= 0.0f || item.clipRect.height <= 0.0f)) return;
  s.clipped = item.clipped;
  s.clip = item.clipRect;
  if (item.kind == UIDrawKind::Text) {
    FontFace* font = fonts_.Get(item.font);
    if (!font) return;
    BuildTextQuads(item, *font, quads_);
    // SetState returns at once while the atlas stays the same, so a run of text normally ends up
    // in one draw call.
    for (const TextQuad& q : quads_) {
      s.texture = textures.Atlas(*q.atlas);
      s.alphaOnly = true;
      SetState(s);
      // v0 is the glyph's top edge in the atlas, so the bottom corners take v1.
      const Vec2 uv[4] = {{q.uv0.x, q.uv1.y}, {q.uv0.x, q.uv0.y}, {q.uv1.x, q.uv0.y}, {q.uv1.x, q.uv1.y}};
      static const int order[6] = {0, 1, 2, 0, 2, 3};
      for (int k : order)
        vertices_.push_back({q.corners[k].x, q.corners[k].y, uv[k].x, uv[k].y, q.color.r, q.color.g, q.color.b, q.color.a});
    }
    return;
  }
  if (item.vertices.empty()) return;
  s.texture = textures.Get(item.texture);
  s.alphaOnly = false;
  SetState(s);
  const Color& c = item.color;
  for (const UIVertex& v : item.vertices) vertices_.push_back({v.position.x, v.position.y, v.uv.x, v.uv.y, c.r, c.g, c.b, c.a});
}

// Returns before touching any GL state when no canvas has items.
void UiRenderer::DrawWorld(const UIDrawList& list, const Mat4& viewProjection, GpuTextureCache& textures) {
  worldDrawCalls_ = 0;
  bool any = false;
  for (const UIWorldCanvasDraw& w : list.worldCanvases) any = any || !w.items.empty();
  if (!any) return;
  // Seen through the world: hidden by nearer geometry, but not hiding each
  // other's later items (a bar's fill lies on its background).
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha uses its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  worldPass_ = true;
  active_ = &worldProgram_;
  worldProgram_.Use();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLint mvp = worldProgram_.Uniform("uMvp");
  for (const UIWorldCanvasDraw& w : list.worldCanvases) {
    if (w.items.empty()) continue;
    const Mat4 m = viewProjection * w.toWorld;
    glUniformMatrix4fv(mvp, 1, GL_FALSE, &m[0][0]);
    // Each canvas starts with a fresh state, as the vertices of the previous one have been flushed
    // with its own matrix.
    haveState_ = false;
    for (const UIDrawItem& item : w.items) Append(item, State{}, textures);
    Flush();  // the next canvas has another matrix
  }
  // Back to scissor clipping and the screen counter for Draw. Depth writes are restored as well,
  // since a depth clear obeys the mask.
  worldPass_ = false;
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
}

// The counters are moved before the early return, so a frame with an empty list still reports its
// world calls, and one without DrawWorld reports zero.
void UiRenderer::Draw(const UIDrawList& list, int width, int height, GpuTextureCache& textures) {
  drawCalls_ = 0;
  lastWorldDrawCalls_ = worldDrawCalls_;
  worldDrawCalls_ = 0;
  height_ = height;
  if (list.items.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  active_ = &program_;
  program_.Use();
  glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  haveState_ = false;

  // There is no depth test here, so list order decides what lies on top; batching keeps that
  // order.
  for (const UIDrawItem& item : list.items) Append(item, State{}, textures);
  Flush();
  // A scissor left enabled would also limit later clears.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace sniper

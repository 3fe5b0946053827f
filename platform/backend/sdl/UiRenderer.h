#pragma once
// Draws the UI draw list: the overlay canvases over the 3D view (Draw), and
// the world-space canvases inside it (DrawWorld, called by the scene
// renderer after the main camera's geometry, depth-tested against it).
// Image triangles as the UI model built them (fills, slices and sprites
// included), texts laid out with a real font, each clipped to its mask or
// scroll viewport. Items keep their order; neighbours with the same texture
// and clip share one draw call.
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/backend/sdl/FontCache.h"
#include "platform/backend/sdl/GlProgram.h"
#include "platform/ui/UIDrawList.h"

namespace sniper {

class GpuTextureCache;

// A text item turned into screen-space quads, before any GL: the renderer
// draws these, tests and tools can inspect them.
struct TextQuad {
  Vec2 corners[4];  // bottom-left, top-left, top-right, bottom-right, screen pixels
  Vec2 uv0, uv1;    // atlas coordinates of the top-left and bottom-right
  Color color;
  const GlyphAtlas* atlas = nullptr;
};
void BuildTextQuads(const UIDrawItem& item, FontFace& font, std::vector<TextQuad>& out);

class UiRenderer {
 public:
  explicit UiRenderer(std::string assetsDir);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(std::string& error);
  // The overlay items, into the window's framebuffer.
  void Draw(const UIDrawList& list, int width, int height, GpuTextureCache& textures);
  // The world-space canvases, into whatever target and viewport are bound,
  // with this view-projection (depth test on, depth left unwritten).
  // Restores nothing but what it changed: blending off, depth writes on,
  // scissor off, culling off, no program or vertex array bound.
  void DrawWorld(const UIDrawList& list, const Mat4& viewProjection, GpuTextureCache& textures);

  // Of the last Draw and the DrawWorld calls before it.
  int drawCalls() const { return drawCalls_ + lastWorldDrawCalls_; }
  FontLibrary& fonts() { return fonts_; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  struct State {
    GLuint texture = 0;
    bool alphaOnly = false;
    bool clipped = false;
    Rect clip;
    bool operator==(const State& o) const {
      return texture == o.texture && alphaOnly == o.alphaOnly && clipped == o.clipped &&
             (!clipped || (clip.x == o.clip.x && clip.y == o.clip.y && clip.width == o.clip.width && clip.height == o.clip.height));
    }
  };
  void SetState(const State& s);
  void Flush();
  void Append(const UIDrawItem& item, State s, GpuTextureCache& textures);

  FontLibrary fonts_;
  GlProgram program_;
  GlProgram worldProgram_;
  GlProgram* active_ = nullptr;  // the program of the pass being drawn
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<TextQuad> quads_;
  State state_;
  bool haveState_ = false;
  int height_ = 0;
  int drawCalls_ = 0;
  int worldDrawCalls_ = 0, lastWorldDrawCalls_ = 0;
  bool worldPass_ = false;
};

}  // namespace sniper

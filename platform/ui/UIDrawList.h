#pragma once
// What a drawing back-end needs to draw the UI of one frame: every visible
// graphic of the overlay canvases, back to front, in screen pixels
// (bottom-left origin, +y up), and the world-space canvases apart.
// The order is the hit order reversed: the last item is the one a tap hits
// first. Colours already carry CanvasGroup alpha and transition tints.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Rect.h"

namespace sniper {

class GameObject;
class Sprite;
class Texture;

enum class UIDrawKind { Image, RawImage, Text };

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
enum class TextAnchor {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct UIVertex {
  Vec2 position;  // screen pixels
  Vec2 uv;        // texture coordinates, v = 0 at the bottom row
};

struct UIDrawItem {
  UIDrawKind kind = UIDrawKind::Image;
  Ref<GameObject> object;
  int canvasSortingOrder = 0;

  Vec2 corners[4];   // bottom-left, top-left, top-right, bottom-right
  Rect screenRect;   // bounds of the corners
  bool clipped = false;
  Rect clipRect;     // scissor rect when clipped (masks, scroll views)

  Color color;       // graphic colour x transition tint, alpha x group alpha

  // Images and raw images: triangles (three vertices each), textured with
  // `texture` (null: plain white).
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Texture> texture;
  std::vector<UIVertex> vertices;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;

  // Text: laid out by the back-end inside `corners` with a real font.
  std::string text;
  std::string font;
  float fontSize = 0;       // canvas units, after best fit
  float fontPixelSize = 0;  // screen pixels
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  bool richText = true;
  bool bestFit = false;
  int bestFitMinSize = 0, bestFitMaxSize = 0;  // screen pixels
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
};

// The graphics of one world-space canvas: corners, vertices and clip rects
// are in the canvas plane (canvas units), `toWorld` takes them into the
// world. A back-end draws them in the 3D view, hidden by what stands in
// front, before the overlay items.
struct UIWorldCanvasDraw {
  Ref<GameObject> canvas;
  Mat4 toWorld{1.0f};
  int sortingOrder = 0;
  std::vector<UIDrawItem> items;  // back to front within the canvas
};

struct UIDrawList {
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<UIDrawItem> items;  // overlay canvases
  std::vector<UIWorldCanvasDraw> worldCanvases;
};

}  // namespace sniper

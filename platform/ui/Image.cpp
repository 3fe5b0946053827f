/*
 * Builds the triangles of a sprite for each image type and hands them to the draw list.
 * PopulateDrawItem copies the settings, has BuildMesh produce vertices in local units, then moves
 * them to the screen. BuildMesh goes one of three ways: a grid of up to nine quads, a single quad
 * that may be cut short, or a fan from RadialFan, which works in a unit square that is mapped to
 * both positions and texture coordinates.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace sniper {

Vec4 SpriteUV(const Sprite* s) {
  // A missing sprite or texture, or an empty size, falls back to the full 0..1 range, which also
  // avoids dividing by zero.
  if (!s || !s->texture || s->texture->width <= 0 || s->texture->height <= 0 || s->rect.z <= 0 || s->rect.w <= 0)
    return {0, 0, 1, 1};
  float w = static_cast<float>(s->texture->width), h = static_cast<float>(s->texture->height);
  // rect holds x, y, width and height in texels: (64, 32, 64, 64) in a 256 x 128 texture gives
  // 0.25, 0.25, 0.5, 0.75.
  return {s->rect.x / w, s->rect.y / h, (s->rect.x + s->rect.z) / w, (s->rect.y + s->rect.w) / h};
}

namespace {

void AddQuad(std::vector<UIVertex>& out, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1) {
  UIVertex bl{p0, uv0}, tl{{p0.x, p1.y}, {uv0.x, uv1.y}}, tr{p1, uv1}, br{{p1.x, p0.y}, {uv1.x, uv0.y}};
  out.insert(out.end(), {bl, tl, tr, tr, br, bl});
}

// Shrinks one side to the sprite's proportions and shares out the freed space by the pivot. A
// square sprite in a 200 x 100 rect becomes 100 wide, and a pivot of 0.5 moves it right by 50.
Rect PreserveAspect(Rect r, Vec2 spriteSize, Vec2 pivot) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float spriteRatio = spriteSize.x / spriteSize.y, rectRatio = r.width / r.height;
  if (spriteRatio > rectRatio) {
    float old = r.height;
    r.height = r.width / spriteRatio;
    r.y += (old - r.height) * pivot.y;
  } else {
    float old = r.width;
    r.width = r.height * spriteRatio;
    r.x += (old - r.width) * pivot.x;
  }
  return r;
}

Vec2 Rotate(Vec2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Point where a ray from c (inside the unit square or on its edge) leaves it.
Vec2 ExitPoint(Vec2 c, Vec2 d) {
  constexpr float eps = 1e-6f;
  // Each test gives the distance to one side the ray is heading for, and the smallest is where it
  // leaves. Components within eps of zero are skipped, as they would divide by almost nothing.
  float t = INFINITY;
  if (d.x > eps) t = std::min(t, (1.0f - c.x) / d.x);
  if (d.x < -eps) t = std::min(t, -c.x / d.x);
  if (d.y > eps) t = std::min(t, (1.0f - c.y) / d.y);
  if (d.y < -eps) t = std::min(t, -c.y / d.y);
  return c + d * t;
}

// The swept part of the unit square as a fan around its centre point:
// returns centre first, then the rim in sweep order.
std::vector<Vec2> RadialFan(FillMethod method, int origin, float amount, bool clockwise) {
  Vec2 center, start;
  float total;
  float turn = clockwise ? 1.0f : -1.0f;  // rotation that undoes the sweep direction
  if (method == FillMethod::Radial360) {
    static const Vec2 dirs[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    center = {0.5f, 0.5f};
    start = dirs[origin & 3];
    total = 2.0f * Mathf::PI;
  } else if (method == FillMethod::Radial180) {
    static const Vec2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static const Vec2 inward[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    center = centers[origin & 3];
    // inward points to the middle of the half turn, so the start lies a quarter turn back. For
    // origin 0 clockwise, up is turned to the left, and the sweep runs from left over the top to
    // right.
    start = Rotate(inward[origin & 3], turn * Mathf::PI * 0.5f);
    total = Mathf::PI;
  } else {
    static const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    center = corners[origin & 3];
    Vec2 inward = glm::normalize(Vec2(0.5f) - center);
    // The same idea with an eighth of a turn: from the bottom left corner clockwise, the diagonal
    // is turned to straight up and the sweep ends pointing right.
    start = Rotate(inward, turn * Mathf::PI * 0.25f);
    total = Mathf::PI * 0.5f;
  }
  float sweep = Mathf::Clamp01(amount) * total;
  float sign = clockwise ? -1.0f : 1.0f;  // clockwise turns towards smaller angles (+y up)
  float a0 = std::atan2(start.y, start.x);

  std::vector<std::pair<float, Vec2>> rim;
  static const Vec2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (Vec2 corner : square) {
    Vec2 d = corner - center;
    // A corner fill has its centre on one of these corners, which then has no direction to
    // measure.
    if (glm::length(d) < 1e-6f) continue;
    float rel = sign * (std::atan2(d.y, d.x) - a0);
    // Brings the angle into 0 to 2 pi, measured from the start in the sweep direction, so that
    // sorting gives the rim order.
    rel = std::fmod(rel, 2.0f * Mathf::PI);
    if (rel < 0) rel += 2.0f * Mathf::PI;
    // Corners lying on the first or last ray are left out, because ExitPoint adds those points
    // itself.
    if (rel > 1e-5f && rel < sweep - 1e-5f) rim.push_back({rel, corner});
  }
  std::sort(rim.begin(), rim.end(), [](auto& a, auto& b) { return a.first < b.first; });

  std::vector<Vec2> fan{center, ExitPoint(center, start)};
  for (auto& [rel, p] : rim) fan.push_back(p);
  // Half of a clockwise Radial360 from the bottom gives the centre, (0.5, 0), (0, 0), (0, 1) and
  // (0.5, 1), which makes three triangles.
  fan.push_back(ExitPoint(center, Rotate(start, sign * sweep)));
  return fan;
}

}  // namespace

// Appends to out without clearing it. A Sliced image whose sprite has no border is drawn as one
// stretched quad.
void Image::BuildMesh(const Rect& rectIn, Vec2 pivot, float canvasPixelsPerUnit, std::vector<UIVertex>& out) const {
  const Sprite* s = activeSprite().get();
  Vec4 uv = SpriteUV(s);
  Vec2 uv0{uv.x, uv.y}, uv1{uv.z, uv.w};
  Rect r = rectIn;
  Vec2 spriteSize = s ? s->size() : Vec2(0.0f);

  if (type == ImageType::Sliced && s && s->hasBorder()) {
    // Sprite pixels per local unit: a sprite at 200 on a canvas at 100 gives 2, so a 20 pixel
    // border is drawn 10 units wide.
    float ppu = (s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f) / (canvasPixelsPerUnit > 0 ? canvasPixelsPerUnit : 100.0f);
    ppu *= pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
    // Border in local units, shrunk together when the rect is too small for both sides.
    Vec4 b = s->border / ppu;
    for (int axis = 0; axis < 2; ++axis) {
      float size = axis == 0 ? r.width : r.height;
      float& lo = axis == 0 ? b.x : b.y;
      float& hi = axis == 0 ? b.z : b.w;
      if (lo + hi > size && lo + hi > 0) {
        // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, which keeps the grid
        // lines in order and leaves the middle no width.
        float k = size / (lo + hi);
        lo *= k;
        hi *= k;
      }
    }
    Vec2 texelUV = spriteSize.x > 0 && spriteSize.y > 0 ? (uv1 - uv0) / spriteSize : Vec2(0.0f);
    float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    // The texture is cut at the sprite's full border even when the drawn border was shrunk, so the
    // whole edge art still shows.
    float us[4] = {uv0.x, uv0.x + s->border.x * texelUV.x, uv1.x - s->border.z * texelUV.x, uv1.x};
    float vs[4] = {uv0.y, uv0.y + s->border.y * texelUV.y, uv1.y - s->border.w * texelUV.y, uv1.y};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        if (x == 1 && y == 1 && !fillCenter) continue;
        if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
        AddQuad(out, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
      }
    return;
  }

  if (preserveAspect && s && type != ImageType::Sliced) r = PreserveAspect(r, spriteSize, pivot);

  if (type != ImageType::Filled) {
    AddQuad(out, r.min(), r.max(), uv0, uv1);
    return;
  }

  float amount = Mathf::Clamp01(fillAmount);
  if (amount <= 0.0f) return;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    Vec2 p0 = r.min(), p1 = r.max(), t0 = uv0, t1 = uv1;
    if ((fillOrigin & 1) == 0) {
      // Position and texture are cut by the same fraction, so the bar reveals the sprite and does
      // not squeeze it: 0.25 of a 200 unit width draws 50 units with the first quarter of the
      // sprite.
      p1[axis] = p0[axis] + (p1[axis] - p0[axis]) * amount;
      t1[axis] = t0[axis] + (t1[axis] - t0[axis]) * amount;
    } else {
      p0[axis] = p1[axis] - (p1[axis] - p0[axis]) * amount;
      t0[axis] = t1[axis] - (t1[axis] - t0[axis]) * amount;
    }
    AddQuad(out, p0, p1, t0, t1);
    return;
  }

  std::vector<Vec2> fan = RadialFan(fillMethod, fillOrigin, amount, fillClockwise);
  auto vertex = [&](Vec2 n) { return UIVertex{r.min() + n * r.size(), uv0 + n * (uv1 - uv0)}; };
  // Unrolls the fan into separate triangles, each made of the centre and two neighbouring rim
  // points.
  for (size_t i = 1; i + 1 < fan.size(); ++i) {
    out.push_back(vertex(fan[0]));
    out.push_back(vertex(fan[i]));
    out.push_back(vertex(fan[i + 1]));
  }
}

bool Image::PopulateDrawItem(const RectLayout& layout, UIDrawItem& item) const {
  const auto& s = activeSprite();
  item.kind = UIDrawKind::Image;
  item.sprite = s;
  item.texture = s ? s->texture : nullptr;
  item.imageType = type;
  item.fillMethod = fillMethod;
  item.fillOrigin = fillOrigin;
  item.fillAmount = Mathf::Clamp01(fillAmount);
  item.fillClockwise = fillClockwise;

  float ppu = 100.0f;
  if (Canvas* c = canvas())
    if (auto* scaler = c->GetComponent<CanvasScaler>()) ppu = scaler->referencePixelsPerUnit;
  RectTransform* rt = rectTransform();
  // BuildMesh appends, so vertices left in the item would otherwise be drawn again.
  item.vertices.clear();
  BuildMesh(layout.rect, rt ? rt->pivot : Vec2(0.5f), ppu, item.vertices);
  for (UIVertex& v : item.vertices) v.position = layout.ToScreen(v.position);
  // A Filled image at amount 0 produces no vertices and so reports nothing to draw.
  return !item.vertices.empty();
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  const auto& s = activeSprite();
  if (!rt || !s) return;
  float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f;
  float canvasPpu = 100.0f;
  if (Canvas* c = canvas())
    if (auto* scaler = c->GetComponent<CanvasScaler>()) canvasPpu = scaler->referencePixelsPerUnit;
  rt->anchorMax = rt->anchorMin;
  // A 128 pixel sprite at 200 pixels per unit on a canvas at 100 becomes 64 units.
  rt->sizeDelta = s->size() * (canvasPpu / ppu);
}

void Image::Awake() {
  // Checked only here; RadialFan masks the origin with 3, so a bad value set later still stays
  // inside its tables.
  if (fillOrigin < 0 || fillOrigin > 3) {
    Log::Error(Str("Image on '", gameObject()->Path(), "': fillOrigin ", fillOrigin, " must be 0..3; using 0"));
    fillOrigin = 0;
  }
}

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("fillCenter", &Image::fillCenter)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
      .Method("SetNativeSize", &Image::SetNativeSize);
}
SNIPER_COMPONENT(Image)
SNIPER_ENUM(ImageType, "ImageType", {{"Simple", 0}, {"Sliced", 1}, {"Filled", 3}})
SNIPER_ENUM(FillMethod, "FillMethod",
            {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}})

}  // namespace sniper

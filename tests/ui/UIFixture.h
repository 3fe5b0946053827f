/*
 * Builds small canvas trees on a fresh engine and feeds pointer events straight into the UI
 * system. Positions and sizes passed to the Make helpers are canvas units, while ScreenRect,
 * Centre and the pointer helpers work in screen pixels, so tests take tap points from ScreenRect
 * or Centre, or work out the scale themselves.
 */
#pragma once
// A fresh engine with a 1280x720 screen and helpers that build small UI trees.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UISystem.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

class UIFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Both sides are two thirds of 1920x1080, so MakeCanvas scales by 2/3 whatever the match
    // value: 300 units become 200 pixels.
    Screen::SetSize(1280, 720);
    Screen::SetDpi(96);
  }

  UISystem& ui() { return UISystem::Get(); }

  // A canvas scaled from 1920x1080 (matchWidthOrHeight 0.5).
  GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* go = Make(name);
    go->AddComponent<RectTransform>();
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    go->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    return go;
  }

  // A rect anchored at one point of its parent (centre by default), in canvas units.
  GameObject* MakeRect(const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                       Vec2 anchor = {0.5f, 0.5f}) {
    GameObject* go = Make(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    // Equal anchors make sizeDelta the full size of the rect. If a test spreads them later,
    // sizeDelta is added to the stretched size instead.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return go;
  }

  GameObject* MakeImage(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* go = MakeRect(name, parent, position, size);
    go->AddComponent<Image>();
    return go;
  }

  Button* MakeButton(const std::string& name, GameObject* parent, Vec2 position, Vec2 size = {200, 100}) {
    return MakeImage(name, parent, position, size)->AddComponent<Button>();
  }

  // Needs an object with a RectTransform; the lookup result is used without a null check.
  static Rect ScreenRect(GameObject* go) { return go->GetComponent<RectTransform>()->GetScreenRect(); }
  static Vec2 Centre(GameObject* go) { return ScreenRect(go).center(); }

  // Raw pointer input, processed at once.
  bool Down(Vec2 p, int id = 0) { return ui().ProcessPointer({id, p, PointerInput::Action::Down}); }
  bool Move(Vec2 p, int id = 0) { return ui().ProcessPointer({id, p, PointerInput::Action::Move}); }
  bool Up(Vec2 p, int id = 0) { return ui().ProcessPointer({id, p, PointerInput::Action::Up}); }
  bool Tap(Vec2 p, int id = 0) {
    // Only the release's result is returned; the press result is dropped.
    Down(p, id);
    return Up(p, id);
  }
};

inline void ExpectRectNear(const Rect& a, const Rect& b, float tol = 0.01f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.width, b.width, tol);
  EXPECT_NEAR(a.height, b.height, tol);
}

}  // namespace sniper::test

#include "shop/GunRotate.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace sniper {

// Also at creation: a model shown and hidden again before its first frame
// tick snaps back to where it was placed, not to no turn at all.
void GunRotate::Awake() { Record(); }

void GunRotate::Start() {
  check = false;
  Record();
}

void GunRotate::Record() {
  pos = transform()->position();
  rot = transform()->rotation();
}

void GunRotate::Drag(float mouseX) {
  check = true;
  transform()->RotateAround(transform()->position(), Vec3(0, 1, 0), -(mouseX * rotatespeed));
}

void GunRotate::EndDrag() {
  check = false;
  transform()->SetPosition(pos);
}

void GunRotate::Update() {
  Transform* t = transform();
  if (!check && !check2) t->Rotate(Vec3(0, 1, 0), static_cast<float>(speed) * Time::deltaTime(), Space::Self);
  if (gunrotation && !check)
    t->SetRotation(glm::slerp(t->rotation(), rot, std::min(1.0f, kReturnRate * Time::deltaTime())));
}

void GunRotate::OnDisable() { transform()->SetRotation(rot); }

void GunRotate::rotationStop() {
  check2 = true;
  transform()->SetRotation(rot);
}

void GunRotate::rotationStart() { check2 = false; }

void GunRotate::Reflect(TypeBuilder<GunRotate>& t) {
  SNIPER_FIELDS(t, GunRotate, speed, rotatespeed, check, check2, gunrotation);
  t.Method("rotationStop", &GunRotate::rotationStop)
      .Method("rotationStart", &GunRotate::rotationStart);
}
SNIPER_COMPONENT(GunRotate)

}  // namespace sniper

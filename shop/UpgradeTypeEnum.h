#pragma once
// One tab of the upgrade workshop. The tab pressed or activated last is
// `instance`, the upgrade type every workshop item acts on.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "save/UpgradeTypes.h"

namespace sniper {

class UpgradeTypeEnum : public Behaviour {
 public:
  using UpgradeType = sniper::UpgradeType;

  static inline Ref<UpgradeTypeEnum> instance;

  UpgradeType _upgradeType = UpgradeType::Laser_0;

  void OnEnable() override;
  void OnPointerDown(const PointerEventData& e) override;
  // The tab press: shows the panel, the equipped part and the camera pose of
  // this tab's type.
  void Press();

  static void Reflect(TypeBuilder<UpgradeTypeEnum>& t);
};

}  // namespace sniper

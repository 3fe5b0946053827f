#pragma once
// What the level code and the damage model need of the bullet-time
// coordinator: whether bullet time is running, the request that starts it
// for a lethal shot, and the list of enemy health bars it hides meanwhile.
// The coordinator (a player component) implements it and makes itself the
// current one when it becomes the scene's.
#include "platform/core/Object.h"

namespace sniper {

class Behaviour;
class GameObject;

class BulletTime {
 public:
  static inline bool isBulletTime = false;  // from bullet-time start to its end

  virtual ~BulletTime() = default;
  // A lethal player shot: the slow bullet is fired and its hit kills.
  virtual void StartBulletTime() = 0;
  // A health bar over an enemy, hidden while bullet time runs.
  virtual void AddEnemyHealthBar(GameObject* bar) = 0;
  // Brings the off-screen indicators and the outlines back (a reload step asks).
  virtual void ReactivateIndicatorsAndOutline() = 0;

  // The scene's coordinator, or null.
  static BulletTime* Current();

 protected:
  static void SetCurrent(Behaviour* coordinator);
  static void Withdraw(Behaviour* coordinator);  // no current one when it was

 private:
  static inline Ref<Behaviour> current_;
};

}  // namespace sniper

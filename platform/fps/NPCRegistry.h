#pragma once
// The scene's list of living NPCs, for the NPCs' search of hostile targets.
// An NPC registers when it starts and leaves the list when it dies.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class AI;

class NPCRegistry : public Behaviour {
 public:
  std::vector<Ref<AI>> Npcs;  // living NPCs, in registration order

  void RegisterNPC(AI* npc);
  void UnregisterNPC(AI* npc);
  bool Contains(const AI* npc) const;
  int Count() const;  // entries that still exist
  // The nearest registered NPC of another faction than `seeker` within
  // `range` metres whose AI is still enabled; null when none.
  AI* FindNearestHostile(const AI& seeker, float range) const;

  // The scene's registry, or null.
  static NPCRegistry* Find();

  static void Reflect(TypeBuilder<NPCRegistry>& t);
};

}  // namespace sniper

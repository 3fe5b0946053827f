/*
 * Keeps references to AIs and searches them for the closest hostile one. An entry whose AI was
 * destroyed reads as null, so lookups test each entry, and UnregisterNPC sweeps such entries out.
 */
#include "platform/fps/NPCRegistry.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/fps/AI.h"

namespace sniper {

void NPCRegistry::RegisterNPC(AI* npc) {
  // A second registration is ignored, so one unregister is enough to remove an NPC.
  if (!npc || Contains(npc)) return;
  Npcs.emplace_back(npc);
}

void NPCRegistry::UnregisterNPC(AI* npc) {
  // Destroyed entries go too.
  std::erase_if(Npcs, [npc](const Ref<AI>& r) {
    AI* a = r;
    return !a || a == npc;
  });
}

bool NPCRegistry::Contains(const AI* npc) const {
  return std::any_of(Npcs.begin(), Npcs.end(), [npc](const Ref<AI>& r) { return r.Get() == npc; });
}

int NPCRegistry::Count() const {
  return static_cast<int>(std::count_if(Npcs.begin(), Npcs.end(), [](const Ref<AI>& r) { return r.Get(); }));
}

AI* NPCRegistry::FindNearestHostile(const AI& seeker, float range) const {
  AI* best = nullptr;
  float bestDist = range;
  Vec3 from = seeker.transform()->position();
  for (const Ref<AI>& r : Npcs) {
    AI* a = r;
    if (!a || a == &seeker || !a->isActiveAndEnabled() || a->factionNum == seeker.factionNum) continue;
    float d = Vector3::Distance(from, a->transform()->position());
    // bestDist starts as the range limit and shrinks with each find. An NPC exactly at range still
    // counts, and of two at equal distance the later entry wins.
    if (d <= bestDist) {
      bestDist = d;
      best = a;
    }
  }
  return best;
}

NPCRegistry* NPCRegistry::Find() { return GameObject::FindObjectOfType<NPCRegistry>(); }

void NPCRegistry::Reflect(TypeBuilder<NPCRegistry>& t) { t.Field("Npcs", &NPCRegistry::Npcs); }

SNIPER_COMPONENT(NPCRegistry)

}  // namespace sniper

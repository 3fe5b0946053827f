#pragma once
// The brain of a non-player character. It stands watch or walks its
// waypoints, hears unsilenced shots within listenRange, notices a hostile
// target it can see within attackRange, hunts it through its NavAgent and
// shoots it through NPCAttack once within shootRange. Hit points and death
// belong to the game's damage model, which switches this component (and the
// agent and the attack) off when the NPC dies; a disabled AI is how the rest
// of the game recognises a dead NPC.
//
// The game-side types named below are only referred to, never used here:
// the damage model and the inventory fill those references in.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Animator;
class AudioSource;
class Collider;
class FPSPlayer;
class FPSRigidBodyWalker;
class NavAgent;
class NPCAttack;
class NPCRegistry;
class NPCSpawner;
class CharacterDamage;

// Values of the animator's integer parameter "AnimState".
enum class AIAnimState { Idle = 0, Walk = 1, Run = 2, Shoot = 3, Aim = 4, Hit = 5 };

enum class AIMode { Watch = 0, Patrol = 1, Hunt = 2, Attack = 3 };

// A hit on an NPC made by the framework (NPC shots, explosions, arrows). The
// damage model installs the handler that turns it into hit points.
struct NpcHit {
  Collider* part = nullptr;    // collider struck; may be null for an explosion
  float damage = 0;
  Vec3 attackDir{0, 0, 1};
  Vec3 attackerPos{0, 0, 0};
  Transform* attacker = nullptr;
  bool isPlayer = false;       // the player dealt it (thrown grenade, arrow)
  bool isExplosion = false;
  bool fromRay = false;        // a shot along a ray (NPC gun, arrow) rather than a blast
};

class AI : public Behaviour {
 public:
  // ---- ranges (level scripts rewrite them) ----
  float shootRange = 15.0f;   // metres: shoots a visible target this close
  float attackRange = 30.0f;  // metres: notices and hunts a visible hostile target this close
  float listenRange = 20.0f;  // metres: hears an unsilenced shot fired this close
  float eyeHeight = 1.6f;     // metres above the pivot (the feet) the NPC looks from
  float fieldOfView = 150.0f; // degrees: the sight cone, centred on the NPC's forward
  int sightMask = ~(1 << 13); // layers that block sight (body parts are ignored)

  // ---- allegiance ----
  int factionNum = 1;              // 1 = hostile to the player; any other number fights on the player's side
  bool ignoreFriendlyFire = false; // the player's hits never turn this NPC against the player

  // ---- behaviour flags ----
  bool walkOnPatrol = true;  // walks the waypoints while nothing is going on
  bool standWatch = false;   // stays at its post; turns towards threats but does not walk
  bool huntPlayer = false;   // hunts the player from the start (and once alerted)

  // ---- movement ----
  std::vector<Ref<Transform>> waypoints;  // patrol route, walked in order and looped
  float walkSpeed = 1.5f;                 // m/s on patrol
  float runSpeed = 4.0f;                  // m/s while hunting
  float waypointReachedDistance = 0.6f;   // metres
  float patrolWaitTime = 2.0f;            // seconds spent at each waypoint
  float turnSpeed = 360.0f;               // degrees per second when turning on the spot to aim
  float hitAnimTime = 0.6f;               // seconds a hit reaction holds the NPC still

  // ---- run-time state read and written by the damage model and level scripts ----
  Ref<Transform> target;          // what the NPC is after (the player or another NPC)
  Ref<AI> TargetAIComponent;      // target's AI when the target is an NPC
  float targetEyeHeight = 0.0f;   // metres above the target's position to aim at
  bool damaged = false;           // has been hurt by a hostile and is fighting back
  bool playerAttacked = false;    // the player hurt it: it hunts the player
  bool isHitAnim = false;         // a hit reaction is playing
  bool playerIsBehind = false;    // the player stands behind the NPC (backstab)
  bool spawned = false;           // made by an NPCSpawner
  float attackedTime = -16.0f;    // game time of the last damage
  AIMode mode = AIMode::Watch;    // read only: what the NPC is doing

  // ---- collaborators ----
  Ref<GameObject> playerObj;
  Ref<FPSPlayer> FPSPlayerComponent;
  Ref<FPSRigidBodyWalker> FPSWalker;
  Ref<Behaviour> PlayerWeaponsComponent;   // the player's inventory (a game component)
  Ref<Behaviour> WeaponBehaviorComponent;  // the player's weapon when this NPC started (a game component)
  Ref<Animator> AnimatorComponent;
  Ref<AudioSource> vocalFx;
  Ref<NPCRegistry> NPCRegistryComponent;
  Ref<NPCSpawner> NPCSpawnerComponent;
  Ref<NavAgent> agent;
  Ref<NPCAttack> NPCAttackComponent;
  Ref<CharacterDamage> CharacterDamageComponent;  // set by the damage model
  std::vector<Ref<Collider>> colliders;           // every collider of the NPC

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  // Sniper levels: once shot, an enemy sees, hunts and shoots from anywhere.
  void RestoreAttactValue();
  // Turns this NPC against the player (a heard shot, a level trigger).
  void AlertToPlayer();

  // A shot fired at `position`: every living NPC within its listenRange of it
  // that is hostile to the player starts hunting the player, unless the
  // weapon is silenced. Called by the player's weapon for every shot.
  static void HearShot(Vec3 position, bool silenced);
  // Every enabled AI, in the order they were enabled.
  static const std::vector<AI*>& Active();

  // Routes a framework hit to the game's damage model; false (and nothing
  // happens) when no handler is installed.
  using DamageHandler = void (*)(AI& victim, const NpcHit& hit);
  static void SetDamageHandler(DamageHandler handler);
  static bool ApplyHit(AI& victim, const NpcHit& hit);

  // World point this NPC sees from.
  Vec3 EyePosition() const;
  // World point aimed at on the current target.
  Vec3 TargetPoint() const;
  // True when nothing in sightMask stands between the eyes and `point` (the
  // target's own colliders do not block).
  bool CanSee(const Vec3& point, const Transform* targetRoot) const;
  bool TargetAlive() const;
  AIAnimState animState() const { return animState_; }

  static void Reflect(TypeBuilder<AI>& t);

 private:
  void FindPlayer();
  void LookForTargets();
  void UpdateBehindFlag();
  void DoPatrol();
  void DoHunt();
  void FaceTowards(const Vec3& point);
  void SetAnimState(AIAnimState s);
  AIAnimState animState_ = AIAnimState::Idle;
  int waypointIndex_ = 0;
  float waitUntil_ = -1.0f;     // game time the NPC leaves its waypoint
  float hitAnimUntil_ = -1.0f;  // game time the hit reaction ends
  bool hitSeen_ = false;
  Vec3 noisePosition_{0, 0, 0};
  bool heardNoise_ = false;
};

}  // namespace sniper

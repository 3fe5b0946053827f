#include "platform/fps/AI.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/FPSRigidBodyWalker.h"
#include "platform/fps/NavAgent.h"
#include "platform/fps/NPCAttack.h"
#include "platform/fps/NPCRegistry.h"
#include "platform/fps/NPCSpawner.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace sniper {

namespace {

// Tuning of the brain, with their units.
constexpr float kDefaultBodyHeight = 2.0f;      // metres: a player rig without any capsule
constexpr float kAimUpBody = 0.25f;             // of the player's body height above his feet: where NPCs aim
constexpr float kAlertedRange = 500.0f;         // metres: sight, hunting and hearing of an enemy once shot (sniper levels)
constexpr float kSightSlack = 0.3f;             // metres short of the point a hit may be and still not block the view
constexpr float kBehindCosine = -0.5f;          // cosine of 120 degrees: the player further than this off the facing is behind
constexpr float kFacingTolerance = 15.0f;       // degrees off the aim within which an NPC fires
constexpr float kHuntStopDistance = 2.0f;       // metres: the furthest a hunter stops short of its target
constexpr float kHuntStopShare = 0.5f;          // of shootRange: a hunter stops this far short when nearer than the above
constexpr float kPatrolStopShare = 0.5f;        // of waypointReachedDistance: how short of a waypoint the agent stops
constexpr int kPlayerSearchFrames = 30;         // frames between searches for a player not found yet
constexpr float kNoDirection = 1e-4f;           // metres: shorter offsets give no direction to turn to or look along
constexpr float kOnTarget = 1e-3f;              // metres: an aim point this near counts as straight ahead

std::vector<AI*>& ActiveList() {
  static std::vector<AI*> list;
  return list;
}

// One handler serves all NPCs and setting another replaces it; while it is null, ApplyHit returns
// false and the hit is not passed on.
AI::DamageHandler g_damageHandler = nullptr;

Vec3 Flat(Vec3 v) {
  v.y = 0;
  return v;
}

// Height of the player's body, from the walker's capsule (it changes with
// stance), else from whatever capsule the rig carries.
float PlayerCapsuleHeight(FPSRigidBodyWalker* walker, GameObject* player) {
  if (walker) {
    if (CharacterController* cc = walker->capsule) return cc->height;
  }
  if (!player) return kDefaultBodyHeight;
  if (auto* cc = player->GetComponent<CharacterController>()) return cc->height;
  if (auto* cap = player->GetComponent<CapsuleCollider>()) return cap->height;
  return kDefaultBodyHeight;
}

}  // namespace

// This is the live list: enabling or disabling an NPC changes it, so a loop that may do so needs a
// copy, as in HearShot.
const std::vector<AI*>& AI::Active() { return ActiveList(); }

void AI::SetDamageHandler(DamageHandler handler) { g_damageHandler = handler; }

bool AI::ApplyHit(AI& victim, const NpcHit& hit) {
  if (!g_damageHandler) return false;
  g_damageHandler(victim, hit);
  return true;
}

// Fills only references that are still empty, so ones assigned beforehand are kept.
void AI::Awake() {
  if (!agent) agent = GetComponent<NavAgent>();
  if (!NPCAttackComponent) NPCAttackComponent = GetComponent<NPCAttack>();
  if (!AnimatorComponent) AnimatorComponent = GetComponentInChildren<Animator>(true);
  if (!vocalFx) vocalFx = GetComponent<AudioSource>();
}

void AI::OnEnable() {
  auto& list = ActiveList();
  // The search keeps out duplicates; a second entry would alert the same NPC twice per shot.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void AI::OnDisable() {
  auto& list = ActiveList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void AI::OnDestroy() { OnDisable(); }

void AI::Start() {
  FindPlayer();
  // Emptied first, since this is a registered field and may already hold entries. Below, each pair
  // is set once: 6 colliders give 15 calls.
  colliders.clear();
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) colliders.push_back(c);
  // The body parts move together and must not push one another apart.
  for (size_t i = 0; i < colliders.size(); ++i)
    for (size_t j = i + 1; j < colliders.size(); ++j) Physics::IgnoreCollision(colliders[i], colliders[j], true);

  if (!NPCRegistryComponent) NPCRegistryComponent = NPCRegistry::Find();
  if (NPCRegistry* reg = NPCRegistryComponent) reg->RegisterNPC(this);

  if (huntPlayer) AlertToPlayer();
  mode = AIMode::Watch;
  SetAnimState(AIAnimState::Idle);
}

// Fills in missing links only, so it can be called again until the player, walker and weapon have
// all turned up.
void AI::FindPlayer() {
  if (!playerObj) {
    if (FPSPlayer* p = GameObject::FindObjectOfType<FPSPlayer>()) playerObj = p->gameObject();
  }
  GameObject* player = playerObj;
  if (!player) return;
  if (!FPSPlayerComponent) FPSPlayerComponent = player->GetComponentInChildren<FPSPlayer>(true);
  if (!FPSWalker) FPSWalker = player->GetComponentInChildren<FPSRigidBodyWalker>(true);
  if (FPSPlayer* p = FPSPlayerComponent) {
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = p->PlayerWeaponsComponent;
    if (!WeaponBehaviorComponent) WeaponBehaviorComponent = p->WeaponBehaviorComponent;
  }
}

void AI::RestoreAttactValue() {
  shootRange = kAlertedRange;
  attackRange = kAlertedRange;
  listenRange = kAlertedRange;
}

void AI::AlertToPlayer() {
  if (!playerObj) FindPlayer();
  GameObject* player = playerObj;
  huntPlayer = true;
  if (!player) return;
  target = player->transform();
  TargetAIComponent = nullptr;
  targetEyeHeight = PlayerCapsuleHeight(FPSWalker, player) * kAimUpBody;
}

void AI::HearShot(Vec3 position, bool silenced) {
  if (silenced) return;
  // A copy: alerting may enable or disable other components.
  std::vector<AI*> list = ActiveList();
  for (AI* ai : list) {
    // Faction 1 is the side that LookForTargets sends after the player; other factions ignore the
    // sound.
    if (ai->factionNum != 1 || !ai->isActiveAndEnabled()) continue;
    if (Vector3::Distance(ai->transform()->position(), position) > ai->listenRange) continue;
    ai->noisePosition_ = position;
    ai->heardNoise_ = true;
    ai->AlertToPlayer();
  }
}

Vec3 AI::EyePosition() const { return transform()->position() + Vec3(0, eyeHeight, 0); }

Vec3 AI::TargetPoint() const {
  Transform* t = target;
  if (!t) return EyePosition();
  return t->position() + Vec3(0, targetEyeHeight, 0);
}

bool AI::CanSee(const Vec3& point, const Transform* targetRoot) const {
  Vec3 eye = EyePosition();
  Vec3 d = point - eye;
  float dist = glm::length(d);
  if (dist < kNoDirection) return true;
  RaycastHit hit;
  if (!Physics::Raycast(eye, d / dist, hit, dist, sightMask, QueryTriggerInteraction::Ignore)) return true;
  Transform* ht = hit.transform;
  if (!ht) return true;
  if (ht->IsChildOf(transform())) return true;  // its own collider
  if (targetRoot && (ht->IsChildOf(targetRoot) || ht->root() == const_cast<Transform*>(targetRoot)->root()))
    return true;
  return hit.distance >= dist - kSightSlack;
}

// An NPC target counts as alive while enabled and active, the player while hit points remain, and
// anything else while its object is active.
bool AI::TargetAlive() const {
  Transform* t = target;
  if (!t) return false;
  if (AI* other = TargetAIComponent) return other->enabled() && other->gameObject()->activeInHierarchy();
  if (FPSPlayer* p = FPSPlayerComponent) {
    // Tested both ways, since the target may sit above or below the object that carries FPSPlayer.
    if (t->IsChildOf(p->transform()) || p->transform()->IsChildOf(t)) return p->hitPoints > 0;
  }
  return t->gameObject()->activeInHierarchy();
}

void AI::SetAnimState(AIAnimState s) {
  if (Animator* anim = AnimatorComponent) {
    static const std::string kParam = "AnimState";  // built once: asked every frame
    // The animator is asked as well, because the parameter may have been changed elsewhere since
    // the last call.
    if (animState_ != s || anim->GetInteger(kParam) != static_cast<int>(s)) anim->SetInteger(kParam, static_cast<int>(s));
  }
  animState_ = s;
}

void AI::UpdateBehindFlag() {
  GameObject* player = playerObj;
  if (!player) {
    playerIsBehind = false;
    return;
  }
  const Transform* t = transform();
  Vec3 to = Flat(player->transform()->position() - t->position());
  Vec3 fwd = Flat(t->forward());
  playerIsBehind = glm::length(to) >= kNoDirection && glm::length(fwd) >= kNoDirection &&
                   glm::dot(glm::normalize(to), glm::normalize(fwd)) < kBehindCosine;
}

void AI::FaceTowards(const Vec3& point) {
  Transform* t = transform();
  Vec3 to = Flat(point - t->position());
  if (glm::length(to) < kNoDirection) return;
  Quat goal = Quaternion::LookRotation(glm::normalize(to));
  t->SetRotation(Quaternion::RotateTowards(t->rotation(), goal, turnSpeed * Time::deltaTime()));
}

void AI::LookForTargets() {
  GameObject* player = playerObj;
  // Enemies turn on a player they can see within range.
  if (factionNum == 1 && player && FPSPlayerComponent && FPSPlayerComponent->hitPoints > 0) {
    Vec3 p = player->transform()->position() + Vec3(0, PlayerCapsuleHeight(FPSWalker, player) * kAimUpBody, 0);
    const Transform* own = transform();
    Vec3 to = p - EyePosition();
    float dist = glm::length(to);
    // The cone (an arc cosine) only for a player within range.
    if (dist <= attackRange && (dist < kOnTarget || Vector3::Angle(Flat(own->forward()), Flat(to)) <= fieldOfView * 0.5f) &&
        CanSee(p, player->transform())) {
      AlertToPlayer();
      return;
    }
  }
  // Armed NPCs of the player's side go after hostile NPCs they can see.
  if (factionNum != 1 && NPCAttackComponent) {
    if (NPCRegistry* reg = NPCRegistryComponent) {
      if (AI* foe = reg->FindNearestHostile(*this, attackRange)) {
        if (CanSee(foe->EyePosition(), foe->transform())) {
          target = foe->transform();
          TargetAIComponent = foe;
          targetEyeHeight = foe->eyeHeight;
        }
      }
    }
  }
}

void AI::DoPatrol() {
  NavAgent* nav = agent;
  Transform* wp = nullptr;
  if (walkOnPatrol && !standWatch && !waypoints.empty()) {
    for (size_t tries = 0; tries < waypoints.size() && !wp; ++tries) {
      waypointIndex_ %= static_cast<int>(waypoints.size());
      wp = waypoints[static_cast<size_t>(waypointIndex_)];
      if (!wp) ++waypointIndex_;
    }
  }
  if (!wp || !nav) {
    mode = AIMode::Watch;
    if (nav) nav->Stop();
    if (heardNoise_) FaceTowards(noisePosition_);
    SetAnimState(AIAnimState::Idle);
    return;
  }
  mode = AIMode::Patrol;
  float now = Time::time();
  float dist = glm::length(Flat(wp->position() - transform()->position()));
  if (dist <= waypointReachedDistance) {
    if (waitUntil_ < 0) waitUntil_ = now + patrolWaitTime;
    if (now >= waitUntil_) {
      waitUntil_ = -1.0f;
      ++waypointIndex_;
    }
    nav->Stop();
    SetAnimState(AIAnimState::Idle);
    return;
  }
  nav->speed = walkSpeed;
  nav->stoppingDistance = waypointReachedDistance * kPatrolStopShare;
  nav->SetDestination(wp->position());
  nav->Resume();
  SetAnimState(AIAnimState::Walk);
}

void AI::DoHunt() {
  Transform* t = target;
  NavAgent* nav = agent;
  Vec3 aim = TargetPoint();
  Transform* root = TargetAIComponent ? t : (playerObj ? playerObj->transform() : t);
  float dist = Vector3::Distance(EyePosition(), aim);
  bool visible = dist <= shootRange && CanSee(aim, root);
  NPCAttack* attack = NPCAttackComponent;
  if (visible && attack) {
    // In range and in sight: stand and shoot. With the gun switched off (the
    // action camera freezes the enemy it follows) it only holds its aim.
    mode = AIMode::Attack;
    if (nav) nav->Stop();
    FaceTowards(aim);
    const bool armed = attack->isActiveAndEnabled();
    SetAnimState(armed ? AIAnimState::Shoot : AIAnimState::Aim);
    const Transform* own = transform();
    Vec3 to = Flat(aim - own->position());
    bool facing = glm::length(to) < kOnTarget || Vector3::Angle(Flat(own->forward()), to) < kFacingTolerance;
    if (armed && facing) attack->Fire(aim, root);
    return;
  }
  mode = AIMode::Hunt;
  if (standWatch || !nav) {
    if (nav) nav->Stop();
    FaceTowards(aim);
    SetAnimState(AIAnimState::Aim);
    return;
  }
  nav->speed = runSpeed;
  nav->stoppingDistance = std::min(kHuntStopDistance, shootRange * kHuntStopShare);
  nav->SetDestination(t->position());
  nav->Resume();
  SetAnimState(AIAnimState::Run);
}

void AI::Update() {
  if (!playerObj && Time::frameCount() % kPlayerSearchFrames == 0) FindPlayer();
  // The inventory may equip the player's gun after this NPC started.
  if (!WeaponBehaviorComponent) {
    if (FPSPlayer* p = FPSPlayerComponent) WeaponBehaviorComponent = p->WeaponBehaviorComponent;
  }
  UpdateBehindFlag();

  if (isHitAnim) {
    float now = Time::time();
    if (!hitSeen_) {
      hitSeen_ = true;
      hitAnimUntil_ = now + hitAnimTime;
      if (NavAgent* nav = agent) nav->Stop();
      animState_ = AIAnimState::Hit;  // the damage model has set the animator itself
    }
    if (now < hitAnimUntil_) return;
    isHitAnim = false;
    hitSeen_ = false;
  }

  if (target && !TargetAlive()) {
    target = nullptr;
    TargetAIComponent = nullptr;
    damaged = false;
    huntPlayer = false;
    playerAttacked = false;
    heardNoise_ = false;
  }
  if (!target && huntPlayer) AlertToPlayer();
  if (!target) LookForTargets();

  if (target) DoHunt();
  else DoPatrol();
}

void AI::Reflect(TypeBuilder<AI>& t) {
  // Each string is the name a member is registered under, separate from its C++ identifier, so
  // renaming the member alone leaves the registered name as it was. Working state such as the
  // cached poses, waypointIndex_ and the hit timer is not registered.
  t.Field("shootRange", &AI::shootRange)
      .Field("attackRange", &AI::attackRange)
      .Field("listenRange", &AI::listenRange)
      .Field("eyeHeight", &AI::eyeHeight)
      .Field("fieldOfView", &AI::fieldOfView)
      .Field("sightMask", &AI::sightMask)
      .Field("factionNum", &AI::factionNum)
      .Field("ignoreFriendlyFire", &AI::ignoreFriendlyFire)
      .Field("walkOnPatrol", &AI::walkOnPatrol)
      .Field("standWatch", &AI::standWatch)
      .Field("huntPlayer", &AI::huntPlayer)
      .Field("waypoints", &AI::waypoints)
      .Field("walkSpeed", &AI::walkSpeed)
      .Field("runSpeed", &AI::runSpeed)
      .Field("waypointReachedDistance", &AI::waypointReachedDistance)
      .Field("patrolWaitTime", &AI::patrolWaitTime)
      .Field("turnSpeed", &AI::turnSpeed)
      .Field("hitAnimTime", &AI::hitAnimTime)
      .Field("target", &AI::target)
      .Field("TargetAIComponent", &AI::TargetAIComponent)
      .Field("targetEyeHeight", &AI::targetEyeHeight)
      .Field("damaged", &AI::damaged)
      .Field("playerAttacked", &AI::playerAttacked)
      .Field("isHitAnim", &AI::isHitAnim)
      .Field("playerIsBehind", &AI::playerIsBehind)
      .Field("spawned", &AI::spawned)
      .Field("attackedTime", &AI::attackedTime)
      .Field("mode", &AI::mode)
      .Field("playerObj", &AI::playerObj)
      .Field("FPSPlayerComponent", &AI::FPSPlayerComponent)
      .Field("FPSWalker", &AI::FPSWalker)
      .Field("AnimatorComponent", &AI::AnimatorComponent)
      .Field("vocalFx", &AI::vocalFx)
      .Field("NPCRegistryComponent", &AI::NPCRegistryComponent)
      .Field("NPCSpawnerComponent", &AI::NPCSpawnerComponent)
      .Field("agent", &AI::agent)
      .Field("NPCAttackComponent", &AI::NPCAttackComponent)
      .Field("colliders", &AI::colliders)
      .Method("RestoreAttactValue", &AI::RestoreAttactValue)
      .Method("AlertToPlayer", &AI::AlertToPlayer);
}

SNIPER_ENUM(AIMode, "AIMode", {{"Watch", 0}, {"Patrol", 1}, {"Hunt", 2}, {"Attack", 3}})
SNIPER_COMPONENT(AI)

}  // namespace sniper

/*
 * Moves a walking rig once per frame. Update takes the heading from the camera, then either the
 * ladder branch or the walking branch fills moveDirection, and a single Move applies it. Values
 * read before that Move (velocity, grounded) therefore describe the previous frame, while landing
 * and take-off are judged after it. Damage only lowers the hit points; the check in Update is what
 * replaces the rig with its corpse. Awake has to find the CharacterController, since Update does
 * nothing without one, while the animators, sounds and companion scripts are optional.
 */
#include "player/playercontroller.h"

#include <cmath>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "player/playerrotate.h"
#include "player/weaponselector.h"

namespace sniper {

namespace {
const InputName kHorizontal("Horizontal");
const InputName kVertical("Vertical");
const InputName kJump("Jump");
const InputName kCrouch("Crouch");
const InputName kRun("Fire2");
constexpr float kMovingRatio = 0.1f;       // share of the speed that counts as moving (steps, climb loop)
constexpr float kLadderSnap = 0.05f;       // metres from the ladder line that need no pull
constexpr float kHeadRoom = 2.2f;          // metres of ray upwards a crouch change needs free
constexpr float kRunForward = 0.5f;        // m/s of forward speed a run needs
constexpr float kCameraFollow = 4.0f;      // per second, the camera's pace to its crouch height
constexpr float kLandSoundGap = 0.8f;      // seconds between landing sounds
constexpr float kPainFade = 0.5f;          // seconds
constexpr float kAnimatorDamp = 0.1f;      // seconds

// Gives null for an empty reference as well as for an object without an Animator, so users need
// just one null check.
Animator* AnimatorOf(const Ref<GameObject>& ref) {
  GameObject* go = ref.Get();
  return go ? go->GetComponent<Animator>() : nullptr;
}
}  // namespace

// Looks up the companions once, so Update works from the cached pointers. The heading object is
// separate from the rig, which is why OnDestroy has to remove it.
void playercontroller::Awake() {
  GameObject* ref = GameObject::Create(gameObject()->name() + " heading");
  reference_ = ref;
  weaponanimator_ = AnimatorOf(weaponroot);
  headanimator_ = AnimatorOf(head);
  controller_ = gameObject()->GetComponent<CharacterController>();
  rotatescript_ = gameObject()->GetComponentInChildren<playerrotate>(true);
  inventory_ = gameObject()->GetComponentInChildren<weaponselector>(true);
  if (!controller_) Log::Warning("playercontroller: '" + gameObject()->Path() + "' has no CharacterController; it stands still");
}

void playercontroller::OnDestroy() {
  if (GameObject* ref = reference_.Get()) Object::Destroy(ref);
}

// Update divides by speed and eases the camera towards cameranextposition, so both get their
// standing values before the first frame. The pain flash is faded out in zero seconds, or it could
// show at full strength at the start.
void playercontroller::Start() {
  speed = normalspeed;
  if (RawImage* pain = painflashtexture.Get()) pain->CrossFadeAlpha(0.0f, 0.0f, true);
  cameranextposition = camerahighposition;
}

void playercontroller::SetAnimatorBool(const char* name, bool value) {
  if (weaponanimator_) weaponanimator_->SetBool(name, value);
  if (headanimator_) headanimator_->SetBool(name, value);
}

// Called on every moving frame: a clip that is already playing is left alone, since a new Play
// each frame would keep it at its beginning.
void playercontroller::Loop(AudioSource* source, const std::shared_ptr<AudioClip>& clip) {
  if (!source || !clip) return;
  if (source->clip == clip && source->isPlaying()) return;
  source->clip = clip;
  source->loop = true;
  source->Play();
}

// Toggles the crouch, and the same upward ray guards both directions. When it hits something in
// the mask, the stance stays as it is.
void playercontroller::CrouchCheck() {
  // Only with head room: standing up under a beam would put the head in it.
  if (!Physics::Raycast(transform()->position(), Vector3::up, kHeadRoom, mask)) crouching = !crouching;
}

void playercontroller::Update() {
  CharacterController* cc = controller_;
  if (!cc) return;
  const float dt = Time::deltaTime();
  const float now = Time::time();
  InputSystem& input = InputSystem::Get();
  AudioSource* loops = myAudioSource.Get();
  AudioSource* shots = myAudioSource2.Get();

  // 1. The heading of the camera, flat.
  Transform* cam = mycamera.Get();
  if (!cam)
    if (Camera* main = Camera::main()) cam = main->transform();
  Transform* ref = reference_.Get() ? reference_->transform() : nullptr;
  const float yaw = cam ? cam->eulerAngles().y : transform()->eulerAngles().y;
  if (ref) {
    // Only the yaw is taken, so looking up or down neither tilts nor slows the walk. The branch
    // without a heading object computes the same vector directly.
    ref->SetEulerAngles(Vec3(0, yaw, 0));
    forward = ref->forward();
  } else {
    forward = Quaternion::Euler(0, yaw, 0) * Vec3(0, 0, 1);
  }
  // A quarter turn of forward about the vertical axis: (0, 0, 1) gives (1, 0, 0), and (1, 0, 0)
  // gives (0, 0, -1).
  right = Vec3(forward.z, 0, -forward.x);
  const float h = input.GetAxisRaw(kHorizontal), v = input.GetAxisRaw(kVertical);
  localvelocity = transform()->InverseTransformDirection(cc->velocity);
  // Speed still holds the last frame's choice here, matching the velocity it is compared with. At
  // 4 m/s, movement counts from 0.4 m/s; the test for zero avoids a division by it.
  const float moving = speed > 0 ? glm::length(localvelocity) / speed : 0.0f;
  const bool grounded = cc->isGrounded;

  // A rig on the ground walks even within a ladder's reach, so it can step away at the foot. The
  // walking branch sets canclimb on the ground, so leaving the ground crouched keeps the rig off
  // the ladder.
  if (climbladder && !grounded && canclimb) {
    // 2. On a ladder.
    if (inventory_) inventory_->hideweapons = true;
    // Cleared on each climbing frame, so a fall from the ladder is timed from where the rig let
    // go, not from where it left the ground.
    airTime = 0;
    crouching = false;
    if (moving >= kMovingRatio)
      Loop(loops, climbloop);
    else if (loops)
      loops->Stop();
    const Vec3 toLadder = ladderposition - transform()->position();
    // Within 5 cm the pull is zero; a constant pull would overshoot the line and swing the rig
    // back and forth. It also keeps a zero vector away from normalize.
    addVector = glm::length(toLadder) > kLadderSnap ? glm::normalize(toLadder) : Vec3(0);
    if (rotatescript_) {
      rotatescript_->climbing = true;
      rotatescript_->ladderforward = ladderforward;
    }
    const Vec3 climb = climbdirection * v;
    // Climb and pull are unit vectors, each worth climbspeed: going up at 2 m/s while 1 m to the
    // side adds 2 m/s sideways. No gravity enters here, so without input and close to the line the
    // rig hangs still.
    moveDirection = ((glm::length(climb) > 0 ? glm::normalize(climb) : Vec3(0)) + addVector) * climbspeed;
  } else {
    // 3. Walking.
    if (inventory_) inventory_->hideweapons = false;
    if (rotatescript_) rotatescript_->climbing = false;
    const Vec3 wish = right * h + forward * v;
    // Normalised so that a diagonal is no faster: h = 1 and v = 1 have length 1.41 and are cut to
    // 1. Zero input is kept apart because it has no direction.
    targetVelocity = glm::length(wish) > 0 ? glm::normalize(wish) : Vec3(0);
    if (grounded) {
      airTime = 0;
      if (input.GetButtonDown(kCrouch)) CrouchCheck();
      const float height = crouching ? crouchHeight : normalHeight;
      if (cc->height != height) {
        cc->height = height;
        // The centre sits at half the height, which keeps the bottom of the capsule in place: 2 m
        // gives 1 m, a crouch of 1 m gives 0.5 m.
        cc->center = Vec3(0, height * 0.5f, 0);
        cc->ShapeChanged();
      }
      canrun = canrun2 = canclimb = !crouching;
      cameranextposition = crouching ? cameralowposition : camerahighposition;
      if (input.GetButton(kJump) && nextjump < now) {
        nextjump = now + jumpinterval;
        // A take-off speed in spite of the name: 2 m/s against a gravity of 20 m/s² rises about
        // 0.1 m.
        moveDirection.y = jumpHeight;
        if (shots && jumpclip) shots->PlayOneShot(jumpclip);
        SetAnimatorBool("jump", true);
        // A crouched jump tries to stand up, and stays crouched without head room.
        if (crouching) CrouchCheck();
      } else {
        SetAnimatorBool("jump", false);
        // On the ground the fall speed of the landing is not carried on (a
        // step off a ledge would start at it): a small push keeps the feet down.
        moveDirection.y = -gravity * dt;
      }
      if (moving >= kMovingRatio) {
        // Exact comparison works because speed is copied unchanged from these fields further down.
        // It is still the last frame's speed, so the loop changes one frame after the pace.
        if (speed == runspeed)
          Loop(loops, runloop);
        else if (speed == crouchspeed)
          Loop(loops, crouchloop);
        else
          Loop(loops, walkloop);
      } else if (loops) {
        loops->Pause();
      }
    } else {
      airTime += dt;
      moveDirection.y -= gravity * dt;
      // Pushed on for each airborne frame, so the jump interval runs from the landing rather than
      // the take-off. Stepping off a ledge delays the next jump too.
      nextjump = now + jumpinterval;
      if (loops && loops->clip != climbloop) loops->Pause();
    }
    // Forward speed comes from the previous Move, so a run needs at least one walking frame first,
    // and a rig blocked by a wall drops back to a walk. In the air canrun and canrun2 keep their
    // last ground values.
    running = input.GetButton(kRun) && canrun && canrun2 && localvelocity.z > kRunForward;
    speed = running ? runspeed : (crouching ? crouchspeed : normalspeed);
    // Switching input off stops only the horizontal part; the vertical speed set above still
    // applies, so the rig keeps falling.
    moveDirection.x = respondstoInput ? targetVelocity.x * speed : 0;
    moveDirection.z = respondstoInput ? targetVelocity.z * speed : 0;
  }

  // 4. Out of hit points: the corpse takes the rig's place.
  if (hitpoints <= 0) {
    // The corpse copies the rig's place and has to be made before the rig goes. Returning at once
    // keeps the dying rig from moving, landing or regenerating in this frame.
    if (GameObject* dead = Deadplayer.Get()) {
      GameObject* corpse = Instantiate(dead, transform()->position(), transform()->rotation());
      corpse->SetActive(true);
    }
    Object::Destroy(gameObject());
    return;
  }

  // 5. The camera's height and the animators.
  if (Camera* main = Camera::main()) {
    Transform* mc = main->transform();
    Vec3 p = mc->localPosition();
    // Covers a share of the remaining gap, not a fixed distance: at 0.02 s a frame that is 8 %, so
    // crouching from 1.75 first lowers the camera by 0.068 m to 1.682.
    cameranewpositionY = Mathf::Lerp(p.y, cameranextposition, dt * kCameraFollow);
    p.y = cameranewpositionY;
    cameranewposition = p;
    mc->SetLocalPosition(p);
  }
  for (Animator* a : {weaponanimator_, headanimator_}) {
    if (!a) continue;
    a->SetBool("grounded", grounded);
    a->SetFloat("speed", glm::length(localvelocity), kAnimatorDamp, dt);
  }

  // 6. The move.
  cc->Move(moveDirection * dt);

  // 7. Landing and take-off.
  const bool nowGrounded = cc->isGrounded;
  if (!prevGrounded && nowGrounded) {
    // Air time is still intact here, as only the next grounded or climbing frame clears it. Past
    // the threshold the whole time counts: 2.5 s with falldamage 10 costs 50 hit points.
    if (airTime > falltreshold) Damage(airTime * falldamage * 2.0f);
    if ((!loops || !loops->isPlaying()) && now > nextcheck && shots && landclip) shots->PlayOneShot(landclip);
    // Set at silent landings as well, so a series of quick hops keeps the landing sound quiet
    // until 0.8 s pass without one.
    nextcheck = now + kLandSoundGap;
  } else if (prevGrounded && !nowGrounded) {
    if (shots && jumpclip) shots->PlayOneShot(jumpclip);
  }
  // Must follow both tests above, which need the old value to see the change.
  prevGrounded = nowGrounded;

  // 8. Regeneration and the displays.
  if (hitpoints < maxhitpoints) hitpoints = Mathf::Min(maxhitpoints, hitpoints + regen * dt);
  if (Text* t = healthtext.Get()) t->text = std::to_string(Mathf::RoundToInt(hitpoints / 10.0f));
  // At 750 hit points the flash heads for an alpha of 0.25, at 1000 for none.
  if (RawImage* pain = painflashtexture.Get()) pain->CrossFadeAlpha(1.0f - hitpoints / 1000.0f, kPainFade, false);
}

// Kicks the view by a third of the damage (30 gives 10), offering the call to each component of
// the recoil camera by name. The hurt sound is decided on the hit points before the loss.
void playercontroller::Damage(float damage) {
  if (Transform* rc = recoilCamera.Get()) {
    const Json arg = damage / 3.0f;
    for (Behaviour* c = rc->gameObject()->firstComponent(); c; c = GameObject::NextComponent(c))
      CallMethod(c, "dorecoil", &arg);
  }
  AudioSource* loops = myAudioSource.Get();
  AudioSource* shots = myAudioSource2.Get();
  // The draw starts at entry 1, so it needs two clips or more; a list of one stays silent.
  if ((!loops || !loops->isPlaying()) && hitpoints >= 0 && shots && hurtsounds.size() > 1) {
    // Never the same clip twice running: the one played goes to entry 0, out of the draw.
    const int a = Random::Range(1, static_cast<int>(hurtsounds.size()));
    shots->pitch = 0.9f + Random::value() * 0.1f;
    shots->PlayOneShot(hurtsounds[static_cast<size_t>(a)]);
    std::swap(hurtsounds[static_cast<size_t>(a)], hurtsounds[0]);
  }
  // Not clamped, so the value can go below zero; Update tests for zero or less.
  hitpoints -= damage;
}

void playercontroller::Reflect(TypeBuilder<playercontroller>& t) {
  SNIPER_FIELDS(t, playercontroller, respondstoInput, mycamera, jumpHeight, jumpinterval, nextjump, maxhitpoints,
                hitpoints, regen, healthtext, hurtsounds, painflashtexture, alpha, recoilCamera, gravity, rotatespeed,
                speed, normalspeed, runspeed, crouchspeed, crouchHeight, crouching, normalHeight, camerahighposition,
                cameralowposition, cameranewpositionY, cameranewposition, cameranextposition, dampTime, moveAmount,
                smoothSpeed, forward, moveDirection, right, movespeed, localvelocity, climbladder, ladderRotation,
                ladderposition, ladderforward, climbdirection, climbspeed, canclimb, addVector, running, canrun,
                myAudioSource, myAudioSource2, walkloop, runloop, crouchloop, climbloop, jumpclip, landclip,
                targetDirection, canrun2, hideselectedweapon, targetVelocity, falldamage, airTime, falltreshold,
                prevGrounded, Deadplayer, weaponroot, head, mask, nextcheck)
      .Method("Damage", &playercontroller::Damage);
}
SNIPER_COMPONENT(playercontroller)

}  // namespace sniper

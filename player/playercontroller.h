#pragma once
// A fuller walker on the engine's own input axes, for test rigs and simple
// levels: walking relative to the camera's heading, running ("Fire2" held
// while moving forward), crouching ("Crouch", only where there is head room),
// jumping ("Jump"), climbing ladders (a LadderZone sets the ladder fields
// while the rig is in it and off the ground), damage from long falls,
// footstep and climb loops, hit points that regenerate, and a corpse when
// they run out.
//
// Its companions on the same rig: playerrotate (turns the body to the
// ladder while climbing), weaponselector (hides the weapons meanwhile) and,
// on the recoil camera, camerarotate (kicks the view on damage).
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

class Animator;
class AudioClip;
class AudioSource;
class CharacterController;
class RawImage;
class Text;
class playerrotate;
class weaponselector;

class playercontroller : public Behaviour {
 public:
  bool respondstoInput = true;
  Ref<Transform> mycamera;         // the heading the rig walks by; the main camera when empty
  float jumpHeight = 2.0f;         // m/s upwards at take-off
  float jumpinterval = 1.5f;       // seconds between jumps
  float nextjump = 1.2f;           // time of the earliest next jump
  float maxhitpoints = 1000.0f;
  float hitpoints = 1000.0f;
  float regen = 100.0f;            // hit points per second below the maximum
  Ref<Text> healthtext;            // hit points / 10
  std::vector<std::shared_ptr<AudioClip>> hurtsounds;  // entry 0 is the one played last
  Ref<RawImage> painflashtexture;  // its alpha rises as hit points fall
  float alpha = 0.0f;
  Ref<Transform> recoilCamera;     // receives dorecoil(damage / 3)
  float gravity = 20.0f;           // m/s²
  float rotatespeed = 4.0f;
  float speed = 0.0f;              // m/s in effect
  float normalspeed = 4.0f;
  float runspeed = 8.0f;
  float crouchspeed = 1.0f;
  float crouchHeight = 1.0f;       // metres
  bool crouching = false;
  float normalHeight = 2.0f;       // metres
  float camerahighposition = 1.75f;  // camera height standing, metres
  float cameralowposition = 0.9f;    // camera height crouching, metres
  float cameranewpositionY = 0.0f;
  Vec3 cameranewposition{0, 0, 0};
  float cameranextposition = 0.0f;
  float dampTime = 2.0f;
  float moveAmount = 0.0f;
  float smoothSpeed = 2.0f;
  Vec3 forward{0, 0, 1};
  Vec3 moveDirection{0, 0, 0};     // m/s, this frame's move
  Vec3 right{1, 0, 0};
  float movespeed = 0.0f;
  Vec3 localvelocity{0, 0, 0};
  bool climbladder = false;        // in a ladder's reach (set by LadderZone)
  Vec3 ladderRotation{0, 0, 0};
  Vec3 ladderposition{0, 0, 0};    // the point on the ladder the rig is drawn to
  Vec3 ladderforward{0, 0, 1};     // the way the rig faces while climbing
  Vec3 climbdirection{0, 1, 0};    // "Vertical" moves along this
  float climbspeed = 2.0f;         // m/s
  bool canclimb = true;
  Vec3 addVector{0, 0, 0};
  bool running = false;
  bool canrun = true;
  Ref<AudioSource> myAudioSource;   // loops: steps and climbing
  Ref<AudioSource> myAudioSource2;  // one-shots: jump, land, hurt
  std::shared_ptr<AudioClip> walkloop, runloop, crouchloop, climbloop, jumpclip, landclip;
  Vec3 targetDirection{0, 0, 0};
  bool canrun2 = true;
  bool hideselectedweapon = false;
  Vec3 targetVelocity{0, 0, 0};
  float falldamage = 0.0f;         // hit points per second of air time (times 2) above falltreshold
  float airTime = 0.0f;            // seconds off the ground
  float falltreshold = 2.0f;       // seconds of air time a landing takes without damage
  bool prevGrounded = false;
  Ref<GameObject> Deadplayer;      // created where the rig dies
  Ref<GameObject> weaponroot;
  Ref<GameObject> head;
  int mask = ~(1 << 2);            // what the crouch check sees: all but the rig's own layer 2
  float nextcheck = 0.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Damage(float damage);
  static void Reflect(TypeBuilder<playercontroller>& t);

 private:
  void CrouchCheck();
  void Loop(AudioSource* source, const std::shared_ptr<AudioClip>& clip);
  void SetAnimatorBool(const char* name, bool value);

  Ref<GameObject> reference_;  // the heading, as an object of its own
  Animator* weaponanimator_ = nullptr;
  Animator* headanimator_ = nullptr;
  CharacterController* controller_ = nullptr;
  playerrotate* rotatescript_ = nullptr;
  weaponselector* inventory_ = nullptr;
};

}  // namespace sniper

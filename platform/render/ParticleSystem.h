#pragma once
// CPU particles: emission by rate, bursts and Emit(n); each particle moves
// with its start velocity under scaled gravity and dies after its lifetime.
// Advances in Update with scaled time (or real time with useUnscaledTime).
// Particles live in the object's space (Local) or in world space (World);
// particleToWorld() turns their positions into world space for drawing.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/render/Bounds.h"

namespace sniper {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Cone = 0, Sphere = 1, Box = 2, Point = 3 };

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 30;

  static void ReflectStruct(TypeBuilder<ParticleBurst>& t);
};

struct Particle {
  Vec3 position{0, 0, 0};  // in the simulation space
  Vec3 velocity{0, 0, 0};  // metres per second, simulation space
  Color startColor;
  Color color;             // current, after colour over lifetime
  float startSize = 1.0f;
  float size = 1.0f;       // current diameter in metres
  float startLifetime = 1.0f;
  float remainingLifetime = 1.0f;
  float rotation = 0.0f;   // degrees about the view axis
};

class ParticleSystem : public Behaviour {
 public:
  // Main.
  float duration = 5.0f;  // seconds of one cycle
  bool looping = true;
  bool playOnAwake = true;  // plays whenever the object is enabled
  float startDelay = 0.0f;  // seconds
  float startLifetime = 5.0f;  // seconds
  float startSpeed = 5.0f;     // metres per second
  float startSize = 1.0f;      // metres
  float startSizeRandom = 0.0f;  // 0..1: size varies down to startSize * (1 - this)
  float startRotationRandom = 0.0f;  // degrees: random start rotation up to this
  Color startColor = Color::White();
  float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
  float drag = 0.0f;             // velocity lost per second (fraction)
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;
  int maxParticles = 1000;
  int randomSeed = 0;  // 0: derived from the object, so runs replay

  // Emission.
  bool emissionEnabled = true;
  float emissionRate = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;

  // Shape: where particles start and which way they go (along local +Z for Cone and Box).
  ParticleSystemShapeType shape = ParticleSystemShapeType::Cone;
  float shapeAngle = 25.0f;   // cone half-angle, degrees
  float shapeRadius = 1.0f;   // cone base or sphere radius, metres
  Vec3 shapeBox{1, 1, 1};     // box size, metres

  // Over lifetime: colour is multiplied from white towards endColor, size
  // from 1 towards endSizeMultiplier.
  bool colorOverLifetime = false;
  Color endColor = Color(1, 1, 1, 0);
  float endSizeMultiplier = 1.0f;

  static void Reflect(TypeBuilder<ParticleSystem>& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Play();   // restarts a stopped system; resumes a paused one
  void Stop();   // stops emitting; live particles play out
  void Pause();
  void Clear();  // removes every particle
  void StopAndClear() {
    Stop();
    Clear();
  }
  void Emit(int count);
  // Advances by t seconds at once (split into small steps).
  void Simulate(float seconds);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  bool isEmitting() const;
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }  // seconds into the current cycle

  const std::vector<Particle>& particles() const;
  Mat4 particleToWorld() const;
  Vec3 WorldPosition(const Particle& p) const;
  // World box around every particle (with its size); false when there are none.
  bool WorldBounds(Bounds& out) const;

  // One step of the simulation; Update calls it with the frame time.
  void Step(float dt);

 private:
  void EmitOne();
  float RandomValue();  // 0..1
  float cycleTime() const;
  void RemoveAt(size_t i);  // the last particle takes its place
  void ClearParticles();
  // Moves every particle by the steps it has not taken yet.
  void ApplyMoves() const;
  // Keeps the list of steps short while nobody reads the particles.
  void TrimMoves();

  // One step's move: v = (v + g) * keep, then x += v * dt.
  struct Move {
    float gx, gy, gz, keep, dt;
  };

  // Position, velocity and remaining lifetime, the fields every step changes,
  // live in arrays of their own (the step runs over them four at a time);
  // particles_ holds the rest and gets them back when read (particles()).
  // Lifetimes age at every step (they decide who dies), but the moves wait
  // in moves_ until the positions are read: the same operations in the same
  // order, only later, and none for a particle that dies unseen. from_ is
  // the first move a particle has yet to take.
  mutable std::vector<Particle> particles_;
  mutable std::vector<float> px_, py_, pz_, vx_, vy_, vz_;
  std::vector<float> life_;
  mutable std::vector<uint32_t> from_;
  mutable std::vector<Move> moves_;
  size_t trimAt_ = 1024;  // moves_ size at which TrimMoves runs
  std::vector<uint32_t> dead_;  // a step's dead, kept for its buffer
  mutable bool particlesStale_ = false;  // particles_ lags the arrays
  bool sizesAreStart_ = true;             // every size equals its start size
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;     // seconds since Play, delay included
  float emitDebt_ = 0.0f;  // fraction of a particle owed by the rate
  uint32_t rng_ = 0;
};

}  // namespace sniper

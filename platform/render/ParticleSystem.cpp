/*
 * Simulates one emitter's particles: each Update becomes a Step, which ages the living, drops the
 * dead, queues the motion and then emits new ones. Position, velocity and remaining life sit in
 * parallel float arrays, and a step's motion only goes into moves_; from_ holds, per particle, the
 * index of the first queued move it has yet to take. Reading through particles() runs ApplyMoves
 * and copies the arrays into the Particle records. Code that touches particles_ directly may find
 * old positions there, though its count is current.
 */
#include "platform/render/ParticleSystem.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/render/RenderWorld.h"

namespace sniper {

namespace {
constexpr float kGravity = 9.81f;  // m/s^2, scaled by gravityModifier
// Steps kept for unread particles before the ones nobody needs any more are
// dropped; past the hard limit every particle catches up.
constexpr size_t kTrimMoves = 1024;
constexpr size_t kMaxPendingMoves = 1 << 16;
}

void ParticleBurst::ReflectStruct(TypeBuilder<ParticleBurst>& t) {
  t.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}
SNIPER_STRUCT(ParticleBurst, "ParticleBurst")
SNIPER_ENUM(ParticleSystemSimulationSpace, "ParticleSystemSimulationSpace", {{"Local", 0}, {"World", 1}})
SNIPER_ENUM(ParticleSystemShapeType, "ParticleSystemShapeType", {{"Cone", 0}, {"Sphere", 1}, {"Box", 2}, {"Point", 3}})

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startDelay", &ParticleSystem::startDelay)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startSizeRandom", &ParticleSystem::startSizeRandom)
      .Field("startRotationRandom", &ParticleSystem::startRotationRandom)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("drag", &ParticleSystem::drag)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
      .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shape", &ParticleSystem::shape)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("shapeBox", &ParticleSystem::shapeBox)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Pause", &ParticleSystem::Pause)
      .Method("Clear", &ParticleSystem::Clear)
      .Method("StopAndClear", &ParticleSystem::StopAndClear)
      .Method("Emit", &ParticleSystem::Emit);
}
SNIPER_COMPONENT(ParticleSystem)

void ParticleSystem::Awake() {
  // With randomSeed 0 the seed comes from the id index, so that systems do not all share one
  // stream; a set seed repeats the same stream.
  uint32_t seed = randomSeed != 0 ? static_cast<uint32_t>(randomSeed) : id().index * 2654435761u + 0x9e3779b9u;
  // A xorshift state of 0 stays 0 for good, so it is replaced by 1.
  rng_ = seed != 0 ? seed : 1u;
}

void ParticleSystem::OnEnable() {
  RenderWorld::Get().Add(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // Find can return null, in which case there is no render world to leave.
  if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
  // A hidden system shows nothing when it comes back; playOnAwake restarts it.
  playing_ = paused_ = false;
  ClearParticles();
}

void ParticleSystem::Update() {
  float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Step(dt * simulationSpeed);
}

// After a pause this resumes with time_ and emitDebt_ untouched; while playing it does nothing;
// otherwise it starts over at time 0. Particles still alive from an earlier run stay.
void ParticleSystem::Play() {
  if (paused_) {
    paused_ = false;
    playing_ = true;
    return;
  }
  if (playing_) return;
  playing_ = true;
  time_ = 0.0f;
  emitDebt_ = 0.0f;
}

// Ends emission only: Step goes on ageing and moving the living until they die. Clearing paused_
// lets the particles of a paused system play out too.
void ParticleSystem::Stop() {
  playing_ = false;
  paused_ = false;
}

void ParticleSystem::Pause() {
  // With nothing playing or alive paused_ stays false, so the next Play starts from time 0 instead
  // of resuming.
  if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Clear() { ClearParticles(); }

void ParticleSystem::ClearParticles() {
  particles_.clear();
  for (std::vector<float>* a : {&px_, &py_, &pz_, &vx_, &vy_, &vz_, &life_}) a->clear();
  // from_ indexes moves_, so the two are emptied together.
  from_.clear();
  moves_.clear();
  trimAt_ = kTrimMoves;
  particlesStale_ = false;
  sizesAreStart_ = true;
}

// Fills the gap with the last particle, in constant time but without keeping the order. Each
// parallel array has to make the same move, or index i would mean different particles in different
// arrays.
void ParticleSystem::RemoveAt(size_t i) {
  const size_t last = particles_.size() - 1;
  particles_[i] = particles_[last];
  particles_.pop_back();
  for (std::vector<float>* a : {&px_, &py_, &pz_, &vx_, &vy_, &vz_, &life_}) {
    (*a)[i] = (*a)[last];
    a->pop_back();
  }
  from_[i] = from_[last];
  from_.pop_back();
}

// Lets each particle take the moves from from_[i] to the end of the queue, then empties it. With 5
// queued moves a particle whose from_ is 3 takes moves 3 and 4. Afterwards from_ is 0 throughout,
// the index the next queued move will get.
void ParticleSystem::ApplyMoves() const {
  const uint32_t end = static_cast<uint32_t>(moves_.size());
  if (end == 0) return;
  const size_t n = px_.size();
  size_t i = 0;
#if defined(__SSE2__)
  // Four at a time, each lane taking the moves from its own first one on
  // (a lane that has not reached it keeps its values).
  for (; i + 4 <= n; i += 4) {
    const uint32_t f = std::min(std::min(from_[i], from_[i + 1]), std::min(from_[i + 2], from_[i + 3]));
    // f is the earliest pending move of the four, so here none of them has anything to take.
    if (f == end) continue;
    const bool same = from_[i] == f && from_[i + 1] == f && from_[i + 2] == f && from_[i + 3] == f;
    const __m128i lanesFrom = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&from_[i]));
    __m128 vx = _mm_loadu_ps(&vx_[i]), vy = _mm_loadu_ps(&vy_[i]), vz = _mm_loadu_ps(&vz_[i]);
    __m128 px = _mm_loadu_ps(&px_[i]), py = _mm_loadu_ps(&py_[i]), pz = _mm_loadu_ps(&pz_[i]);
    for (uint32_t j = f; j < end; ++j) {
      const Move& m = moves_[j];
      const __m128 keep = _mm_set1_ps(m.keep), dt = _mm_set1_ps(m.dt);
      // Velocity changes first and the position then uses the new velocity. The scalar loop below
      // keeps the same order, so leftover particles move by the same rule.
      const __m128 nvx = _mm_mul_ps(_mm_add_ps(vx, _mm_set1_ps(m.gx)), keep);
      const __m128 nvy = _mm_mul_ps(_mm_add_ps(vy, _mm_set1_ps(m.gy)), keep);
      const __m128 nvz = _mm_mul_ps(_mm_add_ps(vz, _mm_set1_ps(m.gz)), keep);
      const __m128 npx = _mm_add_ps(px, _mm_mul_ps(nvx, dt));
      const __m128 npy = _mm_add_ps(py, _mm_mul_ps(nvy, dt));
      const __m128 npz = _mm_add_ps(pz, _mm_mul_ps(nvz, dt));
      if (same) {
        vx = nvx, vy = nvy, vz = nvz, px = npx, py = npy, pz = npz;
      } else {
        // Lanes whose first move is j or earlier.
        const __m128 on = _mm_castsi128_ps(_mm_cmplt_epi32(lanesFrom, _mm_set1_epi32(static_cast<int>(j + 1))));
        // SSE2 has no blend instruction, so the mask keeps the new value where its bits are set
        // and the old one elsewhere.
        auto pick = [on](__m128 now, __m128 before) { return _mm_or_ps(_mm_and_ps(on, now), _mm_andnot_ps(on, before)); };
        vx = pick(nvx, vx), vy = pick(nvy, vy), vz = pick(nvz, vz);
        px = pick(npx, px), py = pick(npy, py), pz = pick(npz, pz);
      }
    }
    _mm_storeu_ps(&vx_[i], vx);
    _mm_storeu_ps(&vy_[i], vy);
    _mm_storeu_ps(&vz_[i], vz);
    _mm_storeu_ps(&px_[i], px);
    _mm_storeu_ps(&py_[i], py);
    _mm_storeu_ps(&pz_[i], pz);
  }
#endif
  // Takes the last up to three particles after the vector loop, or all of them without SSE2.
  for (; i < n; ++i) {
    for (uint32_t j = from_[i]; j < end; ++j) {
      const Move& m = moves_[j];
      vx_[i] = (vx_[i] + m.gx) * m.keep;
      vy_[i] = (vy_[i] + m.gy) * m.keep;
      vz_[i] = (vz_[i] + m.gz) * m.keep;
      px_[i] += vx_[i] * m.dt;
      py_[i] += vy_[i] * m.dt;
      pz_[i] += vz_[i] * m.dt;
    }
  }
  moves_.clear();
  std::fill(from_.begin(), from_.end(), 0u);
}

void ParticleSystem::TrimMoves() {
  // Particles die, so the oldest step anyone still needs moves on.
  uint32_t first = static_cast<uint32_t>(moves_.size());
  for (uint32_t f : from_) first = std::min(first, f);
  // Both sides shift by the same amount: with 10 moves and from_ {5, 8}, the first 5 moves go and
  // from_ becomes {0, 3}.
  if (first > 0) {
    moves_.erase(moves_.begin(), moves_.begin() + first);
    for (uint32_t& f : from_) f -= first;
  }
  if (moves_.size() >= kMaxPendingMoves) ApplyMoves();
  // Trimmed again once the list has doubled: each trim pays for its steps.
  trimAt_ = std::max(kTrimMoves, 2 * moves_.size());
}

// Brings the records up to date only when a step has queued motion since the last read, so unread
// systems skip that work. Size and colour need no copy, as Step writes them straight into the
// records.
const std::vector<Particle>& ParticleSystem::particles() const {
  if (particlesStale_) {
    ApplyMoves();
    for (size_t i = 0; i < particles_.size(); ++i) {
      Particle& p = particles_[i];
      p.position = {px_[i], py_[i], pz_[i]};
      p.velocity = {vx_[i], vy_[i], vz_[i]};
      p.remainingLifetime = life_[i];
    }
    particlesStale_ = false;
  }
  return particles_;
}

bool ParticleSystem::isEmitting() const {
  if (!playing_ || paused_ || !emissionEnabled) return false;
  return looping || time_ - startDelay < duration;
}

float ParticleSystem::cycleTime() const {
  float t = std::max(time_ - startDelay, 0.0f);
  // With duration 2, startDelay 0.5 and time_ 5.5, a looping system is at 1 while a non-looping
  // one stays at 2.
  if (looping && duration > 0.0f) return std::fmod(t, duration);
  return std::min(t, duration);
}

// Births beyond maxParticles are dropped, not saved for later. This works on a stopped system too.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

// Splits the time into steps of at most 0.02 s, so 0.05 s runs as about 0.02, 0.02 and 0.01.
// simulationSpeed is not applied here, unlike in Update.
void ParticleSystem::Simulate(float seconds) {
  while (seconds > 0.0f) {
    float dt = std::min(seconds, 0.02f);
    Step(dt);
    seconds -= dt;
  }
}

float ParticleSystem::RandomValue() {
  // xorshift32: its own stream, so effects never shift the game's random draws.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::EmitOne() {
  Vec3 pos(0.0f), dir(0, 0, 1);
  auto onSphere = [&] {
    float z = RandomValue() * 2.0f - 1.0f, a = RandomValue() * 2.0f * Mathf::PI;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(a), r * std::sin(a), z);
  };
  switch (shape) {
    case ParticleSystemShapeType::Cone: {
      // The square root spreads births evenly over the disc's area; a plain random radius would
      // crowd the centre. A draw of 0.25 lands at half the radius.
      float a = RandomValue() * 2.0f * Mathf::PI, r = std::sqrt(RandomValue()) * shapeRadius;
      pos = {r * std::cos(a), r * std::sin(a), 0.0f};
      // Uniform over the cone's solid angle.
      float cosHalf = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad);
      float cz = 1.0f - RandomValue() * (1.0f - cosHalf), sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
      float phi = RandomValue() * 2.0f * Mathf::PI;
      dir = {sz * std::cos(phi), sz * std::sin(phi), cz};
      break;
    }
    case ParticleSystemShapeType::Sphere:
      dir = onSphere();
      // Volume grows with the cube of the radius, so the cube root fills the ball evenly.
      pos = dir * shapeRadius * std::cbrt(RandomValue());
      break;
    case ParticleSystemShapeType::Box:
      // Only the position is random here; dir stays +Z.
      pos = (Vec3(RandomValue(), RandomValue(), RandomValue()) - Vec3(0.5f)) * shapeBox;
      break;
    case ParticleSystemShapeType::Point:
      dir = onSphere();
      break;
  }
  Particle p;
  p.velocity = dir * startSpeed;
  p.position = pos;
  if (simulationSpace == ParticleSystemSimulationSpace::World) {
    const Transform* t = transform();
    p.position = t->TransformPoint(pos);
    // Velocity is turned but not scaled, so the object's scale does not change startSpeed.
    p.velocity = t->rotation() * p.velocity;
  }
  p.startColor = p.color = startColor;
  // A startSizeRandom of 0.5 gives sizes from half to full startSize. The draw is made even at 0,
  // so changing the field does not shift later draws.
  p.startSize = p.size = startSize * (1.0f - Mathf::Clamp01(startSizeRandom) * RandomValue());
  p.rotation = startRotationRandom * RandomValue();
  // Keeps the lifetime above 0, since Step divides by it to get the age.
  p.startLifetime = p.remainingLifetime = std::max(startLifetime, 1e-4f);
  particles_.push_back(p);
  px_.push_back(p.position.x);
  py_.push_back(p.position.y);
  pz_.push_back(p.position.z);
  vx_.push_back(p.velocity.x);
  vy_.push_back(p.velocity.y);
  vz_.push_back(p.velocity.z);
  life_.push_back(p.remainingLifetime);
  from_.push_back(static_cast<uint32_t>(moves_.size()));  // moves from the next step on
}

void ParticleSystem::Step(float dt) {
  if (paused_ || dt <= 0.0f) return;
  if (!playing_ && particles_.empty()) return;  // stopped and played out: nothing moves or is born
  // Age and move the living first; particles born below start at age 0.
  if (!particles_.empty()) {
    Vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // Local particles turn with the object, so world-down gravity is brought into the object's
    // axes.
    if (simulationSpace == ParticleSystemSimulationSpace::Local)
      gravity = glm::inverse(transform()->rotation()) * gravity;
    // The share of velocity left after drag: drag 2 at dt 0.02 keeps 0.96. The clamp makes strong
    // drag stop a particle instead of reversing it.
    const float keep = Mathf::Clamp01(1.0f - drag * dt);
    // Each particle: lifetime -= dt; the dead leave (the last one takes the
    // place); the living get v = (v + g dt) * keep, then x += v dt (kept in
    // moves_ until read). The same operations in the same order as one
    // particle at a time, so the same numbers, whatever the grouping.
    size_t n = life_.size();
    dead_.clear();  // ascending
    {
      size_t i = 0;
#if defined(__SSE__)
      const __m128 vdt = _mm_set1_ps(dt), zero = _mm_setzero_ps();
      for (; i + 4 <= n; i += 4) {
        __m128 l = _mm_sub_ps(_mm_loadu_ps(&life_[i]), vdt);
        _mm_storeu_ps(&life_[i], l);
        if (int m = _mm_movemask_ps(_mm_cmple_ps(l, zero)); m != 0)
          for (int k = 0; k < 4; ++k)
            if (m & (1 << k)) dead_.push_back(static_cast<uint32_t>(i + k));
      }
#endif
      for (; i < n; ++i) {
        life_[i] -= dt;
        if (life_[i] <= 0.0f) dead_.push_back(static_cast<uint32_t>(i));
      }
    }
    if (!dead_.empty()) {
      // As a walk from the front would: each dead one in turn gives its
      // place to the last particle, which is looked at there next (and goes
      // too when it is dead itself).
      size_t lo = 0, hi = dead_.size();
      // With 5 particles and dead_ {1, 4}, removing 1 puts dead 4 in its place; hi drops and slot
      // 1 is removed again, now filled by 3, leaving 0, 3, 2. dead_ must be ascending for the test
      // on its last entry to work.
      while (lo < hi) {
        const size_t at = dead_[lo];
        const size_t last = life_.size() - 1;
        RemoveAt(at);
        if (hi - 1 > lo && dead_[hi - 1] == last) {
          --hi;  // the dead last one now stands at `at`
          continue;
        }
        ++lo;
      }
      n = life_.size();
    }
    if (n > 0) {
      // Gravity and drag are stored already scaled by this step's dt, so later changes to the
      // fields or the object's rotation do not alter queued motion.
      moves_.push_back({gravity.x * dt, gravity.y * dt, gravity.z * dt, keep, dt});
      particlesStale_ = true;
      if (moves_.size() >= trimAt_) TrimMoves();
    }
    // Without colour over lifetime and with a size multiplier of 1 the age is
    // not needed: the size stays the start size (1 + 0 * age is exactly 1).
    if (colorOverLifetime || endSizeMultiplier != 1.0f) {
      for (size_t k = 0; k < n; ++k) {
        Particle& p = particles_[k];
        // Reads life_ because p.remainingLifetime may be out of date. With 0.5 s left of 2 s the
        // age is 0.75, and an endSizeMultiplier of 3 gives 2.5 times the start size.
        float age = 1.0f - life_[k] / p.startLifetime;
        if (colorOverLifetime) {
          Color m = Color::Lerp(Color::White(), endColor, age);
          p.color = {p.startColor.r * m.r, p.startColor.g * m.g, p.startColor.b * m.b, p.startColor.a * m.a};
        }
        p.size = p.startSize * Mathf::LerpUnclamped(1.0f, endSizeMultiplier, age);
      }
      sizesAreStart_ = false;
    } else if (!sizesAreStart_) {
      // Runs once after the size effect is switched off, to undo the last scaled sizes.
      for (Particle& p : particles_) p.size = p.startSize;
      sizesAreStart_ = true;
    }
  }
  if (!playing_) return;

  // Emission over the emission-time interval [a, b) this step covers.
  float a = time_ - startDelay;
  time_ += dt;
  float b = time_ - startDelay;
  if (b > 0.0f && emissionEnabled) {
    // Leaves out the part of the step inside the start delay: with startDelay 0.5, a step from
    // 0.49 to 0.51 emits for about 0.01 s.
    a = std::max(a, 0.0f);
    if (!looping) b = std::min(b, duration);
    if (a < b) {
      // Carries the fraction of a particle over to later steps. At rate 30 and dt 0.02 each step
      // adds 0.6: the first emits none, the second reaches 1.2, emits one and keeps 0.2.
      emitDebt_ += emissionRate * (b - a);
      int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
      if (duration > 0.0f && !bursts.empty()) {
        // A step may cross into another cycle: with duration 1, the step from 0.95 to 1.05 checks
        // cycles 0 and 1, and a burst at time 0 fires at 1.0.
        long first = static_cast<long>(std::floor(a / duration)), last = static_cast<long>(std::floor(b / duration));
        if (!looping) first = last = 0;
        for (long cycle = first; cycle <= last; ++cycle)
          for (const ParticleBurst& burst : bursts) {
            float at = static_cast<float>(cycle) * duration + burst.time;
            // The interval is half open, so a burst exactly on the border of two steps fires in
            // the later one only.
            if (at >= a && at < b) Emit(burst.count);
          }
      }
    }
  }
  // A one-shot system counts as playing until its last particle is gone; after that Play can start
  // it from time 0 again.
  if (!looping && time_ - startDelay >= duration && particles_.empty()) playing_ = false;
}

Mat4 ParticleSystem::particleToWorld() const {
  if (simulationSpace == ParticleSystemSimulationSpace::World) return Mat4(1.0f);
  return transform()->localToWorldMatrix();
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulationSpace == ParticleSystemSimulationSpace::World) return p.position;
  return transform()->TransformPoint(p.position);
}

bool ParticleSystem::WorldBounds(Bounds& out) const {
  // The count needs no catch-up, so an empty system returns before any moves are applied.
  if (particles_.empty()) return false;
  Mat4 m = particleToWorld();
  Vec3 mn(INFINITY), mx(-INFINITY);
  for (const Particle& p : particles()) {
    Vec3 w = Vec3(m * Vec4(p.position, 1.0f));
    // Half the size is added in world units, after the transform, so the object's scale does not
    // widen this margin.
    mn = glm::min(mn, w - Vec3(p.size * 0.5f));
    mx = glm::max(mx, w + Vec3(p.size * 0.5f));
  }
  out = Bounds::FromMinMax(mn, mx);
  return true;
}

}  // namespace sniper

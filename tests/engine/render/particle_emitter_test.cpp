/*
 * Steps a particle emitter by hand and compares its particle count with rate times time. Each test
 * builds its settings, calls Play where particles are wanted, and drives Update through one helper
 * with a fixed place and direction. Long lifetimes keep deaths out of the tests that only count
 * emission; short ones bring them in on purpose.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleEmitter.h"

namespace engine {
namespace {

// Turns the emitter's forward axis to point up; kForward serves as the up hint because kUp would
// be parallel to the direction.
const Quat kUpward = LookRotation(kUp, kForward);

// A lifetime of 100 s outlasts every run that uses these settings, so the live count equals the
// number emitted.
ParticleEmitter::Settings LongLived(float rate) {
  ParticleEmitter::Settings s;
  s.emissionRate = rate;
  s.startLifetime = 100.0f;
  return s;
}

void Advance(ParticleEmitter& e, float dt, int steps) {
  for (int i = 0; i < steps; ++i) e.Update(dt, Vec3{0.0f}, kUpward);
}

struct EmissionCase {
  float rate;
  float dt;
  int steps;
  int expected;
};

TEST(ParticleEmitterTest, EmitsTheRateTimesTheTimePlayed) {
  const EmissionCase cases[] = {
      {10.0f, 0.125f, 8, 10},
      {5.0f, 0.25f, 3, 3},          // 3.75 owed: the fraction waits for the next step
      {0.5f, 0.5f, 5, 1},
      {5.0f, 1.0f / 60.0f, 60, 5},  // a frame rate's rounding must not lose the last particle
      {0.0f, 0.1f, 10, 0},
      {1000.0f, 0.5f, 1, 256},      // capped at the capacity
  };
  for (const EmissionCase& c : cases) {
    // A fresh emitter for each case, so no owed fraction carries over from the one before.
    ParticleEmitter e(LongLived(c.rate));
    e.Play();
    Advance(e, c.dt, c.steps);
    EXPECT_EQ(e.ParticleCount(), c.expected) << "rate " << c.rate << ", dt " << c.dt << ", steps " << c.steps;
  }
}

TEST(ParticleEmitterTest, ParticlesDieAtTheirLifetime) {
  ParticleEmitter::Settings s;
  s.emissionRate = 10.0f;
  s.startLifetime = 0.5f;
  ParticleEmitter e(s);
  e.Play();
  Advance(e, 0.125f, 16);
  // Two seconds emit 20 particles, but only those of the last four steps, 4 x 0.125 s x 10 = 5,
  // are younger than the lifetime.
  EXPECT_EQ(e.ParticleCount(), 5) << "half a second's worth stays alive";
  for (const auto& p : e.Particles()) EXPECT_LT(p.age, 0.5f);
}

TEST(ParticleEmitterTest, StopLetsParticlesFinishAndPlayResumes) {
  ParticleEmitter::Settings s;
  s.emissionRate = 8.0f;
  s.startLifetime = 1.0f;
  ParticleEmitter e(s);
  EXPECT_FALSE(e.IsPlaying());
  Advance(e, 0.25f, 4);
  EXPECT_EQ(e.ParticleCount(), 0) << "nothing before Play";
  e.Play();
  Advance(e, 0.25f, 2);
  EXPECT_EQ(e.ParticleCount(), 4);
  e.Stop();
  Advance(e, 0.25f, 1);
  EXPECT_EQ(e.ParticleCount(), 4) << "stopping keeps the particles already out";
  EXPECT_TRUE(e.IsAlive());
  // The newest particles were already 0.25 s old or more, so another second takes them all past
  // their lifetime.
  Advance(e, 0.25f, 4);
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_FALSE(e.IsAlive());
  e.Play();
  Advance(e, 0.25f, 1);
  // One step at 8 per second gives 2: the time spent stopped is not made up for.
  EXPECT_EQ(e.ParticleCount(), 2);
}

TEST(ParticleEmitterTest, NewSettingsApplyToNewParticles) {
  ParticleEmitter e(LongLived(4.0f));
  e.Play();
  e.SetStartColor({1, 0, 0, 1});
  e.SetStartSize(1.0f);
  Advance(e, 0.25f, 1);
  e.SetStartColor({0, 0, 1, 1});
  e.SetStartSize(3.5f);
  // Changes colour and size while the first particle is out, with emission at zero, so that any
  // change to it would come from the setters alone.
  e.SetEmissionRate(0.0f);
  Advance(e, 0.25f, 1);
  ASSERT_EQ(e.ParticleCount(), 1) << "a zero rate emits nothing";
  e.SetEmissionRate(4.0f);
  Advance(e, 0.25f, 1);
  ASSERT_EQ(e.ParticleCount(), 2);
  EXPECT_EQ(e.Particles()[0].color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(e.Particles()[0].size, 1.0f);
  EXPECT_EQ(e.Particles()[1].color, (Color{0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(e.Particles()[1].size, 3.5f);
}

TEST(ParticleEmitterTest, ParticlesLeaveWithinTheCone) {
  ParticleEmitter::Settings s = LongLived(100.0f);
  s.spreadAngle = 20.0f;
  ParticleEmitter e(s);
  e.Play();
  Advance(e, 0.5f, 1);
  ASSERT_GT(e.ParticleCount(), 0);
  for (const auto& p : e.Particles()) {
    // The spread is measured from the axis to the side of the cone, not across it; the extra 0.01
    // degrees absorbs rounding.
    EXPECT_LE(AngleBetween(p.velocity, kUp), 20.01f);
  }
}

}  // namespace
}  // namespace engine

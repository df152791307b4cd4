// Particle systems: how many particles they emit and for how long, stopping and resetting,
// a broken description standing in, and the same particles for the same seed.

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ParticleSystem.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

// Steps particle systems through frames and checks their live count, active flag and drawn
// picture. Every test but the missing-file one builds on this description, which gives 60 × 0.25 =
// 15 particles, under the cap of 30, so the cap does not cut a burst short. The timed tests add
// the system to the running scene first and then advance it with frames().
ParticleDescription burst() {
    ParticleDescription d;
    d.maxParticles = 30;
    d.emissionRate = 60;  // one per frame
    d.duration = 0.25f;   // 15 frames of emission
    d.lifespan = 0.5f;
    d.speed = 60;
    d.startSize = 8;
    d.finishSize = 2;
    d.angleVariance = 180;
    return d;
}

class ParticleSystemTest : public enginetest::EngineTest {};

TEST_F(ParticleSystemTest, EmitsForItsDurationThenLetsParticlesDie) {
    Scene* scene = runScene();
    ParticleSystem* system = ParticleSystem::createWithDescription(burst());
    scene->addChild(system);
    frames(10);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->particleCount(), 5u);
    frames(10);  // past 0.25 s: stopped by itself
    EXPECT_FALSE(system->isActive());
    // After 20 frames the oldest particle is about 0.33 s old, short of its 0.5 s, so some must
    // still live although emission has ended.
    const std::size_t alive = system->particleCount();
    EXPECT_GT(alive, 0u);
    // The last particle appears near frame 15 and lives 30 frames, so all are gone by about frame
    // 45; this runs to frame 60.
    frames(40);  // every particle outlived its half second
    EXPECT_EQ(system->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, StopKeepsTheLivingResetStartsAfresh) {
    Scene* scene = runScene();
    ParticleDescription endless = burst();
    endless.duration = ParticleDescription::kForever;
    ParticleSystem* system = ParticleSystem::createWithDescription(endless);
    scene->addChild(system);
    frames(20);
    system->stopSystem();
    // Nothing is due to die by frame 21 of a 30-frame life, so a new particle would push the next
    // count above this one.
    const std::size_t before = system->particleCount();
    frames(1);
    EXPECT_LE(system->particleCount(), before);  // no new ones
    system->resetSystem();
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_TRUE(system->isActive());
    frames(5);
    EXPECT_GT(system->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, SameSeedSamePicture) {
    const auto picture = [&] {
        // Without a fresh director and seed on each call, the second picture would carry on from
        // the state the first left behind.
        Director::reset();
        Random::instance().seed(7);
        Scene* scene = runScene();
        ParticleSystem* system = ParticleSystem::createWithDescription(burst());
        system->setPosition(160, 240);
        scene->addChild(system);
        frames(12);
        Renderer renderer;
        renderer.beginScene();
        scene->visit(renderer, AffineTransform::identity());
        renderer.endScene();
        // The lambda returns the image by value, so it outlives the local renderer.
        return renderer.screen();
    };
    const Image first = picture();
    const Image second = picture();
    EXPECT_EQ(first, second);
    // Two blank pictures would also be equal, so the first is compared with plain black too.
    Image black(first.width(), first.height());
    black.fill({0, 0, 0, 255});
    EXPECT_NE(first, black) << "the particles show";
}

TEST_F(ParticleSystemTest, AMissingDescriptionStandsInWithTheDefaultEmitter) {
    ParticleSystem* system = ParticleSystem::create("no_such_effect.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_GT(system->description().maxParticles, 0);
    EXPECT_NE(system->texture(), nullptr);
    EXPECT_FALSE(traced("log").empty());
}

TEST_F(ParticleSystemTest, SizeAccessorsChangeTheParticlesToCome) {
    ParticleSystem* system = ParticleSystem::createWithDescription(burst());
    system->setStartSize(system->startSize() * 2);
    system->setStartSizeVariance(1);
    system->setEndSize(system->endSize() * 2);
    system->setEndSizeVariance(1);
    // Doubling the 8 and 2 from burst() gives 16 and 4; endSize() reads what the description calls
    // finishSize.
    EXPECT_EQ(system->startSize(), 16);
    EXPECT_EQ(system->endSize(), 4);
    EXPECT_EQ(system->startSizeVariance(), 1);
    EXPECT_EQ(system->endSizeVariance(), 1);
}

}  // namespace

/*
 * Simulates and draws short-lived textured particles from a description. While active, an update
 * emits particles at the described rate; it then ages and moves the living ones and erases those
 * whose life has run out. Drawing makes a quad for each remaining particle of visible size. Random
 * values are drawn at birth, and colour, size and rotation then change at fixed rates per second.
 * Positions are relative to the emitter, so moving the node carries its particles along. Updates
 * are scheduled on entering and end on exiting.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/base/Random.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

// base + variance · a uniform draw in [-1, 1).
float vary(float base, float variance) {
    return base + variance * Random::instance().nextSigned();
}

Color4F varyColor(const Color4F& base, const Color4F& variance) {
    const auto channel = [](float b, float v) { return std::clamp(vary(b, v), 0.0f, 1.0f); };
    return {channel(base.r, variance.r), channel(base.g, variance.g), channel(base.b, variance.b),
            channel(base.a, variance.a)};
}

uint8_t toByte(float channel) {
    // Stepping can carry a channel past its end value, and without the clamp the cast would wrap:
    // 1.01 gives 258, which is 2 as a byte. A channel of 0.5 becomes 128.
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

// Our textures are premultiplied: a source factor of SRC_ALPHA would apply alpha twice.
BlendFunc forPremultiplied(BlendFunc blend) {
    if (blend.source == BlendFactor::SrcAlpha) blend.source = BlendFactor::One;
    return blend;
}
}  // namespace

ParticleSystem* ParticleSystem::create(std::string_view fileName) {
    // A description that cannot be read has logged why; the default emitter stands in.
    const std::optional<ParticleDescription> read = ParticleDescription::load(fileName);
    auto* system = new ParticleSystem();
    if (!system->init(read.value_or(ParticleDescription{}), fileName)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithDescription(const ParticleDescription& description) {
    return makeAutoreleased<ParticleSystem>(description, std::string_view{});
}

bool ParticleSystem::init(const ParticleDescription& description, std::string_view name) {
    if (!Node::init()) return false;
    description_ = description;
    // Without a rate, one is derived that fills the system within a lifespan: 100 particles living
    // 2 seconds need 50 per second. If the lifespan is not positive either, the rate stays as it
    // is and update() emits nothing.
    if (description_.emissionRate <= 0 && description_.lifespan > 0) {
        description_.emissionRate =
            static_cast<float>(description_.maxParticles) / description_.lifespan;
    }
    description_.blend = forPremultiplied(description_.blend);
    // A description's source position is where the emitter starts; the game then places it.
    setPosition(description_.sourcePosition);
    // update() emits only below maxParticles, so the vector does not have to grow later.
    particles_.reserve(static_cast<std::size_t>(description_.maxParticles));
    loadTexture(name);
    return true;
}

void ParticleSystem::loadTexture(std::string_view name) {
    TextureCache& cache = TextureCache::instance();
    if (!description_.textureImageData.empty()) {
        // The prefix keeps embedded images apart from textures cached under plain file names.
        const std::string key = "particle:" + std::string(name);
        // Looked up before decoding, so a second emitter of the same name reuses the texture.
        if (Texture* cached = cache.textureForKey(key)) {
            texture_ = cached;
            return;
        }
        DecodedImage decoded = decodePng(description_.textureImageData);
        // An embedded image that cannot be decoded falls through to the named file below.
        if (decoded) {
            texture_ = cache.addImage(*decoded.image, key);
            return;
        }
    }
    // The named file, or its stand-in when it is missing (the cache logs that once).
    texture_ =
        cache.addImage(description_.textureFileName.empty() ? std::string_view("particle.png")
                                                            : description_.textureFileName);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Follows Node::onEnter(), which sets running_; scheduled earlier, the update would be paused.
    scheduleUpdate(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Starts over with no particles. The living ones vanish at once, unlike with stopSystem().
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    // Ends emission only: update() goes on moving the remaining particles until their lives run
    // out.
    active_ = false;
    elapsed_ = description_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::emit() {
    const ParticleDescription& d = description_;
    Particle p;
    // A variance larger than the lifespan can draw a negative life. Held at 0, such a particle is
    // erased by the same update() that emitted it.
    p.life = std::max(0.0f, vary(d.lifespan, d.lifespanVariance));
    p.position = {vary(0, d.sourcePositionVariance.x), vary(0, d.sourcePositionVariance.y)};
    p.start = p.position;
    p.color = varyColor(d.startColor, d.startColorVariance);
    const Color4F end = varyColor(d.finishColor, d.finishColorVariance);
    // A tiny floor keeps the divisions below finite when life is 0.
    const float life = std::max(p.life, 1e-6f);
    // Rates are per second: red going from 1 to 0 over 2 seconds steps by -0.5.
    p.colorStep = {(end.r - p.color.r) / life, (end.g - p.color.g) / life,
                   (end.b - p.color.b) / life, (end.a - p.color.a) / life};
    p.size = std::max(0.0f, vary(d.startSize, d.startSizeVariance));
    const float endSize =
        d.finishSize < 0 ? p.size : std::max(0.0f, vary(d.finishSize, d.finishSizeVariance));
    p.sizeStep = (endSize - p.size) / life;
    p.rotation = vary(d.rotationStart, d.rotationStartVariance);
    p.rotationStep = (vary(d.rotationEnd, d.rotationEndVariance) - p.rotation) / life;
    // An angle of 0 points right and 90 points up in the node's space.
    const float direction = vary(d.angle, d.angleVariance) * kRadiansPerDegree;
    if (d.emitterType == EmitterType::Gravity) {
        const float speed = vary(d.speed, d.speedVariance);
        p.velocity = Point{std::cos(direction), std::sin(direction)} * speed;
        p.radialAcceleration = vary(d.radialAcceleration, d.radialAccelerationVariance);
        p.tangentialAcceleration = vary(d.tangentialAcceleration, d.tangentialAccelerationVariance);
    } else {
        // The radius runs from maxRadius at birth to minRadius at the end of life: 100 to 20 over
        // 4 seconds is -20 per second.
        p.radius = vary(d.maxRadius, d.maxRadiusVariance);
        p.radiusStep = (vary(d.minRadius, d.minRadiusVariance) - p.radius) / life;
        p.angle = direction;
        p.angleStep = vary(d.rotatePerSecond, d.rotatePerSecondVariance) * kRadiansPerDegree;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (description_.emitterType == EmitterType::Gravity) {
        // Radial means away from the particle's own birth point, not from the emitter's origin.
        // Tangential is that direction turned a quarter counterclockwise, (1, 0) to (0, 1).
        const Point offset = p.position - p.start;
        const float distance = offset.length();
        // At its birth point a particle has no outward direction, so gravity alone acts on it
        // there, and the division by zero is avoided.
        const Point radial = distance > 0 ? offset * (1 / distance) : Point{};
        const Point tangential{-radial.y, radial.x};
        const Point acceleration = radial * p.radialAcceleration +
                                   tangential * p.tangentialAcceleration + description_.gravity;
        // Velocity changes first and the position uses the new value: from rest, a gravity of -10
        // over 0.1 seconds gives a velocity of -1 and a move of -0.1.
        p.velocity = p.velocity + acceleration * dt;
        p.position = p.position + p.velocity * dt;
    } else {
        p.angle += p.angleStep * dt;
        p.radius += p.radiusStep * dt;
        // Worked out afresh from angle and radius on each step. The minus signs put angle 0 to the
        // left of the start point.
        p.position = p.start + Point{-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    p.color = {p.color.r + p.colorStep.r * dt, p.color.g + p.colorStep.g * dt,
               p.color.b + p.colorStep.b * dt, p.color.a + p.colorStep.a * dt};
    p.size = std::max(0.0f, p.size + p.sizeStep * dt);
    p.rotation += p.rotationStep * dt;
}

void ParticleSystem::update(float dt) {
    const auto capacity = static_cast<std::size_t>(description_.maxParticles);
    if (active_ && description_.emissionRate > 0) {
        const float interval = 1 / description_.emissionRate;
        // The counter stands still while the system is full, so a freed place does not release a
        // burst of saved-up particles.
        if (particles_.size() < capacity) emitCounter_ += dt;
        // At 10 per second the interval is 0.1; a step of 0.25 emits two and carries 0.05 over to
        // the next update.
        while (particles_.size() < capacity && emitCounter_ > interval) {
            emit();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // A negative duration emits without end. The test follows emission, so the update that
        // reaches the end still emits its share.
        if (description_.duration >= 0 && description_.duration < elapsed_) stopSystem();
    }
    for (Particle& p : particles_) {
        // Particles emitted just above are aged and moved by the full step as well.
        p.life -= dt;
        if (p.life > 0) advance(p, dt);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.life <= 0; });
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || particles_.empty()) return;
    TexturedQuad quad;
    quad.texture = texture_.get();
    quad.textureRect = {0, 0, static_cast<float>(texture_->width()),
                        static_cast<float>(texture_->height())};
    quad.blend = description_.blend;
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        // The quad is a square of the particle's size, whatever the shape of the texture.
        quad.area = {0, 0, p.size, p.size};
        quad.color = {toByte(p.color.r), toByte(p.color.g), toByte(p.color.b)};
        quad.opacity = toByte(p.color.a);
        // Centred on the origin before rotating, so that the particle spins about its middle, then
        // moved to its place in the emitter and on to the world.
        const AffineTransform place =
            AffineTransform::translation(-p.size / 2, -p.size / 2)
                .then(AffineTransform::rotationClockwise(p.rotation))
                .then(AffineTransform::translation(p.position.x, p.position.y))
                .then(nodeToWorld);
        renderer.drawQuad(quad, place);
    }
}

}  // namespace engine

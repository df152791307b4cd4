#include "kit/ORPParticle.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/render/ParticleDescription.h"

ORPParticle* ORPParticle::particleAdd(engine::Node* parent, std::string_view file, float x,
                                      float y) {
    // A description that cannot be read has logged why; the default emitter stands in.
    const std::optional<engine::ParticleDescription> read = engine::ParticleDescription::load(file);
    auto* particle = new ORPParticle();
    if (!particle->init(read.value_or(engine::ParticleDescription{}), file)) {
        delete particle;
        return nullptr;
    }
    particle->autorelease();
    particle->setPosition(x, y);
    if (parent) parent->addChild(particle);
    return particle;
}

void ORPParticle::applyPosition(float x, float y) {
    setPosition(x, y);
}
void ORPParticle::applyPositionX(float x) {
    setPositionX(x);
}
void ORPParticle::applyPositionY(float y) {
    setPositionY(y);
}
engine::Point ORPParticle::fetchPosition() const {
    return position();
}
float ORPParticle::fetchPositionX() const {
    return position().x;
}
float ORPParticle::fetchPositionY() const {
    return position().y;
}
void ORPParticle::applyRotation(float angle) {
    setRotation(angle);
}
float ORPParticle::fetchRotation() const {
    return rotation();
}
void ORPParticle::applyScale(float s) {
    setScale(s);
}
void ORPParticle::applyScaleX(float s) {
    setScaleX(s);
}
void ORPParticle::applyScaleY(float s) {
    setScaleY(s);
}
float ORPParticle::fetchScale() const {
    return scale();
}
float ORPParticle::fetchScaleX() const {
    return scaleX();
}
float ORPParticle::fetchScaleY() const {
    return scaleY();
}
void ORPParticle::applyHidden(bool hidden) {
    setVisible(!hidden);
}
bool ORPParticle::fetchHidden() const {
    return !isVisible();
}

void ORPParticle::particleChange(std::string_view) {
    engine::log("ORPParticle: particle change not implemented.");
}

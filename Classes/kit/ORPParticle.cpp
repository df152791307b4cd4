/*
 * Loads a particle description and makes an autoreleased emitter from it, placed and attached if
 * there is a parent. An unreadable description does not fail the call; only a failed init gives
 * null.
 */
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
    // Attached last, so the emitter is already at (x, y) when it joins the parent.
    if (parent) parent->addChild(particle);
    return particle;
}

void ORPParticle::particleChange(std::string_view) {
    engine::log("ORPParticle: particle change not implemented.");
}

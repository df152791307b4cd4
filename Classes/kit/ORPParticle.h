#pragma once
// ORPParticle is the game's particle system node: an engine particle system loaded from a
// particle description file, with the kit's factory and apply/fetch vocabulary
// (ORPNodeVocabulary). It starts emitting as soon as it is in the running scene. It adds no
// data.

#include <string_view>

#include "engine/scene/ParticleSystem.h"
#include "kit/ORPNodeVocabulary.h"

class ORPParticle : public ORPNodeVocabulary<engine::ParticleSystem> {
public:
    // From a description file, at (x, y), added to parent; autoreleased, owned by parent.
    static ORPParticle* particleAdd(engine::Node* parent, std::string_view file, float x, float y);

    void particleChange(std::string_view file);  // not supported: logs so and changes nothing

    ORPParticle() = default;  // for the factory; use it
};

static_assert(sizeof(ORPParticle) == sizeof(engine::ParticleSystem), "a wrapper adds no data");

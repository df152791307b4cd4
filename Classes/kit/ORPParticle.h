#pragma once
// ORPParticle is the game's particle system node: an engine particle system loaded from a
// particle description file, with the kit's factory and apply/fetch vocabulary. It starts
// emitting as soon as it is in the running scene. It adds no data.

#include <string_view>

#include "engine/scene/ParticleSystem.h"

class ORPParticle : public engine::ParticleSystem {
public:
    // From a description file, at (x, y), added to parent; autoreleased, owned by parent.
    static ORPParticle* particleAdd(engine::Node* parent, std::string_view file, float x, float y);

    void applyPosition(float x, float y);
    void applyPositionX(float x);
    void applyPositionY(float y);
    engine::Point fetchPosition() const;
    float fetchPositionX() const;
    float fetchPositionY() const;
    void applyRotation(float angle);  // degrees, clockwise
    float fetchRotation() const;
    void applyScale(float s);
    void applyScaleX(float s);
    void applyScaleY(float s);
    float fetchScale() const;  // the x factor
    float fetchScaleX() const;
    float fetchScaleY() const;
    void applyHidden(bool hidden);
    bool fetchHidden() const;
    void particleChange(std::string_view file);  // not supported: logs so and changes nothing

    ORPParticle() = default;  // for the factory; use it
};

#pragma once
// A particle system emits small textured quads that fly, grow, spin and change colour as
// a particle description says (engine/render/ParticleDescription.h). Particles live in the
// system's own space, so they move with it. It runs while it is in the running scene:
// active, it emits; stopped, it lets the living particles finish. A description with a
// duration stops by itself after it. Random draws come from the engine's seeded source, so
// a scripted run is the same every time.

#include <string_view>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/ParticleDescription.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    // From a description file. A missing or broken file is logged once and gives the
    // default emitter with the stand-in texture, so the scene still shows where it is.
    static ParticleSystem* create(std::string_view fileName);
    static ParticleSystem* createWithDescription(const ParticleDescription& description);
    using Node::init;
    bool init(const ParticleDescription& description, std::string_view name);

    void resetSystem();  // start emitting from scratch; living particles vanish
    void stopSystem();   // stop emitting; living particles finish their lives
    bool isActive() const { return active_; }
    std::size_t particleCount() const { return particles_.size(); }

    float startSize() const { return description_.startSize; }
    void setStartSize(float size) { description_.startSize = size; }
    float startSizeVariance() const { return description_.startSizeVariance; }
    void setStartSizeVariance(float size) { description_.startSizeVariance = size; }
    float endSize() const { return description_.finishSize; }
    void setEndSize(float size) { description_.finishSize = size; }
    float endSizeVariance() const { return description_.finishSizeVariance; }
    void setEndSizeVariance(float size) { description_.finishSizeVariance = size; }
    const ParticleDescription& description() const { return description_; }
    Texture* texture() const { return texture_.get(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    ParticleSystem() = default;  // for create(); use create()

private:
    struct Particle {
        Point position, start, velocity;
        Color4F color, colorStep;
        float size = 0, sizeStep = 0;
        float rotation = 0, rotationStep = 0;
        float life = 0;
        float radialAcceleration = 0, tangentialAcceleration = 0;
        float angle = 0, angleStep = 0, radius = 0, radiusStep = 0;  // radius emitters
    };
    void emit();
    void advance(Particle& particle, float dt) const;
    void loadTexture(std::string_view name);

    ParticleDescription description_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    bool active_ = true;
    float elapsed_ = 0;
    float emitCounter_ = 0;
};

}  // namespace engine

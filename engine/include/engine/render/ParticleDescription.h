#pragma once
// ParticleDescription is what a particle description file (".plist", the particle designer
// format) says about one emitter: how many particles, for how long, how they move, grow,
// turn and change colour, how they blend, and which texture they show. Plain data, read
// once; a particle system node turns it into particles. Missing keys take the defaults
// below and absurd values are clamped, so any description that reads gives a drawable
// emitter. Angles are in degrees, times in seconds, lengths in points.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Blend.h"
#include "engine/render/PropertyList.h"

namespace engine {

enum class EmitterType {
    Gravity = 0,  // particles fly from the source and fall with gravity
    Radius = 1,   // particles circle the source between two radii
};

struct ParticleDescription {
    static constexpr int kMaxParticles = 10000;
    static constexpr float kForever = -1;  // the duration of an emitter that never stops

    int maxParticles = 100;
    float duration = kForever;
    float emissionRate = 0;  // particles per second; maxParticles / lifespan unless written
    EmitterType emitterType = EmitterType::Gravity;

    float angle = 90, angleVariance = 0;  // direction of emission, counter-clockwise from +x
    float lifespan = 1, lifespanVariance = 0;
    float startSize = 32, startSizeVariance = 0;
    float finishSize = 32, finishSizeVariance = 0;  // a negative size keeps the start size
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVariance;
    Color4F finishColor{1, 1, 1, 0}, finishColorVariance;
    Point sourcePosition, sourcePositionVariance;

    // Gravity emitters.
    Point gravity;
    float speed = 100, speedVariance = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

    // Radius emitters.
    float maxRadius = 100, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    // Files write the factors as OpenGL numbers; a number that names no factor keeps the
    // default of that side.
    BlendFunc blend = kBlendPremultiplied;

    std::string textureFileName;
    // The embedded texture's file bytes (a PNG, say), inflated; empty when none or broken.
    std::vector<uint8_t> textureImageData;

    // Reads a description from a property list's top dictionary; fileName names it in the
    // log line. Nothing when the value is not a dictionary. A broken embedded texture logs
    // one line and leaves textureImageData empty: the emitter still works with
    // textureFileName.
    [[nodiscard]] static std::optional<ParticleDescription> fromPropertyList(
        const PlistValue& plist, std::string_view fileName);
    // Finds the asset by name, reads it and describes it.
    [[nodiscard]] static std::optional<ParticleDescription> load(std::string_view assetName);
};

}  // namespace engine

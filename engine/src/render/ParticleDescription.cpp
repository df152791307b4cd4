/*
 * Builds a ParticleDescription from a property list dictionary. Numbers pass through NumberReader,
 * which bounds them and falls back on the values a fresh description already has, so a sparse file
 * still gives a complete result. The looks are read before the emitter because the default
 * emission rate is derived from the lifespan and the particle count. An embedded texture is
 * decoded from base64 where it is text, then inflated; if that fails the reason is logged and the
 * description is still returned. No description comes back when the list cannot be loaded or its
 * top value is not a dictionary.
 */
#include "engine/render/ParticleDescription.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Base64.h"
#include "engine/render/Inflate.h"

namespace engine {
namespace {

// Bounds that keep every derived quantity finite and every frame affordable for the
// software rasterizer, while leaving room for any effect a designer would make.
constexpr float kMaxMagnitude = 100000;  // positions, speeds, accelerations, angles
constexpr float kMaxSize = 1024;         // particle sizes in points
constexpr float kMaxLifespan = 3600;
constexpr float kMaxDuration = 86400;
constexpr float kShortestFrame =
    1.0f / 60;  // the emission rate of a zero lifespan fills in a frame

// Reads numbers out of the description's dictionary: missing, non-numeric or non-finite
// values give the default, the rest is clamped into range.
class NumberReader {
public:
    explicit NumberReader(const PlistValue& dict) : dict_(dict) {}

    float get(std::string_view key, float fallback, float low = -kMaxMagnitude,
              float high = kMaxMagnitude) const {
        const PlistValue* value = dict_.find(key);
        // The fallback is returned as it is, without being clamped to low and high.
        if (!value) return fallback;
        const std::optional<double> number = value->number();
        // NaN has to be stopped here: it compares false with both bounds, so clamp would let it
        // through.
        if (!number || !std::isfinite(*number)) return fallback;
        // Clamped as a double and narrowed afterwards, so 1e300 becomes the upper bound instead of
        // overflowing the float.
        return static_cast<float>(std::clamp(*number, double{low}, double{high}));
    }
    bool has(std::string_view key) const { return dict_.find(key) != nullptr; }

    // The prefix "startColor" reads startColorRed, startColorGreen, startColorBlue and
    // startColorAlpha. A missing channel takes its own fallback without affecting the other three.
    Color4F color(std::string_view prefix, Color4F fallback) const {
        const std::string name(prefix);
        return {get(name + "Red", fallback.r, 0, 1), get(name + "Green", fallback.g, 0, 1),
                get(name + "Blue", fallback.b, 0, 1), get(name + "Alpha", fallback.a, 0, 1)};
    }
    // The suffixes are lower case: "gravity" reads gravityx and gravityy.
    Point point(std::string_view prefix, Point fallback) const {
        const std::string name(prefix);
        return {get(name + "x", fallback.x), get(name + "y", fallback.y)};
    }

private:
    // A reference, so the dictionary must outlive the reader.
    const PlistValue& dict_;
};

// Matches against a list instead of casting, so a number outside the list cannot become a
// BlendFactor. The comparison is exact, with no rounding to the nearest factor.
BlendFactor blendFactor(float number, BlendFactor fallback) {
    constexpr BlendFactor kKnown[] = {
        BlendFactor::Zero,     BlendFactor::One,
        BlendFactor::SrcColor, BlendFactor::OneMinusSrcColor,
        BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha,
        BlendFactor::DstAlpha, BlendFactor::OneMinusDstAlpha,
        BlendFactor::DstColor, BlendFactor::OneMinusDstColor,
    };
    for (BlendFactor factor : kKnown) {
        if (number == static_cast<float>(factor)) return factor;
    }
    return fallback;
}

// Each field is passed as its own fallback, so a key that is absent leaves it unchanged. The
// radius fields are read whichever emitter type the file names.
void readMotion(const NumberReader& in, ParticleDescription& d) {
    d.angle = in.get("angle", d.angle);
    d.angleVariance = in.get("angleVariance", d.angleVariance);
    d.gravity = in.point("gravity", d.gravity);
    d.speed = in.get("speed", d.speed);
    d.speedVariance = in.get("speedVariance", d.speedVariance);
    d.radialAcceleration = in.get("radialAcceleration", d.radialAcceleration);
    // This key and tangentialAccelVariance shorten the word where the fields spell it out. A
    // misspelt key raises no error, it just gives the default.
    d.radialAccelerationVariance = in.get("radialAccelVariance", d.radialAccelerationVariance);
    d.tangentialAcceleration = in.get("tangentialAcceleration", d.tangentialAcceleration);
    d.tangentialAccelerationVariance =
        in.get("tangentialAccelVariance", d.tangentialAccelerationVariance);
    d.maxRadius = in.get("maxRadius", d.maxRadius);
    d.maxRadiusVariance = in.get("maxRadiusVariance", d.maxRadiusVariance);
    d.minRadius = in.get("minRadius", d.minRadius);
    d.minRadiusVariance = in.get("minRadiusVariance", d.minRadiusVariance);
    d.rotatePerSecond = in.get("rotatePerSecond", d.rotatePerSecond);
    d.rotatePerSecondVariance = in.get("rotatePerSecondVariance", d.rotatePerSecondVariance);
    d.sourcePosition = in.point("sourcePosition", d.sourcePosition);
    d.sourcePositionVariance = in.point("sourcePositionVariance", d.sourcePositionVariance);
}

void readLooks(const NumberReader& in, ParticleDescription& d) {
    d.lifespan = in.get("particleLifespan", d.lifespan, 0, kMaxLifespan);
    // Variances may be negative here, while the lifespan itself starts at 0; the same holds for
    // the start size.
    d.lifespanVariance =
        in.get("particleLifespanVariance", d.lifespanVariance, -kMaxLifespan, kMaxLifespan);
    d.startSize = in.get("startParticleSize", d.startSize, 0, kMaxSize);
    d.startSizeVariance =
        in.get("startParticleSizeVariance", d.startSizeVariance, -kMaxSize, kMaxSize);
    // Negative finish sizes mean "as at the start" in these files; -1 is how they say it.
    d.finishSize = in.get("finishParticleSize", d.finishSize, -1, kMaxSize);
    d.finishSizeVariance =
        in.get("finishParticleSizeVariance", d.finishSizeVariance, -kMaxSize, kMaxSize);
    d.rotationStart = in.get("rotationStart", d.rotationStart);
    d.rotationStartVariance = in.get("rotationStartVariance", d.rotationStartVariance);
    d.rotationEnd = in.get("rotationEnd", d.rotationEnd);
    d.rotationEndVariance = in.get("rotationEndVariance", d.rotationEndVariance);
    d.startColor = in.color("startColor", d.startColor);
    d.startColorVariance = in.color("startColorVariance", d.startColorVariance);
    d.finishColor = in.color("finishColor", d.finishColor);
    d.finishColorVariance = in.color("finishColorVariance", d.finishColorVariance);
    // An absent key reads as -1, which goes through the same lookup as a number from the file.
    d.blend.source = blendFactor(in.get("blendFuncSource", -1), d.blend.source);
    d.blend.destination = blendFactor(in.get("blendFuncDestination", -1), d.blend.destination);
}

void readEmitter(const NumberReader& in, ParticleDescription& d) {
    // The range is applied before rounding, so the result fits an int: 99.6 gives 100, and a
    // negative count gives 0.
    d.maxParticles = static_cast<int>(
        std::lround(in.get("maxParticles", static_cast<float>(d.maxParticles), 0,
                           static_cast<float>(ParticleDescription::kMaxParticles))));
    const float duration = in.get("duration", d.duration, -kMaxDuration, kMaxDuration);
    // Every negative duration, -0.5 as much as -1, becomes the one value kForever; 0 stays 0.
    d.duration = duration < 0 ? ParticleDescription::kForever : duration;
    // Exactly 1 selects Radius; a missing key or any other number selects Gravity.
    d.emitterType = in.get("emitterType", 0) == 1 ? EmitterType::Radius : EmitterType::Gravity;
    // Enough particles per second to keep maxParticles alive, unless the file says otherwise.
    const float ceiling = static_cast<float>(d.maxParticles) / kShortestFrame;
    // 100 particles living 2 seconds need 50 a second. With a lifespan of 0 the divisor is 1/60,
    // giving about 6000, which is also the ceiling for a rate the file states itself.
    const float derived = static_cast<float>(d.maxParticles) / std::max(d.lifespan, kShortestFrame);
    d.emissionRate = in.get("emissionRate", derived, 0, ceiling);
}

// The embedded texture: base64 text of a gzip or zlib stream of the image file.
std::optional<std::string> readTexture(const PlistValue& dict, ParticleDescription& d) {
    const PlistValue* value = dict.find("textureImageData");
    // The returned string is a complaint, so nullopt covers both success and having no embedded
    // texture.
    if (!value) return std::nullopt;
    const std::string* text = value->string();
    const PlistValue::Data* raw = value->data();
    if (!text && !raw) return "textureImageData is neither text nor data";
    std::vector<uint8_t> compressed;
    if (text) {
        // Text of nothing but white space counts as no texture, not as a decoding failure.
        if (text->find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
        Base64Result decoded = decodeBase64(*text);
        if (!decoded.bytes) return "textureImageData: " + decoded.error;
        compressed = std::move(*decoded.bytes);
    } else {
        compressed = *raw;
    }
    InflateResult inflated = inflateBytes(compressed);
    if (!inflated.bytes) return "textureImageData: " + inflated.error;
    // Assigned once both steps have succeeded, so a failure leaves the field at its default.
    d.textureImageData = std::move(*inflated.bytes);
    return std::nullopt;
}

}  // namespace

std::optional<ParticleDescription> ParticleDescription::fromPropertyList(
    const PlistValue& plist, std::string_view fileName) {
    if (!plist.isDict()) {
        // A string_view need not end in a NUL, hence the explicit length.
        log("RENDER: cannot read \"%.*s\": the top value is not a dictionary",
            static_cast<int>(fileName.size()), fileName.data());
        return std::nullopt;
    }
    ParticleDescription d;
    const NumberReader in(plist);
    readLooks(in, d);
    readMotion(in, d);
    readEmitter(in, d);
    // A name that is not a string is passed over, leaving the default.
    if (const PlistValue* name = plist.find("textureFileName"); name && name->string()) {
        d.textureFileName = *name->string();
    }
    if (const std::optional<std::string> why = readTexture(plist, d)) {
        log("RENDER: cannot read \"%.*s\": %s; using textureFileName instead",
            static_cast<int>(fileName.size()), fileName.data(), why->c_str());
    }
    return d;
}

std::optional<ParticleDescription> ParticleDescription::load(std::string_view assetName) {
    const std::optional<PlistValue> plist = PropertyList::load(assetName);
    if (!plist) return std::nullopt;
    return fromPropertyList(*plist, assetName);
}

}  // namespace engine

// Particle descriptions: the pack's own files read as written, missing keys take defaults,
// absurd values are clamped, and embedded textures are decoded, with broken ones logged
// once and dropped. Inflate is pinned down here too, since embedded textures are its use.

#include <zlib.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/render/Base64.h"
#include "engine/render/Inflate.h"
#include "engine/render/ParticleDescription.h"
#include "support/TraceLines.h"

namespace engine {
namespace {

// Reads particle descriptions from pack files and from property lists built in memory, then
// compares the resulting fields and the log lines. deflateWith and base64 do the reader's work in
// reverse, so a texture packed here must come back byte for byte. The fixture captures the trace,
// which lets a test demand silence for good input and a single line for a broken texture. The
// inflate tests skip descriptions and call inflateBytes directly.
constexpr int kGzip = 16 + MAX_WBITS;
// zlib picks the wrapper from the window bits: 16 added means gzip, the plain value a zlib header,
// and a negative value bare deflate data with neither header nor checksum.
constexpr int kZlib = MAX_WBITS;
constexpr int kRawDeflate = -MAX_WBITS;

std::vector<uint8_t> deflateWith(const std::vector<uint8_t>& input, int windowBits) {
    // Zeroing the stream leaves the allocator pointers null, which makes zlib use its own.
    z_stream stream{};
    EXPECT_EQ(
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY),
        Z_OK);
    // The bound is asked for after deflateInit2 so that it accounts for the chosen wrapper. With
    // that much room a single deflate call with Z_FINISH can complete the stream.
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(input.size())) + 32);
    // The cast is needed because next_in is not a pointer to const by default; deflate only reads
    // through it.
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer from its upper bound to the bytes really written, since leftover zeros would
    // count as trailing input.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form a 24-bit group, which is then read as four 6-bit indexes from the top
        // down. Missing bytes stay zero.
        uint32_t group = uint32_t{bytes[i]} << 16;
        if (i + 1 < bytes.size()) group |= uint32_t{bytes[i + 1]} << 8;
        if (i + 2 < bytes.size()) group |= bytes[i + 2];
        for (std::size_t k = 0; k < 4; ++k) {
            // A group holding n bytes gives n + 1 letters and pads the rest. For the two bytes of
            // "ok", k = 0 to 2 give "b2s" and k = 3 gives "=".
            out += i + k <= bytes.size() ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
        }
    }
    return out;
}

// A stand-in for an image file: what it is does not matter, only that it comes back whole.
std::vector<uint8_t> pictureBytes() {
    std::vector<uint8_t> bytes;
    // A formula gives the same bytes on each call, so tests can compare against a fresh copy; the
    // cast keeps the low eight bits.
    for (int i = 0; i < 5000; ++i)
        bytes.push_back(static_cast<uint8_t>((i * 7) ^ (i >> 3)));
    return bytes;
}

PlistValue dictOf(std::vector<PlistEntry> entries) {
    return PlistValue(std::move(entries));
}

class ParticleDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the errors these tests provoke off the console. The assertions are unaffected, as
        // they read the captured trace.
        setLogToStderr(false);
        Trace::instance().startCapture();
    }
    void TearDown() override {
        Trace::instance().stopCapture();
        setLogToStderr(true);
    }
    std::vector<std::string> logged() { return enginetest::tracedLines("log"); }
};

TEST_F(ParticleDescriptionTest, PackFileGivesTheValuesItHolds) {
    const std::optional<ParticleDescription> d = ParticleDescription::load("Level_Select.plist");
    // ASSERT ends the test here on a failed load, before the empty optional would be dereferenced
    // below.
    ASSERT_TRUE(d);
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(d->maxParticles, 60);
    EXPECT_FLOAT_EQ(d->duration, 0.3f);
    EXPECT_FLOAT_EQ(d->emissionRate, 200);
    EXPECT_EQ(d->emitterType, EmitterType::Gravity);
    EXPECT_FLOAT_EQ(d->angle, 90);
    EXPECT_FLOAT_EQ(d->angleVariance, 180);
    EXPECT_FLOAT_EQ(d->speed, 260);
    EXPECT_FLOAT_EQ(d->speedVariance, 70);
    EXPECT_EQ(d->gravity, Point(0, -120));
    EXPECT_FLOAT_EQ(d->lifespan, 0.9f);
    EXPECT_FLOAT_EQ(d->startSize, 34);
    EXPECT_FLOAT_EQ(d->finishSize, 8);
    EXPECT_FLOAT_EQ(d->rotationEnd, 180);
    EXPECT_EQ(d->sourcePositionVariance, Point(30, 30));
    EXPECT_EQ(d->startColor, (Color4F{1.0f, 0.92f, 0.4f, 1.0f}));
    EXPECT_EQ(d->finishColor, (Color4F{1.0f, 0.6f, 0.8f, 0.0f}));
    // One and One add the particle's colour to what is already on the screen.
    EXPECT_EQ(d->blend, (BlendFunc{BlendFactor::One, BlendFactor::One}));
    EXPECT_EQ(d->textureFileName, "particle_star.png");
    EXPECT_TRUE(d->textureImageData.empty());
}

TEST_F(ParticleDescriptionTest, RadiusEmitterReadsItsOwnKeys) {
    const std::optional<ParticleDescription> d =
        ParticleDescription::load("Cavitiy_Find_Particals.plist");
    ASSERT_TRUE(d);
    // The emitter type must come out as Radius here, whereas absent or unknown types give Gravity.
    EXPECT_EQ(d->emitterType, EmitterType::Radius);
    EXPECT_FLOAT_EQ(d->maxRadius, 70);
    EXPECT_FLOAT_EQ(d->maxRadiusVariance, 10);
    EXPECT_FLOAT_EQ(d->minRadius, 5);
    EXPECT_FLOAT_EQ(d->rotatePerSecond, 240);
    EXPECT_FLOAT_EQ(d->rotatePerSecondVariance, 60);
}

// Every description the game names is in the pack; bursts the game restarts end by
// themselves, the rest run until stopped.
TEST_F(ParticleDescriptionTest, EveryEffectOfTheGameReads) {
    struct Effect {
        const char* file;
        bool bursts;
    };
    const Effect effects[] = {
        {"leaves_particle.plist", false},
        {"Character_Particle_1.plist", false},
        {"Character_Particle_3.plist", false},
        {"Level_Select.plist", true},
        {"Complete_Particle_Middle.plist", true},
        {"Cavitiy_Find_Particals.plist", true},
        {"injury_complete_particle.plist", true},
        {"spray_particle.plist", false},
        {"oxygen_particle.plist", false},
        {"spongeBubbles.plist", false},
        {"temprature_particle.plist", false},
        {"star_particle.plist", true},
        {"bulb_left.plist", false},
        {"bulb_right.plist", false},
        {"bulb_particle_yellowstar.plist", false},
        {"bulb_pink_particle_star.plist", false},
        {"bulb_pink_particle_girl.plist", false},
        {"bulb_pink_heart.plist", false},
        {"PaintView_FinishParticle.plist", true},
    };
    for (const Effect& effect : effects) {
        const std::optional<ParticleDescription> d = ParticleDescription::load(effect.file);
        ASSERT_TRUE(d) << effect.file;
        EXPECT_GT(d->maxParticles, 0) << effect.file;
        EXPECT_GT(d->emissionRate, 0) << effect.file;
        EXPECT_GT(d->lifespan, 0) << effect.file;
        EXPECT_FALSE(d->textureFileName.empty()) << effect.file;
        // A duration above zero marks a burst; effects that run until stopped must come out at
        // zero or below.
        EXPECT_EQ(d->duration > 0, effect.bursts) << effect.file;
    }
    // Checked after the loop, so a complaint about any of the files fails the test.
    EXPECT_TRUE(logged().empty());
}

TEST_F(ParticleDescriptionTest, MissingKeysTakeDefaults) {
    // An empty dictionary is still a valid description, unlike a top value of another kind, which
    // gives nothing.
    const std::optional<ParticleDescription> d =
        ParticleDescription::fromPropertyList(PlistValue(PlistValue::Dict{}), "empty.plist");
    ASSERT_TRUE(d);
    const ParticleDescription defaults;
    EXPECT_EQ(d->maxParticles, defaults.maxParticles);
    EXPECT_EQ(d->duration, ParticleDescription::kForever);
    EXPECT_EQ(d->startColor, defaults.startColor);
    EXPECT_EQ(d->blend, kBlendPremultiplied);
    // Enough emission to keep the particle budget full over one lifespan.
    EXPECT_FLOAT_EQ(d->emissionRate, static_cast<float>(defaults.maxParticles) / defaults.lifespan);
    EXPECT_TRUE(logged().empty());
}

TEST_F(ParticleDescriptionTest, AbsurdValuesAreClamped) {
    // Mixes numbers out of range, unknown codes and values of the wrong kind. Numbers may also
    // arrive as text: "1e30" is parsed first and then clamped to 1024.
    const PlistValue plist = dictOf({
        {"maxParticles", PlistValue(1e12)},
        {"particleLifespan", PlistValue(int64_t{-3})},
        {"duration", PlistValue(-20.0)},
        {"emitterType", PlistValue(int64_t{7})},
        {"startParticleSize", PlistValue(std::string("1e30"))},
        {"finishParticleSize", PlistValue(-50.0)},
        {"speed", PlistValue(std::string("nan"))},
        {"gravityx", PlistValue(-1e300)},
        {"startColorRed", PlistValue(4.0)},
        {"startColorAlpha", PlistValue(-1.0)},
        {"blendFuncSource", PlistValue(int64_t{12345})},
        {"blendFuncDestination", PlistValue(int64_t{0x306})},
        {"emissionRate", PlistValue(1e20)},
        {"textureFileName", PlistValue(int64_t{3})},
    });
    const std::optional<ParticleDescription> d =
        ParticleDescription::fromPropertyList(plist, "a.plist");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->maxParticles, ParticleDescription::kMaxParticles);
    EXPECT_EQ(d->lifespan, 0);
    EXPECT_EQ(d->duration, ParticleDescription::kForever);
    EXPECT_EQ(d->emitterType, EmitterType::Gravity);
    EXPECT_EQ(d->startSize, 1024);
    EXPECT_EQ(d->finishSize, -1);  // "keep the start size"
    // NaN compares false with both ends of a range, so clamping cannot mend it and the default is
    // used instead.
    EXPECT_EQ(d->speed, ParticleDescription().speed);
    // The input is far beyond what a float can hold, yet the result must be the finite limit.
    EXPECT_EQ(d->gravity.x, -100000);
    EXPECT_EQ(d->startColor.r, 1);
    EXPECT_EQ(d->startColor.a, 0);
    // An unknown code falls back to One, while 0x306, OpenGL's number for the destination colour,
    // is kept. One bad factor does not spoil the other.
    EXPECT_EQ(d->blend.source, BlendFactor::One);
    EXPECT_EQ(d->blend.destination, BlendFactor::DstColor);
    EXPECT_LE(d->emissionRate, ParticleDescription::kMaxParticles * 60.0f);
    // A number is not turned into text, so the name stays empty.
    EXPECT_EQ(d->textureFileName, "");
}

TEST_F(ParticleDescriptionTest, EmbeddedTextureInflatesFromEveryWrapper) {
    const std::vector<uint8_t> picture = pictureBytes();
    // The reader is not told which wrapper it gets and has to work that out from the bytes,
    // although raw deflate carries no header to recognise.
    for (int windowBits : {kGzip, kZlib, kRawDeflate}) {
        const std::string text = base64(deflateWith(picture, windowBits));
        // Files wrap the payload over lines; the reader must not mind.
        const std::string wrapped = text.substr(0, 40) + "\n\t" + text.substr(40);
        const std::optional<ParticleDescription> d = ParticleDescription::fromPropertyList(
            dictOf({{"textureImageData", PlistValue(wrapped)}}), "t.plist");
        ASSERT_TRUE(d);
        EXPECT_EQ(d->textureImageData, picture) << windowBits;
    }
    EXPECT_TRUE(logged().empty());
}

TEST_F(ParticleDescriptionTest, BrokenEmbeddedTextureLogsOnceAndIsDropped) {
    const std::vector<uint8_t> gzip = deflateWith(pictureBytes(), kGzip);
    // Half the file keeps a valid gzip header but never reaches the end of the stream.
    const std::vector<uint8_t> truncated(gzip.begin(), gzip.begin() + gzip.size() / 2);
    std::vector<uint8_t> corrupt = gzip;
    // XOR with a nonzero value is sure to change the byte. The damage shows up either while
    // decoding or in gzip's checksum at the end.
    corrupt[corrupt.size() / 2] ^= 0x55;
    struct Case {
        const char* name;
        PlistValue value;
        const char* why;
    };
    // The last field is text the log line must contain. For "not compressed" it only repeats the
    // fixed prefix, so no particular reason is demanded there.
    const Case cases[] = {
        {"broken base64", PlistValue(std::string("H4sI*AAA")), "invalid base64"},
        {"truncated gzip", PlistValue(base64(truncated)), "truncated"},
        {"corrupt gzip", PlistValue(base64(corrupt)), "corrupt"},
        {"not compressed", PlistValue(base64({1, 2, 3, 4, 5, 6})), "textureImageData"},
        {"wrong kind", PlistValue(2.0), "neither text nor data"},
    };
    for (const Case& c : cases) {
        // Capture starts over for each case; with earlier lines still present, the count of one
        // would fail from the second case on.
        Trace::instance().startCapture();
        const std::optional<ParticleDescription> d = ParticleDescription::fromPropertyList(
            dictOf({{"textureFileName", PlistValue(std::string("particle_dot.png"))},
                    {"textureImageData", c.value}}),
            "broken.plist");
        ASSERT_TRUE(d) << c.name;
        EXPECT_TRUE(d->textureImageData.empty()) << c.name;
        // Only the embedded picture is dropped: the description survives, and its file name still
        // points to a texture.
        EXPECT_EQ(d->textureFileName, "particle_dot.png") << c.name;
        const std::vector<std::string> lines = logged();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(lines[0].rfind("RENDER: cannot read \"broken.plist\": textureImageData", 0), 0u)
            << lines[0];
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
    }
}

TEST_F(ParticleDescriptionTest, TopValueThatIsNoDictionaryGivesNothing) {
    EXPECT_FALSE(ParticleDescription::fromPropertyList(PlistValue(PlistValue::Array{}), "l.plist"));
    EXPECT_FALSE(ParticleDescription::load("no_such_effect.plist"));
    const std::vector<std::string> lines = logged();
    // Each failure logs its own line, in call order, and the reason tells a wrong top value from a
    // file that was not found.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "RENDER: cannot read \"l.plist\": the top value is not a dictionary");
    EXPECT_EQ(lines[1], "RENDER: cannot read \"no_such_effect.plist\": not found");
}

TEST(InflateTest, OutputAboveTheCapIsRefused) {
    // 3 << 20 is 3145728 zero bytes, and such a run compresses extremely well.
    const std::vector<uint8_t> zeros(3u << 20, 0);
    const std::vector<uint8_t> bomb = deflateWith(zeros, kGzip);
    // Makes sure the input is tiny: below 8192 bytes it grows at least 384 times, so its size
    // gives no warning of the output.
    ASSERT_LT(bomb.size(), 8192u);
    // 1 << 20 is the 1048576 named in the error, a third of the real output. No partial bytes are
    // handed back.
    const InflateResult capped = inflateBytes(bomb, 1u << 20);
    EXPECT_FALSE(capped.bytes);
    EXPECT_NE(capped.error.find("more than 1048576 bytes"), std::string::npos) << capped.error;
    // The cap is inclusive: output of exactly that size is accepted.
    const InflateResult exact = inflateBytes(bomb, zeros.size());
    ASSERT_TRUE(exact.bytes) << exact.error;
    EXPECT_EQ(exact.bytes->size(), zeros.size());
}

TEST(InflateTest, EmptyAndTrailingInput) {
    // Empty input holds no stream at all, so it is a failure and not an empty result.
    EXPECT_FALSE(inflateBytes({}).bytes);
    // Bytes after the end of the stream are padding, not part of the picture.
    std::vector<uint8_t> padded = deflateWith({'o', 'k'}, kZlib);
    // Decoding must stop at the stream's own end and ignore these three bytes, neither failing on
    // them nor adding them to the output.
    padded.insert(padded.end(), {0, 0, 0});
    const InflateResult result = inflateBytes(padded);
    ASSERT_TRUE(result.bytes) << result.error;
    EXPECT_EQ(*result.bytes, (std::vector<uint8_t>{'o', 'k'}));
}

}  // namespace
}  // namespace engine

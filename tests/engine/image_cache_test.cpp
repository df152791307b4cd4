// The texture cache and the sprite-frame cache: loading by asset name, stand-ins for
// missing and broken pictures (one log line each, never a crash), keys, and which textures
// the clean-ups drop.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Assets.h"
#include "engine/render/Png.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;
using Bytes = std::vector<uint8_t>;

constexpr Color4B kMagenta{255, 0, 255, 255};
// The 8-byte signature is followed by the chunk's 4-byte length and 4-byte type, so its data,
// which opens with the width, starts at offset 16.
constexpr std::size_t kSignatureAndHeaderStart = 8 + 8;  // IHDR data starts here

Bytes pngOf(int width, int height, Color4B colour) {
    Image image(width, height);
    image.fill(colour);
    return encodePng(image).bytes;
}

// The header's width field set to an absurd value, with its CRC made right again, so the
// size check is what refuses the file.
Bytes absurdlyWide() {
    Bytes b = pngOf(2, 2, {1, 2, 3, 255});
    // PNG integers are big-endian, so this is the width's top byte: 2 becomes 0x7F000002, or
    // 2130706434 pixels.
    b[kSignatureAndHeaderStart] = 0x7F;
    // A chunk's CRC covers its type and data but not its length: 4 + 13 bytes from offset 12, just
    // after the signature and the length field.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, b.data() + 12, 4 + 13));
    // Written most significant byte first, with shifts of 24, 16, 8 and 0, into offsets 29 to 32
    // right behind the 13 data bytes.
    for (int i = 0; i < 4; ++i)
        b[8 + 8 + 13 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return b;
}

class TextureCacheTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The cache's own behaviour, without the pack's stand-in pictures.
        TextureCache::instance().setStandInMaker(nullptr);
        // The process id keeps test processes running at the same time out of each other's files.
        directory = std::filesystem::temp_directory_path() /
                    ("zuv_texture_cache_" + std::to_string(getpid()));
        std::filesystem::create_directories(directory);
        // Assets is shared by the whole process, so the old directory is kept for TearDown to put
        // back.
        savedUserDirectory = Assets::instance().userDirectory();
        Assets::instance().setUserDirectory(directory);
    }
    void TearDown() override {
        TextureCache::instance().reset();
        SpriteFrameCache::instance().removeAllSpriteFrames();
        Assets::instance().setUserDirectory(savedUserDirectory);
        std::filesystem::remove_all(directory);
        EngineTest::TearDown();
    }
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before a test loads it.
    void write(const std::string& name, const Bytes& bytes) {
        std::ofstream(directory / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    TextureCache& cache() { return TextureCache::instance(); }

    std::filesystem::path directory;
    std::filesystem::path savedUserDirectory;
};

TEST_F(TextureCacheTest, LoadsAnImageOnceByName) {
    write("ball.png", pngOf(3, 2, {0, 0, 255, 255}));
    Texture* first = cache().addImage("ball.png");
    EXPECT_EQ(cache().addImage("ball.png"), first);
    EXPECT_EQ(first->width(), 3);
    // (2, 1) is the far corner of a 3 x 2 picture, so swapped width and height would show here.
    EXPECT_EQ(first->image().pixel(2, 1), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(cache().textureForKey("ball.png"), first);
    EXPECT_TRUE(traced("log").empty());
}

// One damaged input; why is a piece of text that the log line must contain.
struct BrokenFile {
    std::string name;
    Bytes bytes;
    std::string why;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the name in failure
// messages, not the raw bytes.
void PrintTo(const BrokenFile& c, std::ostream* out) {
    *out << c.name;
}

class BrokenFileTest : public TextureCacheTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFileTest, GivesOneLogLineAndAMagentaStandIn) {
    const BrokenFile& c = GetParam();
    write("x.png", c.bytes);
    Texture* texture = cache().addImage("x.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), TextureCache::kStandInSide);
    EXPECT_EQ(texture->image().pixel(0, 0), kMagenta);
    // Emptying the cache forces a real second load, so the single line expected below shows that
    // the report is remembered apart from the textures.
    cache().removeAllTextures();  // loading it again must not repeat the line
    cache().addImage("x.png");
    const std::vector<std::string> lines = traced("log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("RENDER: cannot load \"x.png\": ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
}

Bytes truncatedPng() {
    Bytes b = pngOf(64, 64, {9, 8, 7, 255});
    // The closing IEND chunk is only 12 bytes long, so the cut also takes the 18 bytes before it.
    b.resize(b.size() - 30);
    return b;
}

Bytes wrongCrcPng() {
    Bytes b = pngOf(4, 4, {9, 8, 7, 255});
    // Flipping one bit is sure to make the stored CRC differ, while the header fields themselves
    // stay valid.
    b[8 + 8 + 13] ^= 1;  // the first byte of the header's CRC
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BrokenFileTest,
    ::testing::Values(BrokenFile{"Truncated", truncatedPng(), "truncated"},
                      BrokenFile{"WrongCrc", wrongCrcPng(), "CRC"},
                      BrokenFile{"AbsurdDimensions", absurdlyWide(), "exceeds user limit"},
                      BrokenFile{"NotAPicture", Bytes{'h', 'e', 'l', 'l', 'o'}, "not a PNG"},
                      BrokenFile{"Empty", {}, "not a PNG"}),
    [](const auto& test) { return test.param.name; });

TEST_F(TextureCacheTest, MissingFileIsLoggedAsNotFound) {
    Texture* texture = cache().addImage("nowhere.png");
    EXPECT_EQ(texture->image().pixel(5, 5), kMagenta);
    EXPECT_EQ(traced("log"),
              (std::vector<std::string>{"RENDER: cannot load \"nowhere.png\": not found"}));
}

TEST_F(TextureCacheTest, StandInMakerCanBeReplaced) {
    // The width comes from the name's length, which proves that the maker receives the asset name:
    // "seven.png" has 9 characters.
    cache().setStandInMaker([](std::string_view name) {
        Image image(static_cast<int>(name.size()), 1);
        image.fill({0, 9, 0, 255});
        return image;
    });
    EXPECT_EQ(cache().addImage("seven.png")->width(), 9);
    cache().setStandInMaker(nullptr);
    // A different name is needed, as "seven.png" is already cached with the picture made above.
    EXPECT_EQ(cache().addImage("other.png")->image().pixel(0, 0), kMagenta);
}

TEST_F(TextureCacheTest, ImageUnderAKeyReplacesTheOldOne) {
    Image red(1, 1), green(1, 1);
    red.fill({255, 0, 0, 255});
    green.fill({0, 255, 0, 255});
    // Holding the old texture also makes the pointer comparison below sound: its memory can't be
    // freed and reused for the replacement.
    RefPtr<Texture> held = cache().addImage(red, "Image_Key");
    Texture* replacement = cache().addImage(green, "Image_Key");
    EXPECT_NE(replacement, held.get());
    EXPECT_EQ(cache().textureForKey("Image_Key"), replacement);
    EXPECT_EQ(cache().count(), 1u);
    EXPECT_EQ(held->image().pixel(0, 0), (Color4B{255, 0, 0, 255}));  // holders keep theirs
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsWhatOthersHold) {
    write("a.png", pngOf(1, 1, {1, 1, 1, 255}));
    write("b.png", pngOf(1, 1, {2, 2, 2, 255}));
    RefPtr<Texture> inUse = cache().addImage("a.png");
    cache().addImage("b.png");
    // Until the pool is drained, its references would make b.png look as if somebody still used
    // it.
    AutoreleasePool::instance().drain();
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().keys(), (std::vector<std::string>{"a.png"}));
    inUse.reset();
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().count(), 0u);
}

TEST_F(TextureCacheTest, RemovesOneByTextureOrKeyOrAll) {
    Image pixel(1, 1);
    Texture* one = cache().addImage(pixel, "one");
    cache().addImage(pixel, "two");
    cache().addImage(pixel, "three");
    cache().removeTexture(one);
    cache().removeTextureForKey("two");
    // Removing a key that isn't there must leave the rest alone.
    cache().removeTextureForKey("never added");
    EXPECT_EQ(cache().keys(), (std::vector<std::string>{"three"}));
    cache().removeAllTextures();
    EXPECT_EQ(cache().count(), 0u);
}

TEST_F(TextureCacheTest, ReportsCachedTexturesAndTheirMemory) {
    cache().addImage(Image(16, 8), "small");
    cache().addImage(Image(64, 64), "large");
    AutoreleasePool::instance().drain();
    // Four bytes a pixel: (128 + 4096) * 4 = 16896. The log rounds down to whole KB, so the small
    // texture's 512 bytes show as 0 KB and the total as 16 KB.
    EXPECT_EQ(cache().memoryBytes(), (16u * 8 + 64 * 64) * 4);
    cache().logCachedTextures();
    EXPECT_EQ(traced("log"),
              (std::vector<std::string>{"RENDER: texture \"large\" 64 x 64, 16 KB, 1 references",
                                        "RENDER: texture \"small\" 16 x 8, 0 KB, 1 references",
                                        "RENDER: 2 textures, 16 KB in all"}));
}

TEST_F(TextureCacheTest, SpriteFramesAreFoundByNameAndHoldTheirTexture) {
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    // A plain pointer that stays valid to the end, although the cache drops the texture halfway,
    // because the "knife2.png" frame still holds it when it is used again below.
    Texture* sheet = cache().addImage(Image(8, 4), "sheet");
    frames.addSpriteFrame(SpriteFrame::create(sheet, {0, 0, 4, 4}), "knife1.png");
    frames.addSpriteFrame(SpriteFrame::create(sheet, {4, 0, 4, 4}), "knife2.png");
    ASSERT_NE(frames.spriteFrameByName("knife2.png"), nullptr);
    EXPECT_EQ(frames.spriteFrameByName("knife2.png")->rect(), (Rect{4, 0, 4, 4}));
    EXPECT_EQ(frames.spriteFrameByName("knife3.png"), nullptr);
    AutoreleasePool::instance().drain();
    cache().removeUnusedTextures();  // the frames still use the sheet
    EXPECT_EQ(cache().count(), 1u);
    cache().removeAllTextures();
    // The texture cache is empty by now, so this reads the sheet through the frame's own
    // reference.
    EXPECT_EQ(frames.spriteFrameByName("knife1.png")->texture()->width(), 8);
    frames.removeSpriteFrameByName("knife1.png");
    // This reference is what saves "knife2.png" from the clean-up. "whole.png" has only the frame
    // cache's reference once the pool is drained, so it goes and the count is 1.
    RefPtr<SpriteFrame> held = frames.spriteFrameByName("knife2.png");
    frames.addSpriteFrame(SpriteFrame::create(sheet), "whole.png");
    AutoreleasePool::instance().drain();
    frames.removeUnusedSpriteFrames();
    EXPECT_EQ(frames.count(), 1u);
    // Without a texture no frame is made, and the caller gets null.
    EXPECT_EQ(SpriteFrame::create(nullptr), nullptr);
}

}  // namespace

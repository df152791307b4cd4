// The texture cache's memory budget: what only the cache holds is released to make room,
// least recently asked for first; what anyone else holds never is; a picture that still
// does not fit becomes its stand-in with one log line; a released picture loads again.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Assets.h"
#include "engine/render/Png.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

constexpr Color4B kMagenta{255, 0, 255, 255};
constexpr int kSide = 32;  // the small pictures, 4 KB each
constexpr std::size_t kPictureBytes = kSide * kSide * Image::kBytesPerPixel;
constexpr int kBudgetPictures = 3;

Color4B colourOf(char letter) {
    return {static_cast<uint8_t>(letter), 10, 20, 255};
}

// SetUp writes its own PNGs and leaves room for three small ones, so a test can count in places: a
// to e take one each, wide.png two and huge.png sixteen. Tests load through ask(), which leaves
// the cache as the owner unless the caller takes a reference, and then look at what the cache
// kept.
class TextureBudgetTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cache().setStandInMaker(nullptr);
        // The process id in the name keeps test processes that run side by side out of each
        // other's files.
        directory_ = std::filesystem::temp_directory_path() /
                     ("zuv_texture_budget_" + std::to_string(getpid()));
        std::filesystem::create_directories(directory_);
        savedUserDirectory_ = Assets::instance().userDirectory();
        Assets::instance().setUserDirectory(directory_);
        for (char letter : std::string("abcde"))
            write(std::string(1, letter) + ".png", kSide, kSide, colourOf(letter));
        write("wide.png", 2 * kSide, kSide, colourOf('w'));      // two pictures' worth
        write("huge.png", 4 * kSide, 4 * kSide, colourOf('h'));  // more than the whole budget
        // Room for three small pictures beside whatever the engine itself holds.
        budget_ = Texture::liveBytes() + kBudgetPictures * kPictureBytes;
        // The total was measured once the engine was up, as its own textures count too. With 12288
        // bytes on top, three pictures of 4096 fit exactly and a fourth needs a release.
        cache().setBudgetBytes(budget_);
    }
    void TearDown() override {
        // The cache outlives the test, so its textures must go and the default budget must come
        // back, or a later test would start with leftovers.
        cache().reset();
        cache().setBudgetBytes(TextureCache::kDefaultBudgetBytes);
        // Restored before the directory is deleted, so that Assets is not left pointing at a path
        // that is gone.
        Assets::instance().setUserDirectory(savedUserDirectory_);
        std::filesystem::remove_all(directory_);
        EngineTest::TearDown();
    }
    void write(const std::string& name, int width, int height, Color4B colour) const {
        Image image(width, height);
        image.fill(colour);
        const std::vector<uint8_t> bytes = encodePng(image).bytes;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test asks for it.
        std::ofstream(directory_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Asks for the picture as a sprite would, then ends the frame so only holders keep it.
    Texture* ask(const std::string& name) {
        // The pointer is borrowed: the cache's reference keeps it valid through the drain, but a
        // later ask may release the texture unless someone holds it.
        Texture* texture = cache().addImage(name);
        AutoreleasePool::instance().drain();
        return texture;
    }
    static TextureCache& cache() { return TextureCache::instance(); }

    // In bytes, with the engine's own textures included, so it compares directly with
    // Texture::liveBytes().
    std::size_t budget_ = 0;

private:
    std::filesystem::path directory_;
    std::filesystem::path savedUserDirectory_;
};

// A step: "a" asks for a.png; "+a" asks and keeps holding it; "?a" looks a.png up by key;
// "=k" adds a small image of the game's own under the key k.
struct EvictionCase {
    // Becomes part of the GoogleTest name, so it must be unique in the suite and made of letters,
    // digits or underscores.
    std::string name;
    std::vector<std::string> steps;
    // Keys in alphabetical order, not in order of use.
    std::vector<std::string> kept;
};
void PrintTo(const EvictionCase& c, std::ostream* out) {
    *out << c.name;
}

class TextureEvictionTest : public TextureBudgetTest,
                            public ::testing::WithParamInterface<EvictionCase> {};

TEST_P(TextureEvictionTest, ReleasesOnlyUnusedTexturesOldestUseFirstWithinTheBudget) {
    std::map<std::string, RefPtr<Texture>> held;
    for (const std::string& step : GetParam().steps) {
        // A step that starts with a letter has no mark, so the whole of it is the name; otherwise
        // the first character is cut off. "a" and "+a" both lead to "a.png".
        const char kind = std::isalpha(static_cast<unsigned char>(step[0])) ? ' ' : step[0];
        const std::string file = step.substr(kind == ' ' ? 0 : 1) + ".png";
        if (kind == '?') {
            EXPECT_NE(cache().textureForKey(file), nullptr) << step;
        } else if (kind == '=') {
            // The key here is the bare "k", without ".png". This path does not go through ask(),
            // so it drains the pool itself.
            cache().addImage(Image(kSide, kSide), step.substr(1));
            AutoreleasePool::instance().drain();
        } else if (kind == '+') {
            held[file] = ask(file);
        } else {
            ask(file);
        }
        // Checked after each step, so an overshoot shows even if a later step would bring the
        // total down again.
        EXPECT_LE(Texture::liveBytes(), budget_) << "after " << step;
    }
    EXPECT_EQ(cache().keys(), GetParam().kept);
    for (const auto& [file, texture] : held) {
        // The same pointer proves that the held texture was never dropped and loaded a second
        // time.
        EXPECT_EQ(cache().textureForKey(file), texture.get()) << file << " is still the cached one";
        EXPECT_EQ(texture->image().pixel(0, 0), colourOf(file[0])) << file;
    }
    EXPECT_TRUE(traced("log").empty());
}

// In AskingAgainIsAUse the second "a" leaves b as the oldest, so d takes b's place. In
// HeldOnesAreNeverReleased a and b fill two places, so c, d and e take turns in the third. A wide
// picture needs two places, so both a and b go.
INSTANTIATE_TEST_SUITE_P(
    Steps, TextureEvictionTest,
    ::testing::Values(
        EvictionCase{"OldestUseGoesFirst", {"a", "b", "c", "d", "e"}, {"c.png", "d.png", "e.png"}},
        EvictionCase{"AskingAgainIsAUse", {"a", "b", "c", "a", "d"}, {"a.png", "c.png", "d.png"}},
        EvictionCase{"LookingUpIsAUse", {"a", "b", "c", "?a", "d"}, {"a.png", "c.png", "d.png"}},
        EvictionCase{
            "HeldOnesAreNeverReleased", {"+a", "+b", "c", "d", "e"}, {"a.png", "b.png", "e.png"}},
        EvictionCase{"AsManyGoAsTheNewOneNeeds", {"a", "b", "c", "wide"}, {"c.png", "wide.png"}},
        EvictionCase{
            "TheGamesOwnImagesMakeRoomToo", {"a", "b", "c", "=k"}, {"b.png", "c.png", "k"}},
        EvictionCase{"NothingGoesWhileThereIsRoom", {"a", "b", "c"}, {"a.png", "b.png", "c.png"}}),
    [](const auto& test) { return test.param.name; });

// The picture given may be that of a cached texture that has to go to make room for it.
TEST_F(TextureBudgetTest, AnImageCopiedFromACachedTextureSurvivesItsRelease) {
    ask("a.png");
    ask("wide.png");
    const Image& wide = cache().textureForKey("wide.png")->image();
    // The budget is full with a (4 KB) and wide (8 KB), and the copy needs 8 KB, so both must go.
    // The pixels have to be taken before wide's texture is released, and the reference must not be
    // used after this call.
    Texture* copy = cache().addImage(wide, "copy");
    EXPECT_EQ(cache().keys(), (std::vector<std::string>{"copy"}));
    EXPECT_EQ(copy->image().pixel(2 * kSide - 1, kSide - 1), colourOf('w'));
}

TEST_F(TextureBudgetTest, SpritesKeepTheirTexturesThroughEviction) {
    RefPtr<Sprite> sprite = Sprite::create("a.png");
    AutoreleasePool::instance().drain();
    // The sprite's texture holds one place, which leaves two for the others. The five asks turn
    // those over, d replacing b, e replacing c and b replacing d, while a.png is the oldest
    // throughout.
    for (const char* name : {"b.png", "c.png", "d.png", "e.png", "b.png"})
        ask(name);
    EXPECT_EQ(cache().textureForKey("a.png"), sprite->texture());
    EXPECT_EQ(sprite->texture()->image().pixel(kSide - 1, kSide - 1), colourOf('a'));
}

struct OverBudgetCase {
    std::string name;
    std::vector<std::string> heldFirst;  // what the game holds when the picture is asked for
    std::string picture;
    std::string size;  // "W x H, N KB" as the log line gives it
};
void PrintTo(const OverBudgetCase& c, std::ostream* out) {
    *out << c.name;
}

class TextureOverBudgetTest : public TextureBudgetTest,
                              public ::testing::WithParamInterface<OverBudgetCase> {};

TEST_P(TextureOverBudgetTest, GivesAStandInAndOneLogLineNamingThePictureAndTheBudget) {
    const OverBudgetCase& c = GetParam();
    std::vector<RefPtr<Texture>> held;
    for (const std::string& name : c.heldFirst)
        held.emplace_back(ask(name));
    const std::size_t inUse = Texture::liveBytes();

    Texture* texture = ask(c.picture);
    EXPECT_EQ(texture->width(), TextureCache::kStandInSide);
    EXPECT_EQ(texture->image().pixel(0, 0), kMagenta);
    EXPECT_EQ(ask(c.picture), texture) << "the stand-in is cached like any picture";
    for (std::size_t i = 0; i < held.size(); ++i)
        EXPECT_EQ(cache().textureForKey(c.heldFirst[i]), held[i].get());
    cache().removeTextureForKey(c.picture);
    ask(c.picture);  // asking again must not repeat the line

    // Three asks, one line. The KB figures are whole divisions, rounded down as in the log.
    EXPECT_EQ(traced("log"),
              (std::vector<std::string>{
                  "RENDER: \"" + c.picture + "\" (" + c.size +
                  ") does not fit the texture budget of " + std::to_string(budget_ / 1024) +
                  " KB (" + std::to_string(inUse / 1024) + " KB in use); drawn as a stand-in"}));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, TextureOverBudgetTest,
    ::testing::Values(
        OverBudgetCase{"LargerThanTheWholeBudget", {}, "huge.png", "128 x 128, 64 KB"},
        OverBudgetCase{"EverythingElseIsHeld", {"a.png", "b.png"}, "wide.png", "64 x 32, 8 KB"}),
    [](const auto& test) { return test.param.name; });

TEST_F(TextureBudgetTest, StandInComesFromTheStandInMaker) {
    cache().setStandInMaker([](std::string_view) {
        Image image(2, 1);
        image.fill({0, 9, 0, 255});
        return image;
    });
    // Pixel (1, 0) exists only in the maker's 2 x 1 image if that image is used as given, and its
    // colour differs from the default magenta.
    EXPECT_EQ(ask("huge.png")->image().pixel(1, 0), (Color4B{0, 9, 0, 255}));
}

TEST_F(TextureBudgetTest, AReleasedPictureLoadsAgainWhenAskedFor) {
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        ask(name);
    // A lookup by key does not load the file, so null shows that a.png really went.
    ASSERT_EQ(cache().textureForKey("a.png"), nullptr) << "a.png made room for d.png";

    Texture* again = ask("a.png");
    EXPECT_EQ(again->width(), kSide);
    EXPECT_EQ(again->image().pixel(3, 3), colourOf('a'));
    // The failed lookup counted as no use of a.png, and b.png was by then the oldest, so b.png
    // made room this time.
    EXPECT_EQ(cache().keys(), (std::vector<std::string>{"a.png", "c.png", "d.png"}));
    EXPECT_TRUE(traced("log").empty());
}

TEST_F(TextureBudgetTest, APictureThatDidNotFitLoadsOnceThereIsRoom) {
    RefPtr<Texture> a = ask("a.png"), b = ask("b.png");
    EXPECT_EQ(ask("wide.png")->image().pixel(0, 0), kMagenta);
    a.reset();
    b.reset();
    cache().removeUnusedTextures();  // as a screen does when it goes
    EXPECT_EQ(ask("wide.png")->image().pixel(0, 0), colourOf('w'));
}

TEST_F(TextureBudgetTest, LiveBytesCountEveryTextureUntilItGoesAndKeepThePeak) {
    const std::size_t before = Texture::liveBytes();
    Texture::resetPeakLiveBytes();
    {
        RefPtr<Texture> one = Texture::createBlank(4, 4);
        RefPtr<Texture> two = Texture::create(Image(2, 8));
        // The pool must let go here, or it would keep both textures alive past the closing brace
        // and the count would not fall back.
        AutoreleasePool::instance().drain();
        // Both shapes have 16 pixels of 4 bytes, so 64 bytes each.
        EXPECT_EQ(Texture::liveBytes(), before + 2 * 64);
    }
    EXPECT_EQ(Texture::liveBytes(), before);
    EXPECT_EQ(Texture::peakLiveBytes(), before + 2 * 64);
    Texture::resetPeakLiveBytes();
    // A reset brings the peak down to what is live now, not to zero.
    EXPECT_EQ(Texture::peakLiveBytes(), before);
}

}  // namespace

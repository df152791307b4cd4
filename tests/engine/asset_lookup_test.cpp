// Asset lookup by bare name: --assets first, then the generated pack, then the stand-ins;
// names that could reach outside those directories are never looked up.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Assets.h"

namespace {

using engine::Assets;
namespace fs = std::filesystem;

// Checks the order in which the Assets singleton searches its directories and which names it
// refuses. Each test points the singleton at three empty folders under a temporary root, fills
// them through put, and asks foundIn which folder answered. The singleton's directories are
// process-wide state, so they are saved before each test and put back afterwards.
class AssetLookup : public ::testing::Test {
protected:
    void SetUp() override {
        saved_[0] = Assets::instance().userDirectory();
        saved_[1] = Assets::instance().generatedDirectory();
        saved_[2] = Assets::instance().packDirectory();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("zuv_lookup_" + std::to_string(getpid()));
        for (const char* folder : {"user", "generated", "pack"})
            fs::create_directories(root_ / folder);
        Assets::instance().setUserDirectory(root_ / "user");
        Assets::instance().setGeneratedDirectory(root_ / "generated");
        Assets::instance().setPackDirectory(root_ / "pack");
    }
    void TearDown() override {
        Assets::instance().setUserDirectory(saved_[0]);
        Assets::instance().setGeneratedDirectory(saved_[1]);
        Assets::instance().setPackDirectory(saved_[2]);
        fs::remove_all(root_);
    }
    // The folder must already exist, because ofstream creates no directories.
    void put(const char* folder, const std::string& name) {
        std::ofstream(root_ / folder / name) << folder;
    }
    // Which directory the name is found in; empty when it is not found.
    std::string foundIn(const std::string& name) const {
        const auto path = Assets::instance().find(name);
        return path ? path->parent_path().filename().string() : std::string();
    }

    fs::path root_;
    fs::path saved_[3];
};

TEST_F(AssetLookup, TheUsersArtWinsThenTheGeneratedPackThenTheStandIns) {
    for (const char* folder : {"user", "generated", "pack"})
        put(folder, "all three.png");
    put("generated", "made.m4a");
    put("pack", "made.m4a");
    put("pack", "only here.plist");
    EXPECT_EQ(foundIn("all three.png"), "user");
    EXPECT_EQ(foundIn("made.m4a"), "generated");
    EXPECT_EQ(foundIn("only here.plist"), "pack");
    EXPECT_EQ(foundIn("nowhere.png"), "");

    // made.m4a is still on disk in generated, so the changed answer comes from the empty directory
    // setting alone.
    Assets::instance().setGeneratedDirectory({});
    EXPECT_EQ(foundIn("made.m4a"), "pack") << "no generated pack: the stand-ins";
}

TEST_F(AssetLookup, NamesThatClimbOutOrAreAbsoluteAreNeverLookedUp) {
    put("pack", "inside.png");
    fs::create_directories(root_ / "generated" / "sub");
    std::ofstream(root_ / "generated" / "sub" / "deep.png") << "x";
    EXPECT_EQ(foundIn("sub/deep.png"), "sub") << "a relative path inside a pack is fine";
    // The first three name a file that exists: from generated, sub/../../pack/inside.png climbs to
    // the root and down into pack. Without the refusal foundIn would give "pack", so an empty
    // result cannot just mean a missing file.
    const std::string outside[] = {"../pack/inside.png", "sub/../../pack/inside.png",
                                   (root_ / "pack" / "inside.png").string(), ""};
    for (const std::string& name : outside)
        EXPECT_EQ(foundIn(name), "") << name;
}

}  // namespace

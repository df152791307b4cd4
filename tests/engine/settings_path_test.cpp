// What the settings path may lead to: anything but a regular file we may read (a
// directory, a device, a FIFO, a socket, a file without read permission or over the size
// limit) is left alone and never written, the run going on in memory; and the temporary
// files a killed flush left beside the file are cleared at start, and nothing else is.

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SettingsFile.h"
#include "support/SettingsFolderTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using enginetest::readWhole;
using enginetest::writeWhole;

// What is at a path, without following a link: its type and inode.
struct Identity {
    mode_t type = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

void PrintTo(const Identity& identity, std::ostream* out) {
    *out << "type " << std::oct << identity.type << std::dec << ", inode " << identity.inode;
}

Identity identityOf(const fs::path& path) {
    struct stat seen {};
    if (::lstat(path.c_str(), &seen) != 0) return {};
    return {static_cast<mode_t>(seen.st_mode & S_IFMT), seen.st_ino};
}

// Root reads any file: this thread gives up that override for its lifetime, so a file
// without read permission is unreadable to it as it is to a user.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;
    ~WithoutPermissionOverride() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

class SettingsPathTest : public enginetest::SettingsFolderTest {
protected:
    // Every name under the directory, nested ones with their folder.
    std::vector<std::string> namesOnDisk() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(directory_))
            names.push_back(fs::relative(entry.path(), directory_).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string unusableLine(const std::string& why) const {
        return "log SETTINGS: cannot use \"" + file_.string() + "\" (" + why +
               "); settings are kept in memory and not saved";
    }
    // Opens the settings; should the open wait on a FIFO, a writer lets it go on, so the
    // test fails rather than hangs.
    Settings::OpenResult openWithoutHanging() {
        auto opened = std::async(std::launch::async, [this] { return settings().open(file_); });
        if (opened.wait_for(10s) == std::future_status::timeout) {
            ADD_FAILURE() << "the open waits for a writer";
            const int writer = ::open(file_.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        return opened.get();
    }
    // After an unusable open: the run goes on in memory, and a flush writes nothing.
    void expectKeptInMemoryOnly() {
        settings().setBool("fresh", true);
        EXPECT_TRUE(settings().getBool("fresh"));
        EXPECT_FALSE(settings().flush());
    }
};

TEST_F(SettingsPathTest, APathThatIsNoRegularFileIsLeftAloneAndNeverWritten) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make;  // false: cannot be made here
        const char* why;
    };
    const Case cases[] = {
        {"directory",
         [](const fs::path& path) {
             fs::create_directory(path);
             writeWhole(path / "inside.txt", "kept");
             return true;
         },
         "a directory, not a regular file"},
        {"FIFO", [](const fs::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; },
         "a FIFO, not a regular file"},
        {"null device node (root only)",
         [](const fs::path& path) {
             return ::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
         },
         "a device, not a regular file"},
        {"link to the endless /dev/zero",
         [](const fs::path& path) { return ::symlink("/dev/zero", path.c_str()) == 0; },
         "a device, not a regular file"},
        {"socket",
         [](const fs::path& path) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
             const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound =
                 ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(socket);
             return bound;
         },
         "a socket, not a regular file"},
    };
    // A stale temporary beside it stays too: nothing on disk is touched.
    writeWhole(directory_ / "settings.xml.tmp-Ab3xYz", "stale");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file_);
        if (!c.make(file_)) {
            std::cout << "not checked here: " << c.what << ": " << std::strerror(errno) << "\n";
            continue;
        }
        const Identity before = identityOf(file_);
        const auto namesBefore = namesOnDisk();
        Trace::instance().startCapture();

        EXPECT_EQ(openWithoutHanging(), Settings::OpenResult::Unusable);
        EXPECT_EQ(tracedLines(), std::vector<std::string>{unusableLine(c.why)});
        expectKeptInMemoryOnly();
        EXPECT_EQ(identityOf(file_), before) << "the same thing is still there";
        EXPECT_EQ(namesOnDisk(), namesBefore) << "nothing moved aside, created or removed";
    }
}

TEST_F(SettingsPathTest, AFileWithoutReadPermissionIsLeftAloneAndNeverWritten) {
    const std::string content = "<settings><setting key=\"a\" value=\"1\"/></settings>";
    writeWhole(file_, content);
    ASSERT_EQ(::chmod(file_.c_str(), 0), 0);
    {
        WithoutPermissionOverride asAUser;
        const int probe = ::open(file_.c_str(), O_RDONLY);
        if (probe >= 0) {
            ::close(probe);
            GTEST_SKIP() << "a file without read permission is still readable here";
        }
        EXPECT_EQ(settings().open(file_), Settings::OpenResult::Unusable);
        EXPECT_EQ(tracedLines(), std::vector<std::string>{unusableLine(
                                     "cannot open: " + std::string(std::strerror(EACCES)))});
        EXPECT_FALSE(settings().contains("a"));
        expectKeptInMemoryOnly();
    }
    EXPECT_EQ(namesOnDisk(), std::vector<std::string>{"settings.xml"}) << "not moved aside";
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms::none);
    ASSERT_EQ(::chmod(file_.c_str(), 0600), 0);
    EXPECT_EQ(readWhole(file_), content);
}

TEST_F(SettingsPathTest, AFileOverTheSizeLimitIsLeftAloneAndNeverWritten) {
    // A well-formed document, so only its size can turn it down.
    const std::string content = "<settings><setting key=\"a\" value=\"" +
                                std::string(SettingsFile::kMaxBytes, 'x') + "\"/></settings>";
    writeWhole(file_, content);
    EXPECT_EQ(settings().open(file_), Settings::OpenResult::Unusable);
    EXPECT_EQ(tracedLines(), std::vector<std::string>{unusableLine("larger than the 4 MiB limit")});
    EXPECT_FALSE(settings().contains("a"));
    expectKeptInMemoryOnly();
    EXPECT_EQ(namesOnDisk(), std::vector<std::string>{"settings.xml"});
    EXPECT_EQ(readWhole(file_), content);
}

// Otherwise the next start would turn the file down and lose every setting in it.
TEST_F(SettingsPathTest, AFlushOverTheSizeLimitKeepsTheOldFile) {
    ASSERT_EQ(settings().open(file_), Settings::OpenResult::Missing);
    settings().setString("k", "old");
    ASSERT_TRUE(settings().flush());
    const std::string before = readWhole(file_);

    settings().setString("k", std::string(SettingsFile::kMaxBytes, 'n'));
    Trace::instance().startCapture();
    EXPECT_FALSE(settings().flush());
    const auto lines = tracedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1],
              "log SETTINGS: cannot save \"" + file_.string() + "\": larger than the 4 MiB limit");
    EXPECT_EQ(readWhole(file_), before);
    EXPECT_EQ(namesOnDisk(), std::vector<std::string>{"settings.xml"});
}

TEST_F(SettingsPathTest, OnlyStaleTemporariesOfOurOwnBesideTheFileAreRemovedAtStart) {
    enum Kind { File, Directory, Link };
    struct Case {
        const char* name;
        Kind kind;
        bool removed;
    };
    const Case cases[] = {
        {"settings.xml.tmp-Ab3xYz", File, true},         // as a flush names it
        {"settings.xml.tmp-000000", File, true},         // digits only
        {"settings.xml.tmp-Ab3xY", File, false},         // one letter short
        {"settings.xml.tmp-Ab3xYz7", File, false},       // one letter over
        {"settings.xml.tmp-Ab3x.z", File, false},        // not a letter or digit
        {"other.xml.tmp-Ab3xYz", File, false},           // another file's
        {"settings.xml.corrupt-1", File, false},         // a copy kept on purpose
        {"settings.xml.tmp-Folder", Directory, false},   // only regular files
        {"settings.xml.tmp-Linked", Link, false},        // nor what a link leads to
        {"nested/settings.xml.tmp-Ab3xYz", File, false}  // only beside the file
    };
    fs::create_directory(directory_ / "nested");
    const fs::path outside = directory_ / "nested" / "target";
    writeWhole(outside, "kept");
    for (const Case& c : cases) {
        const fs::path path = directory_ / c.name;
        if (c.kind == File) writeWhole(path, "<settings version=\"1\"><sett");
        if (c.kind == Directory) fs::create_directory(path);
        if (c.kind == Link) fs::create_symlink(outside, path);
    }
    writeWhole(file_, "<settings><setting key=\"a\" value=\"1\"/></settings>");

    ASSERT_EQ(settings().open(file_), Settings::OpenResult::Loaded);
    EXPECT_EQ(settings().getInt("a"), 1);
    EXPECT_EQ(tracedLines(), std::vector<std::string>{"log SETTINGS: removed 2 stale temporary "
                                                      "file(s) beside \"" +
                                                      file_.string() + "\""});
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(fs::symlink_status(directory_ / c.name)), !c.removed) << c.name;
    }
    EXPECT_EQ(readWhole(outside), "kept");
}

// A kill during the very first flush leaves a temporary and no file yet.
TEST_F(SettingsPathTest, AStaleTemporaryGoesEvenWhenThereIsNoFileYet) {
    writeWhole(directory_ / "settings.xml.tmp-q1W2e3", "<settings");
    ASSERT_EQ(settings().open(file_), Settings::OpenResult::Missing);
    EXPECT_TRUE(namesOnDisk().empty());
}

// Two runs may share one file: a starting one must not take the other's flush in
// progress for a stale leftover.
TEST_F(SettingsPathTest, ATemporaryAnotherRunIsWritingIsKept) {
    const fs::path live = directory_ / "settings.xml.tmp-Live00";
    writeWhole(live, "<settings");
    const int writer = ::open(live.c_str(), O_RDONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    ASSERT_EQ(settings().open(file_), Settings::OpenResult::Missing);
    EXPECT_TRUE(fs::exists(live)) << "removed while its writer holds it";

    ::close(writer);
    ASSERT_EQ(settings().open(file_), Settings::OpenResult::Missing);
    EXPECT_FALSE(fs::exists(live)) << "its writer is gone";
}

class ThreadsSettingsPath : public SettingsPathTest {};

// A start may still clear a temporary in the instant between its creation and its lock;
// the flush then makes another, so no flush may fail.
TEST_F(ThreadsSettingsPath, AStartBesideAFlushInProgressNeverMakesItFail) {
    constexpr int kFlushes = 100;
    ASSERT_EQ(settings().open(file_), Settings::OpenResult::Missing);
    settings().setString("k", "v");
    std::atomic<bool> flushing = true;
    std::thread starts([&] {
        while (flushing)
            (void)SettingsFile::removeStaleTemporaries(file_);
    });
    int failed = 0;
    for (int i = 0; i < kFlushes; ++i)
        failed += !settings().flush();
    flushing = false;
    starts.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(SettingsFile::read(file_).values.at("k"), "v");
    EXPECT_EQ(namesOnDisk(), std::vector<std::string>{"settings.xml"});
}

}  // namespace
}  // namespace engine

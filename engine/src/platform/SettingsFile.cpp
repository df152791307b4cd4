#include "engine/platform/SettingsFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr const char* kRootElement = "settings";
constexpr const char* kEntryElement = "setting";
constexpr const char* kFormatVersion = "1";
constexpr int kMaxCorruptCopies = 1000;
constexpr size_t kReadChunk = 16 * 1024;
// A temporary is the file's name, this infix and mkostemp's six letters or digits.
constexpr const char* kTemporaryInfix = ".tmp-";
constexpr const char* kTemporaryRandom = "XXXXXX";
constexpr size_t kTemporaryRandomLength = 6;
constexpr int kTemporaryAttempts = 8;  // each lost only to a start clearing at that moment

// No DOCTYPE node and no entity expansion beyond the five predefined ones and character
// references (pugixml has no external entities at all).
constexpr unsigned kParseOptions = pugi::parse_default & ~pugi::parse_doctype;

std::string errnoText() {
    return std::strerror(errno);
}

std::string notRegularFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    return "not a regular file";
}

std::string overTheLimit() {
    return "larger than the " + std::to_string(SettingsFile::kMaxBytes >> 20) + " MiB limit";
}

// After a failed stat or open of the settings path.
SettingsFile::ReadResult missingOrUnusable() {
    if (errno == ENOENT || errno == ENOTDIR) return {SettingsFile::Status::Missing, {}, {}};
    return {SettingsFile::Status::Unusable, {}, "cannot open: " + errnoText()};
}

bool isTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kTemporaryRandomLength || !name.starts_with(prefix))
        return false;
    const std::string_view random = name.substr(prefix.size());
    return std::all_of(random.begin(), random.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// Closes a descriptor on every path.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Close now and report whether the kernel accepted the last writes.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!committed_) ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }
    void commit() { committed_ = true; }

private:
    std::string path_;
    bool committed_ = false;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; some file systems cannot sync a directory, and the
// new file is in place either way, so a failure here is not reported.
void syncDirectory(const std::filesystem::path& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

std::string parseError(std::string_view bytes, const pugi::xml_parse_result& result) {
    const auto offset = static_cast<size_t>(result.offset);
    const std::string_view before = bytes.substr(0, std::min(offset, bytes.size()));
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    return "line " + std::to_string(line) + ": " + result.description();
}

// A new temporary beside the file named base, locked until renamed so that a run starting
// meanwhile does not take it for a stale one. Such a start may have removed it before the
// lock was ours; then another is made. Where there are no locks it goes on without.
int createLockedTemporary(const std::string& base, std::string& name) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        name = base + kTemporaryInfix + kTemporaryRandom;
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        const int locked = ::flock(fd, LOCK_EX | LOCK_NB);
        if (locked != 0 && errno != EWOULDBLOCK) return fd;
        struct stat opened {};
        struct stat named {};
        if (locked == 0 && ::fstat(fd, &opened) == 0 && ::stat(name.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            return fd;
        ::close(fd);  // the start that holds or held the lock removes the name
    }
    errno = EAGAIN;
    return -1;
}

// Only a regular file of that name, no link: anything else there is not ours.
bool removeIfStale(const std::filesystem::path& candidate) {
    struct stat named {};
    if (::lstat(candidate.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
    FileDescriptor fd(
        ::open(candidate.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK));
    struct stat opened {};
    if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0) return false;
    if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) return false;
    // A writer still at work holds the lock; the kernel dropped a killed writer's.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
    return ::unlink(candidate.c_str()) == 0;
}

}  // namespace

SettingsFile::ParseResult SettingsFile::parse(std::string_view bytes) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed) return {std::nullopt, parseError(bytes, parsed)};
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), kRootElement) != 0) {
        return {std::nullopt, "the document is not a <settings> element"};
    }
    Values values;
    for (const pugi::xml_node entry : root.children(kEntryElement)) {
        const pugi::xml_attribute key = entry.attribute("key");
        const pugi::xml_attribute value = entry.attribute("value");
        if (!key || !value) return {std::nullopt, "a <setting> lacks its key or value"};
        values.insert_or_assign(key.value(), value.value());
    }
    return {std::move(values), {}};
}

std::string SettingsFile::serialize(const Values& values) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRootElement);
    root.append_attribute("version") = kFormatVersion;
    for (const auto& [key, value] : values) {
        pugi::xml_node entry = root.append_child(kEntryElement);
        entry.append_attribute("key") = key.c_str();
        entry.append_attribute("value") = value.c_str();
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return std::move(out).str();
}

SettingsFile::ReadResult SettingsFile::read(const std::filesystem::path& path) {
    // Looked at before opening, since opening some devices has effects of its own.
    struct stat seen {};
    if (::stat(path.c_str(), &seen) != 0) return missingOrUnusable();
    if (!S_ISREG(seen.st_mode)) return {Status::Unusable, {}, notRegularFile(seen.st_mode)};
    // Should the path become a FIFO meanwhile, the open does not wait for a writer, and
    // the descriptor then decides.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return missingOrUnusable();
    if (::fstat(fd.get(), &seen) != 0) return {Status::Unusable, {}, "cannot read: " + errnoText()};
    if (!S_ISREG(seen.st_mode)) return {Status::Unusable, {}, notRegularFile(seen.st_mode)};
    if (static_cast<std::uintmax_t>(seen.st_size) > kMaxBytes)
        return {Status::Unusable, {}, overTheLimit()};
    std::string content;
    char buffer[kReadChunk];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return {Status::Unusable, {}, "cannot read: " + errnoText()};
        }
        content.append(buffer, static_cast<size_t>(got));
        // It may be growing while read.
        if (content.size() > kMaxBytes) return {Status::Unusable, {}, overTheLimit()};
    }
    ParseResult parsed = parse(content);
    if (!parsed.values) return {Status::Corrupt, {}, std::move(parsed.error)};
    return {Status::Loaded, std::move(*parsed.values), {}};
}

std::string SettingsFile::write(const std::filesystem::path& path, std::string_view bytes) {
    if (bytes.size() > kMaxBytes) return overTheLimit();
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return notRegularFile(existing.st_mode);
    std::filesystem::path directory = path.parent_path();
    if (directory.empty()) directory = ".";
    std::error_code created;
    std::filesystem::create_directories(directory, created);
    if (created) return "cannot create " + directory.string() + ": " + created.message();

    std::string name;
    FileDescriptor fd(createLockedTemporary(path.string(), name));
    if (fd.get() < 0) return "cannot create a temporary file: " + errnoText();
    TemporaryFile temporary(name);
    // Holds the lock past the close that reports write errors, up to the rename.
    FileDescriptor lock(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    if (!writeAll(fd.get(), bytes)) return "cannot write: " + errnoText();
    if (::fsync(fd.get()) != 0) return "cannot sync: " + errnoText();
    if (!fd.close()) return "cannot close: " + errnoText();
    if (::rename(temporary.path().c_str(), path.c_str()) != 0)
        return "cannot rename: " + errnoText();
    temporary.commit();
    syncDirectory(directory);
    return {};
}

std::optional<std::filesystem::path> SettingsFile::setAside(const std::filesystem::path& path,
                                                            std::string& error) {
    struct stat seen {};
    if (::stat(path.c_str(), &seen) != 0) {
        error = errnoText();
        return std::nullopt;
    }
    if (!S_ISREG(seen.st_mode)) {
        error = notRegularFile(seen.st_mode);
        return std::nullopt;
    }
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        std::filesystem::path aside = path;
        aside += ".corrupt-" + std::to_string(n);
        // A hard link never replaces an existing copy; the original goes once it exists.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != EOPNOTSUPP) {
            error = errnoText();
            return std::nullopt;
        }
        // File systems without hard links: check, then rename.
        std::error_code ignored;
        if (std::filesystem::exists(aside, ignored)) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        error = errnoText();
        return std::nullopt;
    }
    error = "too many corrupt copies already";
    return std::nullopt;
}

int SettingsFile::removeStaleTemporaries(const std::filesystem::path& path) {
    std::filesystem::path directory = path.parent_path();
    if (directory.empty()) directory = ".";
    const std::string prefix = path.filename().string() + kTemporaryInfix;
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        if (isTemporaryName(entry->path().filename().string(), prefix))
            candidates.push_back(entry->path());
    }
    int removed = 0;
    for (const auto& candidate : candidates)
        removed += removeIfStale(candidate);
    return removed;
}

}  // namespace engine

#include "engine/platform/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <system_error>
#include <utility>

namespace engine {
namespace {

constexpr const char* kRootElement = "settings";
constexpr const char* kEntryElement = "setting";
constexpr const char* kFormatVersion = "1";
constexpr int kMaxCorruptCopies = 1000;
constexpr size_t kReadChunk = 16 * 1024;

// No DOCTYPE node and no entity expansion beyond the five predefined ones and character
// references (pugixml has no external entities at all).
constexpr unsigned kParseOptions = pugi::parse_default & ~pugi::parse_doctype;

std::string errnoText() {
    return std::strerror(errno);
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
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {Status::Missing, {}, {}};
        return {Status::Corrupt, {}, errnoText()};
    }
    std::string content;
    char buffer[kReadChunk];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return {Status::Corrupt, {}, errnoText()};
        }
        content.append(buffer, static_cast<size_t>(got));
    }
    ParseResult parsed = parse(content);
    if (!parsed.values) return {Status::Corrupt, {}, std::move(parsed.error)};
    return {Status::Loaded, std::move(*parsed.values), {}};
}

std::string SettingsFile::write(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path directory = path.parent_path();
    if (directory.empty()) directory = ".";
    std::error_code created;
    std::filesystem::create_directories(directory, created);
    if (created) return "cannot create " + directory.string() + ": " + created.message();

    std::string pattern = path.string() + ".tmp-XXXXXX";
    FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (fd.get() < 0) return "cannot create a temporary file: " + errnoText();
    TemporaryFile temporary(pattern);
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

}  // namespace engine

#pragma once
// The settings file on disk: an XML document of key/value text pairs,
//   <settings version="1"><setting key="isMainScreen" value="true"/></settings>
// read without any DTD or entity processing, and replaced atomically: the new content
// goes to a temporary file in the same directory, is synced, and is renamed over the old
// file, so a crash at any moment leaves the old file or the new one, never a torn one.
// Only a regular file of at most kMaxBytes is ever read, moved aside or replaced: a
// directory, device, FIFO or socket at the path (or behind a link there) is never opened
// for reading or written over.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SettingsFile {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    // Far above any real settings file, so a huge one is never read into memory.
    static constexpr size_t kMaxBytes = size_t{4} << 20;

    enum class Status {
        Loaded,    // read and parsed
        Missing,   // no file there
        Corrupt,   // a regular file that does not parse: error says why
        Unusable,  // no regular file, too large, or not readable by us: error says why
    };
    struct ReadResult {
        Status status = Status::Missing;
        Values values;
        std::string error;
    };
    struct ParseResult {
        std::optional<Values> values;  // nothing when the bytes are no settings document
        std::string error;
    };

    [[nodiscard]] static ParseResult parse(std::string_view bytes);  // bytes of a file
    static std::string serialize(const Values& values);              // what parse reads back
    [[nodiscard]] static ReadResult read(const std::filesystem::path& path);
    // Replace path's content atomically; empty on success, else why it failed (the old
    // file is then untouched). Refuses more than kMaxBytes, which read would refuse too,
    // and a path leading to anything but a regular file.
    [[nodiscard]] static std::string write(const std::filesystem::path& path,
                                           std::string_view bytes);
    // Move a regular file aside as "path.corrupt-N", N the first number free; the new
    // path, or nothing (why in error) when it could not be moved.
    [[nodiscard]] static std::optional<std::filesystem::path> setAside(
        const std::filesystem::path& path, std::string& error);
    // Delete the temporary files a killed write left beside path (regular files named
    // exactly as write names them, no writer holding them); how many went.
    static int removeStaleTemporaries(const std::filesystem::path& path);
};

}  // namespace engine

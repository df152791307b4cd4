#pragma once
// The settings file on disk: an XML document of key/value text pairs,
//   <settings version="1"><setting key="isMainScreen" value="true"/></settings>
// read without any DTD or entity processing, and replaced atomically: the new content
// goes to a temporary file in the same directory, is synced, and is renamed over the old
// file, so a crash at any moment leaves the old file or the new one, never a torn one.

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

    enum class Status {
        Loaded,   // read and parsed
        Missing,  // no file there
        Corrupt,  // there but unreadable: error says why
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
    // file is then untouched).
    [[nodiscard]] static std::string write(const std::filesystem::path& path,
                                           std::string_view bytes);
    // Move a file aside as "path.corrupt-N", N the first number free; the new path, or
    // nothing (why in error) when it could not be moved.
    [[nodiscard]] static std::optional<std::filesystem::path> setAside(
        const std::filesystem::path& path, std::string& error);
};

}  // namespace engine

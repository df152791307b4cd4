#pragma once
// The stored settings: key/value pairs (bool, int, float, double, string) kept in one
// file under the user's configuration directory, or only in memory (tests, and runs that
// name no file). Writes change memory; flush() puts everything on disk atomically. A
// missing file gives the defaults; a corrupt one gives the defaults too, is logged once and
// is moved aside rather than overwritten. A path that is no regular file we may read (a
// directory, a device, a FIFO, a file over the size limit or without read permission) is
// logged once and left alone: the run keeps its settings in memory. Opening a usable path
// removes the temporary files a killed flush left beside it. Values are kept as text, so a
// getter of another type than the setter's returns its fallback when the text does not
// parse as that type.
// Thread-safe: the engine thread and Java threads write at the same time.
//
// Traced: "setting KEY=VALUE" on every write (floats as %g) and "setting flush".

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/SettingsFile.h"

namespace engine {

class Settings {
public:
    enum class OpenResult {
        Loaded,    // the file's values are in
        Missing,   // no file yet: defaults; the first flush creates it
        Corrupt,   // defaults; the old file was moved aside (or, if it could not be, is
                   // left alone and nothing is written)
        Unusable,  // defaults; nothing there is read, moved or written
    };

    static Settings& instance();
    // $XDG_CONFIG_HOME/zuvinoparlet/settings.xml, else $HOME/.config/zuvinoparlet/
    // settings.xml; empty when neither variable is set.
    static std::filesystem::path defaultPath();

    [[nodiscard]] OpenResult open(const std::filesystem::path& path);  // drop values, read
    void openInMemory();                 // drop values; no file is read or written
    std::filesystem::path path() const;  // the file; empty in memory

    // The value under key; fallback when there is none or its text is not of the type.
    bool getBool(std::string_view key, bool fallback = false) const;
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0) const;
    double getDouble(std::string_view key, double fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    bool contains(std::string_view key) const;  // any value under key

    // Store value under key (traced), in memory until the next flush. A key or value
    // holding a NUL byte is refused with a log line: the file could not keep it.

    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setDouble(std::string_view key, double value);
    void setString(std::string_view key, std::string_view value);

    // Write every value to the file now; false (and one log line) when that failed, and
    // the old file is then untouched. In memory it only traces.
    [[nodiscard]] bool flush();

private:
    Settings() = default;
    void store(std::string_view key, std::string value, std::string_view traced);
    std::optional<std::string> text(std::string_view key) const;

    mutable std::mutex mutex_;  // values_ and path_
    std::mutex flushMutex_;     // one flush at a time, so files land in snapshot order
    SettingsFile::Values values_;
    std::filesystem::path path_;
    bool writable_ = false;  // false in memory, for an unusable path and when a corrupt
                             // file could not move
};

}  // namespace engine

/*
 * Keeps settings as text in memory and saves them as a whole. open() loads the file and decides
 * whether it may be written back. Getters parse the text on each call and return the fallback when
 * it is absent or malformed; setters format a value and pass it to store(), which changes memory
 * only until flush() writes a snapshot. mutex_ guards the values, path and writable flag, while
 * flushMutex_ keeps saves apart from one another and from opening.
 */
#include "engine/platform/Settings.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace engine {
namespace {

constexpr const char* kAppDirectory = "zuvinoparlet";
constexpr const char* kFileName = "settings.xml";
constexpr int kTracedFloatDigits = 6;  // what %g shows
// Ample for the shortest form of a double, which takes at most 24 characters, so the to_chars
// results go unchecked.
constexpr size_t kNumberBuffer = 64;

// Locale-independent on both sides, so a Russian locale never writes "0,5". Without a
// precision, the shortest text that reads back as the same value.
template <class T>
std::string numberText(T value) {
    char buffer[kNumberBuffer];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating NUL; the end pointer gives the length.
    return std::string(buffer, written.ptr);
}

template <class T>
std::string tracedFloat(T value) {
    // For the trace only: the float 16777216 is stored as "16777216" but traced as "1.67772e+07".
    char buffer[kNumberBuffer];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::general, kTracedFloatDigits);
    return std::string(buffer, written.ptr);
}

// The whole text must be the number; "12abc" or "" gives nothing.
template <class T>
std::optional<T> parseNumber(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    T value{};
    const char* end = text->data() + text->size();
    const auto parsed = std::from_chars(text->data(), end, value);
    // from_chars reports overflow in ec, so "3000000000" read as an int gives nothing. "1.5" read
    // as an int stops at the point and is refused as well.
    if (parsed.ec != std::errc() || parsed.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

std::filesystem::path Settings::defaultPath() {
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else if (home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return base / kAppDirectory / kFileName;
}

Settings::OpenResult Settings::open(const std::filesystem::path& path) {
    // Taking flushMutex_ too makes opening wait for a running save, which would otherwise still be
    // writing the old values.
    std::scoped_lock lock(flushMutex_, mutex_);
    values_.clear();
    path_ = path;
    // Stays false on the early return below. The path is kept, so flush() then reports failure
    // rather than success.
    writable_ = false;
    SettingsFile::ReadResult read = SettingsFile::read(path);
    if (read.status == SettingsFile::Status::Unusable) {
        log("SETTINGS: cannot use \"%s\" (%s); settings are kept in memory and not saved",
            path.c_str(), read.error.c_str());
        return OpenResult::Unusable;
    }
    writable_ = true;
    if (const int removed = SettingsFile::removeStaleTemporaries(path)) {
        log("SETTINGS: removed %d stale temporary file(s) beside \"%s\"", removed, path.c_str());
    }
    if (read.status == SettingsFile::Status::Loaded) {
        values_ = std::move(read.values);
        return OpenResult::Loaded;
    }
    if (read.status == SettingsFile::Status::Missing) return OpenResult::Missing;
    std::string why;
    // Moving the unreadable file aside keeps the next flush() from overwriting it. If it cannot be
    // moved, saving is turned off instead, for the same reason.
    if (const auto aside = SettingsFile::setAside(path, why)) {
        log("SETTINGS: \"%s\" is unreadable (%s); kept as \"%s\"", path.c_str(), read.error.c_str(),
            aside->c_str());
    } else {
        writable_ = false;
        log("SETTINGS: \"%s\" is unreadable (%s) and cannot be moved aside (%s); settings will "
            "not be saved",
            path.c_str(), read.error.c_str(), why.c_str());
    }
    return OpenResult::Corrupt;
}

// The empty path makes flush() return true with nothing written, unlike an unusable file, for
// which it returns false.
void Settings::openInMemory() {
    std::scoped_lock lock(flushMutex_, mutex_);
    values_.clear();
    path_.clear();
    writable_ = false;
}

std::filesystem::path Settings::path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

std::optional<std::string> Settings::text(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool Settings::contains(std::string_view key) const {
    return text(key).has_value();
}

bool Settings::getBool(std::string_view key, bool fallback) const {
    const auto value = text(key);
    // Only these exact texts count; "1" or "True" gives the fallback.
    if (value == "true") return true;
    if (value == "false") return false;
    return fallback;
}

int Settings::getInt(std::string_view key, int fallback) const {
    return parseNumber<int>(text(key)).value_or(fallback);
}

float Settings::getFloat(std::string_view key, float fallback) const {
    return parseNumber<float>(text(key)).value_or(fallback);
}

double Settings::getDouble(std::string_view key, double fallback) const {
    return parseNumber<double>(text(key)).value_or(fallback);
}

std::string Settings::getString(std::string_view key, std::string_view fallback) const {
    return text(key).value_or(std::string(fallback));
}

void Settings::setBool(std::string_view key, bool value) {
    const char* text = value ? "true" : "false";
    store(key, text, text);
}

void Settings::setInt(std::string_view key, int value) {
    std::string text = numberText(value);
    // The value parameter is a copy, so the traced view still points at intact text after store()
    // moves the value into the map.
    store(key, text, text);
}

void Settings::setFloat(std::string_view key, float value) {
    store(key, numberText(value), tracedFloat(value));
}

void Settings::setDouble(std::string_view key, double value) {
    store(key, numberText(value), tracedFloat(value));
}

void Settings::setString(std::string_view key, std::string_view value) {
    store(key, std::string(value), value);
}

void Settings::store(std::string_view key, std::string value, std::string_view traced) {
    // The file keeps C strings: a NUL would silently cut the key or value short.
    if (key.find('\0') != std::string_view::npos || value.find('\0') != std::string::npos) {
        log("SETTINGS: \"%s\" not stored: keys and values cannot hold a NUL byte",
            std::string(key).c_str());
        // The key's earlier value, if there is one, stays as it was, and nothing is traced.
        return;
    }
    {
        std::lock_guard lock(mutex_);
        values_.insert_or_assign(std::string(key), std::move(value));
    }
    std::string line(key);
    line += '=';
    line += traced;
    trace("setting", line);
}

bool Settings::flush() {
    // Held until the write ends, so two saves cannot finish in reverse order and leave the older
    // snapshot on disk.
    std::lock_guard flushLock(flushMutex_);
    SettingsFile::Values snapshot;
    std::filesystem::path path;
    bool writable = false;
    {
        // Held just for the copy, so getters and setters do not wait for the disk. A value set
        // during the write is left for the next flush().
        std::lock_guard lock(mutex_);
        snapshot = values_;
        path = path_;
        writable = writable_;
    }
    trace("setting", "flush");
    if (path.empty()) return true;
    if (!writable) return false;  // said once when the file was opened
    const std::string error = SettingsFile::write(path, SettingsFile::serialize(snapshot));
    if (!error.empty()) {
        log("SETTINGS: cannot save \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

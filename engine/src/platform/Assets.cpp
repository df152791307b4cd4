/*
 * Finds an asset by name in the user, generated and pack directories, in that order, so a file in
 * an earlier one hides its namesake in a later one.
 */
#include "engine/platform/Assets.h"

#include <system_error>

#ifndef ZUV_DEFAULT_PACK_DIR
#define ZUV_DEFAULT_PACK_DIR "assets"
#endif
#ifndef ZUV_DEFAULT_GENERATED_DIR
#define ZUV_DEFAULT_GENERATED_DIR ""
#endif

namespace engine {

Assets& Assets::instance() {
    static Assets assets;
    return assets;
}

Assets::Assets() : generated_(ZUV_DEFAULT_GENERATED_DIR), pack_(ZUV_DEFAULT_PACK_DIR) {}

void Assets::setUserDirectory(std::filesystem::path directory) {
    user_ = std::move(directory);
}

void Assets::setGeneratedDirectory(std::filesystem::path directory) {
    generated_ = std::move(directory);
}

void Assets::setPackDirectory(std::filesystem::path directory) {
    pack_ = std::move(directory);
}

bool Assets::isSafeName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    const std::filesystem::path path{std::string(name)};
    if (path.is_absolute() || path.has_root_name()) return false;
    for (const auto& part : path) {
        // Compares whole path components: "a/../b" is refused, while "a..b" is an ordinary name.
        if (part == "..") return false;
    }
    return true;
}

std::optional<std::filesystem::path> Assets::find(std::string_view name) const {
    if (!isSafeName(name)) return std::nullopt;
    for (const auto* directory : {&user_, &generated_, &pack_}) {
        // An empty path means the directory is not set; joined with the name it would search the
        // working directory instead.
        if (directory->empty()) continue;
        std::filesystem::path candidate = *directory / std::string(name);
        std::error_code error;
        // With the error_code overload, an unreadable or missing path moves on to the next
        // directory instead of throwing.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

}  // namespace engine

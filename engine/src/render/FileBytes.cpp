/*
 * Loads a whole file into a string and reports file errors as text in the result. The asset
 * variant only resolves the name to a path, then takes the same route.
 */
#include "FileBytes.h"

#include <fstream>
#include <optional>
#include <system_error>

#include "engine/platform/Assets.h"

namespace engine {

FileBytes readFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return {{}, error.message()};
    if (size > maxBytes) return {{}, "larger than " + std::to_string(maxBytes) + " bytes"};
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Also fails when the file could not be opened or has shrunk since it was measured: read wants
    // the full count.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return {{}, "read error"};
    }
    return {std::move(bytes), {}};
}

FileBytes readAssetBytes(std::string_view assetName, std::size_t maxBytes) {
    const std::optional<std::filesystem::path> path = Assets::instance().find(assetName);
    if (!path) return {{}, "not found"};
    return readFileBytes(*path, maxBytes);
}

}  // namespace engine

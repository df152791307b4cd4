#pragma once
// Reads a whole asset file for the text readers, refusing files above a size cap before
// anything is allocated for them.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct FileBytes {
    std::string bytes;
    std::string error;  // empty when the bytes were read
};

FileBytes readFileBytes(const std::filesystem::path& path, std::size_t maxBytes);
// The same for an asset found by name; "not found" when no asset directory has it.
FileBytes readAssetBytes(std::string_view assetName, std::size_t maxBytes);

}  // namespace engine
